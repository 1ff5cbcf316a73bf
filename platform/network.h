#pragma once

#include <memory>
#include <span>

struct sockaddr;

namespace platform {

// Whether the device can reach the internet. Asking sends nothing.
class Network {
 public:
  virtual ~Network() = default;
  virtual bool reachable() const = 0;
};

// A fixed answer, for runs that must not depend on the machine.
class FixedNetwork final : public Network {
 public:
  explicit FixedNetwork(bool reachable) : reachable_(reachable) {}
  bool reachable() const override { return reachable_; }

 private:
  bool reachable_;
};

// One address of one network interface, as the machine reports it.
struct InterfaceAddress {
  bool up = false;  // up and running
  bool loopback = false;
  const sockaddr* address = nullptr;  // may be null
};

// An address that can lead off the machine: IPv4 or IPv6, neither unspecified, loopback nor
// link-local (a link-local address is what an interface has before any network has given it one).
bool routable(const sockaddr* address);

// Some interface other than the loopback one is up with a routable address.
bool reachableThrough(std::span<const InterfaceAddress> interfaces);

// The machine's own network state, read afresh on every question.
std::unique_ptr<Network> makeMachineNetwork();

}  // namespace platform
