/*
 * Records each notification sent in the trace, then hands it to the device if there is one;
 * channels and cancellations go to the device untraced.
 */
#include "platform/notifications.h"

#include "engine/harness/trace.h"

namespace platform {

void TracedNotifications::registerChannel(const NotificationChannel& channel) {
  if (device_) device_->registerChannel(channel);
}

void TracedNotifications::cancelAll() {
  if (device_) device_->cancelAll();
}

int TracedNotifications::send(const Notification& notification) {
  trace_.event("notification", {{"title", notification.title},
                                {"text", notification.text},
                                {"delay", notification.delaySeconds},
                                {"repeat", notification.repeatSeconds}});
  // Without a device the identifiers count up from 1.
  return device_ ? device_->send(notification) : ++lastId_;
}

}  // namespace platform
