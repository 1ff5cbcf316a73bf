#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "play_helpers.h"

namespace e2e {
namespace {

// A box of two cubes (kIkiliKutu) over the start, two coins ahead: a knife cuts the box, a flip
// takes the coins and breaks the floor where it lands, and three more knives topple the chef off
// the course.
constexpr const char* kScript =
    "4.0 touch down\n5.0 touch up\n5.1 touch down\n5.2 touch up\n8.5 touch down\n9.1 touch up\n"
    "11.0 touch down\n11.6 touch up\n13.5 touch down\n14.1 touch up\n";
constexpr double kSeconds = 20;

std::vector<nlohmann::json> playCourse(const RunFolder& f) {
  copyContent(f);
  f.write("content/prefabs/IkiliKutu.json", kIkiliKutu);
  writeLevel(f, 1,
             {{"BaslangicPlatformu", 0},
              {"IkiliKutu", 3, 7},
              {"world/Para", 6, 4},
              {"world/Para", 6.2, 4},
              {"BitisPlatformu", 90}});
  return play(f, kScript, kSeconds, {"--content", f.path("content").string()});
}

// Level 1 hopped through its boxes.
constexpr const char* kLevel1Hops =
    "4.0 touch down\n4.35 touch up\n6.5 touch down\n6.85 touch up\n7.0 touch down\n7.1 touch up\n"
    "9.0 touch down\n9.35 touch up\n11.5 touch down\n11.85 touch up\n14.0 touch down\n14.35 touch up\n"
    "16.5 touch down\n16.85 touch up\n";

void storeText(const RunFolder& f, const std::string& key, const std::string& value) {
  const auto o =
      run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "set", key, "text", value}, f.path("tool.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
}

std::set<std::string> soundOps(const std::vector<nlohmann::json>& events) {
  std::set<std::string> ops;
  for (const auto& e : events) {
    if (e["event"] == "sound") ops.insert(e["op"].get<std::string>());
  }
  return ops;
}

// A setting stored as "Kapalı" before the start silences its own kind of event for a whole
// level, and leaves the other kind as it was.
struct Setting {
  const char* key;
  const char* silenced;  // the trace event it turns off
  const char* kept;
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.key; }
class SettingOff : public ::testing::TestWithParam<Setting> {};

TEST_P(SettingOff, SilencesAWholeLevelOfItsKind) {
  const Setting& s = GetParam();
  RunFolder on;
  const auto heard = playCourse(on);
  ASSERT_EQ(count(heard, "death"), 1) << ::testing::PrintToString(story(heard));
  EXPECT_EQ(soundOps(heard), (std::set<std::string>{"BlokKirilmaSesCal", "CiglikSesCal", "EmojiSesCal", "KesmeSesCal",
                                                    "PatlatmaSesCal", "TaklaSesCal"}))
      << "cuts, coins, a flip, a broken block and a death are all heard";
  ASSERT_GT(count(heard, s.silenced), 0);

  RunFolder off;
  storeText(off, s.key, "Kapalı");
  const auto events = playCourse(off);
  ASSERT_EQ(count(events, "death"), 1) << "the same level, played the same";
  EXPECT_EQ(count(events, s.silenced), 0);
  EXPECT_EQ(count(events, s.kept), count(heard, s.kept));
  EXPECT_EQ(lastStored(events, s.key), nullptr) << "the setting is read, not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Kapali, SettingOff,
                         ::testing::Values(Setting{"Ses", "sound", "vibrate"}, Setting{"Titreşim", "vibrate", "sound"}),
                         [](const auto& info) { return std::string(info.param.silenced); });

TEST(Settings, AFirstLaunchTurnsSoundAndVibrationOnAndALaterOneLeavesThem) {
  RunFolder f;
  const auto first = play(f, "", 4);
  EXPECT_EQ(lastStored(first, "Ses"), "Açık");
  EXPECT_EQ(lastStored(first, "Titreşim"), "Açık");
  const auto second = play(f, "", 4);
  EXPECT_EQ(lastStored(second, "Ses"), nullptr);
  EXPECT_EQ(lastStored(second, "Titreşim"), nullptr);
}

// Box cuts never repeat their last clip, and the first of a run never plays the first clip.
TEST(Sound, BoxCutsNeverRepeatAClipAndTheFirstIsNeverClipZero) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    RunFolder f;
    const auto events = playWithSeed(f, kLevel1Hops, 19, seed);
    std::vector<std::string> cuts;
    for (const auto& e : events) {
      if (e["event"] == "sound" && e["op"] == "KesmeSesCal") cuts.push_back(e["clip"]);
    }
    ASSERT_GE(cuts.size(), 3u) << "seed " << seed;
    EXPECT_NE(cuts.front(), "kutu_kesme_1") << "seed " << seed;
    for (size_t i = 1; i < cuts.size(); ++i) EXPECT_NE(cuts[i], cuts[i - 1]) << "seed " << seed << ", cut " << i;
  }
}

}  // namespace
}  // namespace e2e
