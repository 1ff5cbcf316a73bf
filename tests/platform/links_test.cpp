/*
 * Checks that opening a link is traced and a failure logged, and that link settings are parsed
 * into page and store addresses or refused. The opening test sends one address through the tracing
 * wrapper to the system browser and reads both the trace file and the captured log. The settings
 * tests feed JSON text to `parseLinkSettings`, once from the shipped file and otherwise written
 * inline.
 */
#include "platform/links.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/platform/trace_reader.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// What the run's logger writes while the test lasts.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  // Takes off the last sink, so a sink added during the test must be removed before this runs.
  ~LogCapture() { spdlog::default_logger()->sinks().pop_back(); }
  std::string text() const { return text_.str(); }

 private:
  // Declared before the sink, which keeps a reference to it: the stream is made first and
  // destroyed last.
  std::ostringstream text_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST(SystemBrowser, AStoreAddressTheDesktopCannotOpenIsTracedAndLoggedNotFatal) {
  test::TraceFile file;
  LogCapture log;
  TracedLinks links(file.trace, makeSystemBrowser());
  links.open("market://details?id=com.korvalen.game");
  const auto events = file.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "url");
  EXPECT_EQ(events[0]["url"], "market://details?id=com.korvalen.game");
  EXPECT_NE(log.text().find("nothing to open market://details?id=com.korvalen.game"), std::string::npos) << log.text();
}

TEST(LinkSettings, TheShippedSettingsGiveThePagesAndTheStorePage) {
  const auto text = korvalen::test::readFile(std::filesystem::path(KORVALEN_SOURCE_DIR) /
                                             "content/Resources/Ayarlar/Baglantilar.json");
  const LinkSettings s = parseLinkSettings(text);
  EXPECT_TRUE(s.page("pp.html").starts_with("https://")) << s.page("pp.html");
  EXPECT_TRUE(s.page("tc.html").ends_with("/tc.html")) << s.page("tc.html");
  EXPECT_EQ(s.storePage(), "market://details?id=" + s.packageId);
}

TEST(LinkSettings, ASiteWithoutItsLastSlashStillLeadsToItsPages) {
  // The missing slash has to be put in: plain joining would give "oyunpp.html".
  const LinkSettings s = parseLinkSettings(R"({"packageId": "a.b", "webSite": "https://site.example/oyun"})");
  EXPECT_EQ(s.page("pp.html"), "https://site.example/oyun/pp.html");
  EXPECT_EQ(s.storePage(), "market://details?id=a.b");
}

struct BrokenCase {
  const char* name;
  const char* json;
  const char* fault;  // part of the message
};

class BrokenLinkSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLinkSettings, AreRefusedNamingTheFault) {
  try {
    // Another kind of exception is not caught below and fails the test as well.
    parseLinkSettings(GetParam().json);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fault), std::string::npos) << e.what();
  }
}

// A missing and an empty `packageId` must name the same key, and a site that is text but not a web
// address is refused for its scheme.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenLinkSettings,
    ::testing::Values(BrokenCase{"NotJson", "{packageId", "not a JSON object"},
                      BrokenCase{"NoPackage", R"({"webSite": "https://a.example/"})", "'packageId'"},
                      BrokenCase{"EmptyPackage", R"({"packageId": "", "webSite": "https://a.example/"})",
                                 "'packageId'"},
                      BrokenCase{"SiteNotText", R"({"packageId": "a.b", "webSite": 5})", "'webSite'"},
                      BrokenCase{"SiteNotWeb", R"({"packageId": "a.b", "webSite": "file:///etc/"})", "http"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
