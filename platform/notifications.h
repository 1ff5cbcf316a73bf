#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::harness {
class Trace;
}

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

// A local notification, shown after `delaySeconds` and then every `repeatSeconds` when that is
// above zero.
struct Notification {
  std::string title;
  std::string text;
  std::string channel;
  double delaySeconds = 0;
  double repeatSeconds = 0;
};

// The device's local notifications. Refusals are the device's own affair: nothing here fails.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  // Cancels every notification of the app, scheduled or shown.
  virtual void cancelAll() = 0;
  // Returns the identifier the device gave the notification.
  virtual int send(const Notification& notification) = 0;
};

// Every notification sent is written to the trace (`notification` {title, text, delay, repeat},
// seconds), then passed on to the device, when the run has one.
class TracedNotifications final : public Notifications {
 public:
  TracedNotifications(engine::harness::Trace& trace, std::unique_ptr<Notifications> device = nullptr)
      : trace_(trace), device_(std::move(device)) {}

  void registerChannel(const NotificationChannel& channel) override;
  void cancelAll() override;
  int send(const Notification& notification) override;

 private:
  engine::harness::Trace& trace_;
  std::unique_ptr<Notifications> device_;
  int lastId_ = 0;
};

// On a desktop: the desktop's notification service, which shows a notification when its time
// comes while the game runs; null when the game is built without one. The service is reached
// off the main loop; when it cannot be, `log` hears one line about it, once (default: the
// console).
std::unique_ptr<Notifications> makeDesktopNotifications(std::function<void(std::string_view)> log = {});

}  // namespace platform
