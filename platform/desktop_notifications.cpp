#include "platform/notifications.h"

#if KORVALEN_HAVE_LIBNOTIFY

#include <fmt/format.h>
#include <libnotify/notify.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

Clock::duration after(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
}

// The desktop's notification service (freedesktop notifications over D-Bus, through libnotify).
// A call to it can wait on the bus for long, so every call is made on a worker thread of its own
// and the frame never waits for the desktop. A desktop keeps nothing for later, so a scheduled
// notification is shown by this service when its time comes, as long as the game runs.
class DesktopNotifications final : public Notifications {
 public:
  explicit DesktopNotifications(std::function<void(std::string_view)> log) : log_(std::move(log)) {}

  // A desktop has no channels: every notification of the app goes out under its name.
  void registerChannel(const NotificationChannel&) override {}

  void cancelAll() override {
    {
      std::scoped_lock lock(mutex_);
      pending_.clear();
      closeShown_ = true;
      ++changes_;
    }
    wake_.notify_all();
  }

  int send(const Notification& n) override {
    int id = 0;
    {
      std::scoped_lock lock(mutex_);
      id = ++lastId_;
      pending_.push_back({n.title, n.text, Clock::now() + after(n.delaySeconds),
                          n.repeatSeconds > 0 ? after(n.repeatSeconds) : Clock::duration::zero()});
      ++changes_;
    }
    wake_.notify_all();
    return id;
  }

 private:
  struct Pending {
    std::string title;
    std::string text;
    Clock::time_point due;
    Clock::duration repeat;  // zero: once
  };

  void run(std::stop_token stop);
  void show(const Pending& p);
  void closeShown();

  std::function<void(std::string_view)> log_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<Pending> pending_;
  bool closeShown_ = false;
  unsigned changes_ = 0;
  int lastId_ = 0;
  // Worker side only.
  std::vector<NotifyNotification*> shown_;
  bool started_ = false;
  bool reported_ = false;
  std::jthread worker_{[this](std::stop_token stop) { run(stop); }};  // last: it uses all above
};

void DesktopNotifications::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (closeShown_) {
      closeShown_ = false;
      lock.unlock();
      closeShown();
      lock.lock();
      continue;
    }
    const unsigned seen = changes_;
    const auto next = std::ranges::min_element(pending_, {}, &Pending::due);
    if (next == pending_.end()) {
      wake_.wait(lock, stop, [&] { return changes_ != seen; });
      continue;
    }
    if (const Clock::time_point due = next->due; due > Clock::now()) {
      // A copy: the list may grow, and move its elements, while the lock is let go in the wait.
      wake_.wait_until(lock, stop, due, [&] { return changes_ != seen; });
      continue;
    }
    const Pending due = *next;
    if (due.repeat > Clock::duration::zero()) {
      // A repeat missed while the machine slept is shown once, not once for every time missed.
      while (next->due <= Clock::now()) next->due += due.repeat;
    } else {
      pending_.erase(next);
    }
    lock.unlock();
    show(due);
    lock.lock();
  }
  lock.unlock();
  closeShown();
  if (started_) notify_uninit();
}

void DesktopNotifications::show(const Pending& p) {
  if (!started_) started_ = notify_init("Korvalen");
  NotifyNotification* n = notify_notification_new(p.title.c_str(), p.text.c_str(), nullptr);
  GError* error = nullptr;
  if (notify_notification_show(n, &error)) {
    shown_.push_back(n);
    return;
  }
  if (!reported_) {
    reported_ = true;
    log_(fmt::format("the desktop shows no notifications: {}", error ? error->message : "no reason given"));
  }
  if (error) g_error_free(error);
  g_object_unref(n);
}

void DesktopNotifications::closeShown() {
  for (NotifyNotification* n : shown_) {
    notify_notification_close(n, nullptr);
    g_object_unref(n);
  }
  shown_.clear();
}

}  // namespace

std::unique_ptr<Notifications> makeDesktopNotifications(std::function<void(std::string_view)> log) {
  if (!log) {
    // Not the run's own logger: that one writes the trace, which belongs to the main loop.
    log = [console = std::make_shared<spdlog::logger>(
               "notifications", std::make_shared<spdlog::sinks::stderr_color_sink_mt>())](std::string_view line) {
      console->warn("{}", line);
    };
  }
  return std::make_unique<DesktopNotifications>(std::move(log));
}

}  // namespace platform

#else

namespace platform {

std::unique_ptr<Notifications> makeDesktopNotifications(std::function<void(std::string_view)>) { return nullptr; }

}  // namespace platform

#endif
