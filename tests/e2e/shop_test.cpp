#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play_helpers.h"

namespace e2e {
namespace {

std::vector<nlohmann::json> sounds(const std::vector<nlohmann::json>& events, const std::string& clip) {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e["event"] == "sound" && e["clip"].get<std::string>().starts_with(clip)) out.push_back(e);
  }
  return out;
}

// Opens the skin panel from the opening panel, draws once and closes it.
constexpr const char* kCekilis =
    "4.0 press SkinlerPaneliAcKapat\n"
    "4.5 press RastgeleModelAc\n"
    "5.0 press SkinlerPaneliAcKapat\n";

TEST(Shop, AFirstLaunchStoresSkinOneAndKnifeOne) {
  RunFolder f;
  const auto events = play(f, "", 4);
  EXPECT_EQ(lastStored(events, "SecilmişModel"), 1);
  EXPECT_EQ(lastStored(events, "SecilmişBıcak"), 1);
}

// A draw at exactly the price, by the panel's buttons; the next run starts with the drawn skin, and
// its button stays unlocked though the scene says locked.
TEST(Shop, ARandomDrawAtThePriceUnlocksASkinThatARestartKeeps) {
  RunFolder f;
  setPref(f, "Altın", 5000);
  auto events = play(f, kCekilis, 6);
  EXPECT_EQ(lastStored(events, "Altın"), 0);
  const nlohmann::json secilen = lastStored(events, "SecilmişModel");
  ASSERT_TRUE(secilen.is_number()) << "a skin was drawn";
  const int n = secilen.get<int>();
  EXPECT_GE(n, 2);
  EXPECT_LE(n, 6);
  const std::string dugme = "SkinDugme" + std::to_string(n);
  EXPECT_EQ(lastStored(events, dugme), 0);
  EXPECT_EQ(sounds(events, "kostum_secim").size(), 1u);

  // Once more with no gold left: nothing is taken, nothing sounds, the choice and the lock hold.
  events = play(f, kCekilis, 6);
  EXPECT_TRUE(lastStored(events, "Altın").is_null());
  EXPECT_TRUE(lastStored(events, "SecilmişModel").is_null());
  EXPECT_TRUE(lastStored(events, dugme).is_null()) << "already stored as unlocked";
  EXPECT_TRUE(sounds(events, "kostum_secim").empty());
  const auto o = run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "get", dugme}, f.path("tool.txt"));
  EXPECT_EQ(o.output.substr(0, 1), "0") << o.output;
}

}  // namespace
}  // namespace e2e
