/*
 * Checks that TracedNotifications writes each sent notification to a trace and forwards the calls
 * to the device it is given, if there is one. A recording device shows what was passed on, and the
 * trace file, read back as JSON, shows what was logged. The second test runs with no device.
 */
#include "platform/notifications.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/trace_reader.h"

namespace platform {
namespace {

// A device that keeps what it is told.
class Device final : public Notifications {
 public:
  void registerChannel(const NotificationChannel& c) override { channels.push_back(c.id); }
  void cancelAll() override { ++cancels; }
  int send(const Notification& n) override {
    sent.push_back(n);
    // Counted after the push, so the first send returns 101 and the second 102.
    return 100 + static_cast<int>(sent.size());
  }

  std::vector<std::string> channels;
  std::vector<Notification> sent;
  int cancels = 0;
};

TEST(TracedNotifications, TraceEveryNotificationWithItsTimingAndPassItWholeToTheDevice) {
  test::TraceFile file;
  auto device = std::make_unique<Device>();
  // Taken before the move empties the pointer; usable only while the device's new owner keeps it
  // alive.
  Device& d = *device;
  TracedNotifications notifications(file.trace, std::move(device));
  notifications.registerChannel({"Bildirim Kanalı", "Korvalen Notifications", "Korvalen Daily Notifications"});
  notifications.cancelAll();
  EXPECT_EQ(notifications.send({"Hediye", "Sandık seni bekliyor", "Bildirim Kanalı", 86400, 86400}), 101)
      << "the device's identifier";
  notifications.send({"Daily Bonus", "Your free diamonds are ready.", "Bildirim Kanalı", 0, 0});

  ASSERT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(d.sent[0].title, "Hediye");
  EXPECT_EQ(d.sent[0].text, "Sandık seni bekliyor");
  EXPECT_EQ(d.sent[0].channel, "Bildirim Kanalı");
  EXPECT_EQ(d.sent[0].delaySeconds, 86400);
  EXPECT_EQ(d.sent[0].repeatSeconds, 86400);
  EXPECT_EQ(d.channels, std::vector<std::string>{"Bildirim Kanalı"});
  EXPECT_EQ(d.cancels, 1);

  // The trace is still open here, so events must reach the file without waiting for its
  // destructor.
  const auto events = file.events();
  // Four calls but two events: registering a channel and cancelling leave none.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "notification");
  EXPECT_EQ(events[0]["title"], "Hediye");
  EXPECT_EQ(events[0]["text"], "Sandık seni bekliyor");
  EXPECT_EQ(events[0]["delay"], 86400);
  EXPECT_EQ(events[0]["repeat"], 86400);
  EXPECT_EQ(events[1]["delay"], 0);
  EXPECT_EQ(events[1]["repeat"], 0);
}

TEST(TracedNotifications, WithoutADeviceStillGiveEachNotificationAnIdentifierOfItsOwn) {
  test::TraceFile file;
  TracedNotifications notifications(file.trace);
  // Both sends have equal contents, so the identifier cannot come from these alone.
  const int first = notifications.send({"a", "b", ""});
  EXPECT_NE(notifications.send({"a", "b", ""}), first);
  EXPECT_EQ(file.events().size(), 2u);
}

}  // namespace
}  // namespace platform
