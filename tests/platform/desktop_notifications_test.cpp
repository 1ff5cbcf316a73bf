#if KORVALEN_HAVE_LIBNOTIFY

#include <gio/gio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// GDBus checks incoming calls against these signatures and refuses those that do not match. The
// argument order also fixes the indexes used in `answer`: counted from 0, title and text of
// `Notify` are 3 and 4.
constexpr const char* kInterface = R"(
<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/>
    </method>
    <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>
    <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>
  </interface>
</node>)";

// Waits for `done` to hold, for at most a few seconds; whether it held.
bool eventually(const std::function<bool()>& done) {
  // Counts the sleeps alone, so slow checks stretch the real limit. The check after the loop
  // catches a condition that came true during the last sleep.
  for (auto waited = 0ms; waited < 5s; waited += 10ms) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

// A desktop notification service on a private session bus of its own, keeping what it is asked
// to show and to close.
class Desktop {
 public:
  Desktop() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);  // points this process's session bus at it
    // Started after the bus is up, since `serve` asks for its address at once.
    server_ = std::thread([this] { serve(); });
    // Also makes the destructor possible: the name is reported from inside the running loop, so by
    // then `loop_` and `context_` are set.
    EXPECT_TRUE(eventually([this] { return owned(); })) << "the service never took its name";
  }
  ~Desktop() {
    // The loop belongs to the server thread, so the quit is queued on its context and runs there
    // once. The join comes before the bus goes down, so that `serve` can give up its name and
    // close its connection while the bus still answers.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    server_.join();
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // Returns a copy taken under the lock, so the caller can compare it while the server thread goes
  // on adding.
  std::vector<std::string> shown() {
    std::scoped_lock lock(mutex_);
    return shown_;
  }
  int closed() {
    std::scoped_lock lock(mutex_);
    return closed_;
  }

 private:
  bool owned() {
    std::scoped_lock lock(mutex_);
    return owned_;
  }

  void serve() {
    GMainContext* context = g_main_context_new();
    // Method calls and name callbacks are delivered to the context that is thread-default when
    // they are registered. Without this push they would go to the global one, which this loop does
    // not run.
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    // A connection of its own, apart from the shared session one. The message bus flag makes it
    // register with the bus, without which it could not own a name.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus_),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
      ADD_FAILURE() << "no connection to the private bus: " << error->message;
      // Going on would leave `loop_` and `context_` null for the destructor.
      std::abort();
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable calls{&Desktop::answer, nullptr, nullptr, {}};
    // The object is in place before the name is requested, so a client that sees the name also
    // finds something to call.
    g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &calls, this,
                                      nullptr, nullptr);
    const guint name = g_bus_own_name_on_connection(
        connection, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          auto* d = static_cast<Desktop*>(self);
          std::scoped_lock lock(d->mutex_);
          d->owned_ = true;
        },
        nullptr, this, nullptr);
    loop_ = g_main_loop_new(context, false);
    context_ = context;
    g_main_loop_run(loop_);
    g_bus_unown_name(name);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  // Runs on the server thread. Each branch has to send a reply, or the caller would wait until its
  // call times out.
  static void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* call, gpointer self) {
    auto* d = static_cast<Desktop*>(self);
    const std::string m = method;
    if (m == "Notify") {
      const gchar* title = nullptr;
      const gchar* text = nullptr;
      // "&s" lends a pointer into `parameters`, so nothing is freed here and the text is copied
      // into a string below.
      g_variant_get_child(parameters, 3, "&s", &title);
      g_variant_get_child(parameters, 4, "&s", &text);
      std::scoped_lock lock(d->mutex_);
      d->shown_.push_back(std::string(title) + ": " + text);
      // The number of notifications so far serves as the id: the first gets 1, and 0 is never
      // handed out.
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", static_cast<guint32>(d->shown_.size())));
    } else if (m == "CloseNotification") {
      {
        std::scoped_lock lock(d->mutex_);
        ++d->closed_;
      }
      g_dbus_method_invocation_return_value(call, nullptr);
    } else if (m == "GetCapabilities") {
      const gchar* none[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", none));
    } else {
      // Of the declared methods `GetServerInformation` alone is left here; it wants four strings.
      g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "test", "korvalen", "1", "1.2"));
    }
  }

  GTestDBus* bus_ = nullptr;
  std::thread server_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  // Guards `owned_`, `shown_` and `closed_`. The two loop pointers are written before `owned_`
  // turns true and just read afterwards.
  std::mutex mutex_;
  bool owned_ = false;
  std::vector<std::string> shown_;
  int closed_ = 0;
};

TEST(DesktopNotifications, AreShownWhenTheirTimeComesInTheOrderOfTheirTimes) {
  Desktop desktop;
  {
    auto notifications = makeDesktopNotifications();
    ASSERT_NE(notifications, nullptr);
    notifications->registerChannel({"Bildirim Kanalı", "Korvalen Notifications", ""});
    // Sent first but due half a second later, so showing them in the order of sending would fail
    // the comparison.
    notifications->send({"Sonra", "yarım saniye sonra", "Bildirim Kanalı", 0.5, 0});
    notifications->send({"Daily Bonus", "Your free diamonds are ready.", "Bildirim Kanalı", 0, 0});
    ASSERT_TRUE(eventually([&] { return desktop.shown().size() == 2; })) << desktop.shown().size();
  }
  EXPECT_EQ(desktop.shown(),
            (std::vector<std::string>{"Daily Bonus: Your free diamonds are ready.", "Sonra: yarım saniye sonra"}));
}

TEST(DesktopNotifications, ARepeatingOneComesBackUntilEverythingIsCancelled) {
  Desktop desktop;
  auto notifications = makeDesktopNotifications();
  // The delay is 0 and the repeat 0.05 s, so the third showing is due after about a tenth of a
  // second.
  notifications->send({"Hatırlatma", "yine", "", 0, 0.05});
  ASSERT_TRUE(eventually([&] { return desktop.shown().size() >= 3; })) << desktop.shown().size();
  notifications->cancelAll();
  ASSERT_TRUE(eventually([&] { return desktop.closed() > 0; })) << "the shown ones are taken away";
  const size_t atCancel = desktop.shown().size();
  std::this_thread::sleep_for(200ms);  // four repeats' time
  EXPECT_LE(desktop.shown().size(), atCancel + 1) << "at most one already under way when cancelled";
}

TEST(DesktopNotifications, WithoutAServiceToShowThemTheGameGoesOnAndSaysSoOnce) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvalen-bus", 1);
  // The sender may report from a thread of its own. It is destroyed at the end of the block, which
  // is why `lines` can be read without the lock afterwards.
  std::mutex mutex;
  std::vector<std::string> lines;
  {
    auto notifications = makeDesktopNotifications([&](std::string_view line) {
      std::scoped_lock lock(mutex);
      lines.emplace_back(line);
    });
    // Ten or so tries fall into the 200 ms, plus the one below, yet a single line may be logged.
    notifications->send({"Hatırlatma", "yine", "", 0, 0.02});
    notifications->send({"Daily Bonus", "hazır", "", 0, 0});
    std::this_thread::sleep_for(200ms);  // several failed tries
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("the desktop shows no notifications"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace platform

#endif
