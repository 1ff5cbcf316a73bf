/*
 * Judges whether the device is on a network by looking at its interface addresses, without sending
 * anything. MachineNetwork copies the system's list into plain records, and reachableThrough looks
 * for one that is up, not loopback and has an address routable accepts.
 */
#include "platform/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

class MachineNetwork final : public Network {
 public:
  bool reachable() const override {
    ifaddrs* list = nullptr;
    // A failed query counts as unreachable.
    if (getifaddrs(&list) != 0) return false;
    std::vector<InterfaceAddress> interfaces;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
      interfaces.push_back(
          {(i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING), (i->ifa_flags & IFF_LOOPBACK) != 0, i->ifa_addr});
    }
    // Must come before freeifaddrs: the records still point at addresses inside the list.
    const bool any = reachableThrough(interfaces);
    freeifaddrs(list);
    return any;
  }
};

}  // namespace

bool routable(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    const auto first = ip >> 24;
    return ip != 0 && first != 127 && (ip >> 16) != 0xA9FE;  // 0.0.0.0, 127/8, 169.254/16
  }
  if (address->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_UNSPECIFIED(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip);
  }
  // Other address families do not count.
  return false;
}

bool reachableThrough(std::span<const InterfaceAddress> interfaces) {
  return std::ranges::any_of(interfaces,
                             [](const InterfaceAddress& i) { return i.up && !i.loopback && routable(i.address); });
}

std::unique_ptr<Network> makeMachineNetwork() { return std::make_unique<MachineNetwork>(); }

}  // namespace platform
