/*
 * Checks which addresses count as leading off the machine, and when a set of interfaces makes the
 * internet reachable. The first two parts feed made-up addresses and interface lists to `routable`
 * and `reachableThrough`, so they do not depend on the machine. The last asks the real machine
 * network from a child process cut off from its interfaces.
 */
#include "platform/network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace platform {
namespace {

// An address written as text, kept in storage large enough for either family.
struct Address {
  sockaddr_storage storage{};
  explicit Address(const std::string& text) {
    // A colon occurs in IPv6 text and not in dotted IPv4, so it decides the family; the rest of
    // the storage stays zero.
    if (text.find(':') != std::string::npos) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
      a->sin6_family = AF_INET6;
      EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &a->sin6_addr), 1) << text;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&storage);
      a->sin_family = AF_INET;
      EXPECT_EQ(inet_pton(AF_INET, text.c_str(), &a->sin_addr), 1) << text;
    }
  }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

struct AddressCase {
  std::string text;
  bool routable;
};

class RoutableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(RoutableAddress, OnlyAddressesThatLeadOffTheMachineCount) {
  EXPECT_EQ(routable(Address(GetParam().text).get()), GetParam().routable);
}

INSTANTIATE_TEST_SUITE_P(Addresses, RoutableAddress,
                         ::testing::Values(AddressCase{"192.168.1.20", true}, AddressCase{"10.0.2.15", true},
                                           AddressCase{"8.8.8.8", true}, AddressCase{"127.0.0.1", false},
                                           AddressCase{"127.1.2.3", false}, AddressCase{"169.254.10.1", false},
                                           AddressCase{"0.0.0.0", false}, AddressCase{"2001:db8::5", true},
                                           AddressCase{"::1", false}, AddressCase{"fe80::1", false},
                                           AddressCase{"::", false}),
                         [](const auto& info) {
                           std::string name = info.param.text;
                           // Test names allow letters, digits and underscores, so "::1" becomes
                           // "__1". The cast is there because `isalnum` is undefined for negative
                           // values.
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(Reachability, NeedsAnInterfaceOtherThanLoopbackThatIsUpWithARoutableAddress) {
  // Named variables, because the lists hold bare pointers into them.
  const Address global("192.168.1.20"), linkLocal("fe80::1"), loop("127.0.0.1");
  using List = std::vector<InterfaceAddress>;
  EXPECT_FALSE(reachableThrough(List{}));
  // The second entry has a routable address, so it is the loopback flag that rules it out.
  EXPECT_FALSE(reachableThrough(List{{true, true, loop.get()}, {true, true, global.get()}})) << "loopback only";
  EXPECT_FALSE(reachableThrough(List{{false, false, global.get()}})) << "down";
  // An interface may come without an address; the null pointer must be passed over, not read.
  EXPECT_FALSE(reachableThrough(List{{true, false, linkLocal.get()}, {true, false, nullptr}})) << "no network yet";
  // One good entry is enough, even behind two that do not count.
  EXPECT_TRUE(
      reachableThrough(List{{true, true, loop.get()}, {true, false, linkLocal.get()}, {true, false, global.get()}}));
}

// In a network namespace of its own a process has only a loopback interface, and that one down:
// the machine's state is read there, not assumed.
TEST(Reachability, AMachineWithoutNetworkInterfacesCannotReachTheInternet) {
  // The namespace change is confined to a child, which answers by exit code: 0 not reachable, 1
  // reachable, 2 no namespace.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) _exit(2);
    // `_exit` skips exit handlers and buffered output inherited from the parent, which would
    // otherwise run or print twice.
    _exit(makeMachineNetwork()->reachable() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2)
    GTEST_SKIP() << "no network namespace to be had here (none for users, or the process has threads)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "reported reachable without any interface";
}

}  // namespace
}  // namespace platform
