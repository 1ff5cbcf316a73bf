#pragma once

#include <memory>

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

// The machine's own network state.
std::unique_ptr<Network> makeMachineNetwork();

}  // namespace platform
