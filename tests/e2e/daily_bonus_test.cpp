// The daily bonus end to end: the countdown on the bonus button, the claim on the bonus panel with
// its chest, coins and gold scale, the moment kept across runs, and the notifications.
#include <cstdint>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play_helpers.h"

namespace e2e {
namespace {

constexpr const char* kSayac = "gunlukBonusSayacYazi";  // the countdown on the bonus button

// The bonus button's texts, in order.
std::vector<std::string> sayaclar(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e["event"] == "text" && e["name"] == kSayac) out.push_back(e["text"]);
  }
  return out;
}

std::vector<nlohmann::json> bildirimler(const std::vector<nlohmann::json>& events, const std::string& baslik = "") {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e["event"] == "notification" && (baslik.empty() || e["title"] == baslik)) out.push_back(e);
  }
  return out;
}

// The universal moment a stored time text stands for, in seconds since 1970.
std::int64_t saklananAn(const nlohmann::json& value) {
  const auto binary = static_cast<std::uint64_t>(std::stoll(value.get<std::string>()));
  const auto ticks = static_cast<std::int64_t>(binary & ((std::uint64_t{1} << 62) - 1));
  return (ticks - 621'355'968'000'000'000) / 10'000'000;
}

std::int64_t unixAni(int yil, int ay, int gun, int saat, int dakika, int saniye) {
  std::tm t{};
  t.tm_year = yil - 1900;
  t.tm_mon = ay - 1;
  t.tm_mday = gun;
  t.tm_hour = saat;
  t.tm_min = dakika;
  t.tm_sec = saniye;
  return static_cast<std::int64_t>(::timegm(&t));
}

int sonAltin(const std::vector<nlohmann::json>& events) {
  const auto v = lastStored(events, "Altın");
  return v.is_null() ? 0 : v.get<int>();
}

// A headless run on a clock of its own, the first at 2026-12-23 10:00 universal time.
std::vector<nlohmann::json> oyna(const RunFolder& f, const std::string& script, double seconds, const std::string& saat,
                                 const std::string& trace) {
  const auto s = f.write("s.txt", script);
  const auto o = run(KORVALEN_GAME,
                     {"--headless", "--seconds", std::to_string(seconds), "--seed", "3", "--data-dir",
                      f.data().string(), "--script", s.string(), "--trace", f.path(trace).string(), "--clock", saat},
                     f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 0) << o.output;
  return readTrace(f.path(trace));
}

// The game scene opens at about 2.5 s; the opening panel's bonus button, then the panel's claim.
constexpr const char* kAcVeAl =
    "3.5 press BonusPaneliAcDugmesiTiklandi\n"
    "4 press GunlukBonusKullanildi\n";

TEST(DailyBonus, AFreshInstallShowsReadyWithOneReadyNotificationBesideTheDailyReminder) {
  RunFolder f;
  const auto events = play(f, "", 5);
  const auto yazilar = sayaclar(events);
  ASSERT_FALSE(yazilar.empty());
  EXPECT_EQ(yazilar.front(), "READY");
  EXPECT_EQ(yazilar.size(), 1u);

  const auto hepsi = bildirimler(events);
  ASSERT_EQ(hepsi.size(), 2u);
  // The reminder is scheduled once, at the start, a day ahead and every day after.
  EXPECT_EQ(hepsi[0]["delay"], 86400.0);
  EXPECT_EQ(hepsi[0]["repeat"], 86400.0);
  EXPECT_TRUE(std::regex_match(hepsi[0]["title"].get<std::string>(),
                               std::regex("Your chef misses you!|The knives are sharp|Zombies spotted!")));
  EXPECT_EQ(hepsi[1]["title"], "Daily Bonus");
  EXPECT_EQ(hepsi[1]["text"], "Your free diamonds are ready.");
  EXPECT_EQ(hepsi[1]["delay"], 0.0);
  EXPECT_EQ(hepsi[1]["repeat"], 0.0);
}

TEST(DailyBonus, AClaimWithNoVideoOpensTheChestForGoodPays300AndCountsDownFrom23_59_59) {
  RunFolder f;
  const auto events = play(f, std::string(kAcVeAl) + "6 pause\n6.5 resume\n", 9);
  const auto yazilar = sayaclar(events);
  ASSERT_GE(yazilar.size(), 4u);
  EXPECT_EQ(yazilar[0], "READY");
  EXPECT_EQ(yazilar[1], "23:59:59");
  EXPECT_EQ(yazilar[2], "23:59:58");
  // A pause and a resume keep the count going where it was.
  EXPECT_EQ(yazilar.back(), "23:59:55");

  std::vector<nlohmann::json> kayitlar;
  for (const auto& e : events) {
    if (e["event"] == "store" && e["key"] == "ZamanSayacı") kayitlar.push_back(e);
  }
  // Written at the claim; the pause and the end of the run find the same moment stored.
  ASSERT_EQ(kayitlar.size(), 1u);
  EXPECT_DOUBLE_EQ(kayitlar[0]["t"].get<double>(), 4.0);
  EXPECT_EQ(kayitlar[0]["value"].get<std::string>().front(), '-');  // a local time's form
  EXPECT_NEAR(saklananAn(kayitlar[0]["value"]), unixAni(2026, 12, 24, 10, 0, 4), 1);

  EXPECT_EQ(clipCount(after(events, 3.9), "sandik_acilma_1"), 1);
  EXPECT_EQ(clipCount(events, "sandik_acilma_2"), 0);
  EXPECT_NEAR(timeShown(events, "bonusDevamPanel"), 6.0, 0.05);
  EXPECT_EQ(shown(events, "bonusNoThanksDugme"), 0);
  EXPECT_EQ(sonAltin(events), 300);
  EXPECT_EQ(bildirimler(events, "Daily Bonus").size(), 1u);
}

TEST(DailyBonus, AWatchedVideoOnTheGoldScaleGivesTheGoldUnderThePointerOnTopOfTheChest) {
  RunFolder f;
  // The pointer sweeps the fields 100 150 200 300 200 150 100 from the moment the scale shows, 2 s
  // after the claim; at 7.8 s it stands on 150.
  const auto events = play(f,
                           std::string("0 ad rewarded ready\n") + kAcVeAl +
                               "7.8 press PuanVer\n"
                               "8.5 ad rewarded complete\n",
                           12);
  std::string puan;
  for (const auto& e : events) {
    if (e["t"].get<double>() < 7.8 && e["event"] == "text" && e["name"] == "bonusPuanYazi") puan = e["text"];
  }
  EXPECT_EQ(puan, "+150");
  EXPECT_EQ(lastStored(events, "IzlenenReklam"), 1);
  EXPECT_EQ(clipCount(events, "sandik_acilma_2"), 1);
  // 30 coins for the chest, which closes again, then 15 for the video.
  EXPECT_EQ(sonAltin(events), 450);
  EXPECT_NEAR(timeShown(events, "bonusDevamPanel"), 10.0, 0.05);
  // The refuse button would have come 3 s after the scale; the offer was taken before that.
  EXPECT_EQ(shown(events, "bonusNoThanksDugme"), 0);
}

TEST(DailyBonus, WithAVideoOnOfferTheScaleComesTwoSecondsAfterTheClaimAndItsRefuseButtonThreeAfterThat) {
  RunFolder f;
  const auto events = play(f, std::string("0 ad rewarded ready\n") + kAcVeAl + "9.5 press Kaybol\n", 11.5);
  EXPECT_NEAR(timeShown(events, "bonusNoThanksDugme"), 9.0, 0.05);
  EXPECT_EQ(count(after(events, 3.9), "ad"), 0);  // no video shown
  EXPECT_NEAR(timeShown(events, "bonusDevamPanel"), 10.5, 0.05);
  EXPECT_EQ(sonAltin(events), 300);
}

TEST(DailyBonus, ATwentyFiveHourBonusShows00_59_59RightAfterAClaim) {
  RunFolder f;
  const auto content = copyContent(f);
  const auto sahne = content / "prefabs/ui/GunlukBonusSahnesi.json";
  f.write("content/prefabs/ui/GunlukBonusSahnesi.json",
          std::regex_replace(readText(sahne), std::regex(R"("type": "GunlukBonus",)"),
                             R"("type": "GunlukBonus", "gunlukBonusSuresi": 90000,)"));
  const auto yazilar = sayaclar(play(f, kAcVeAl, 5, {"--content", content.string()}));
  ASSERT_GE(yazilar.size(), 2u);
  EXPECT_EQ(yazilar[1], "00:59:59");
}

TEST(DailyBonus, ADeviceClockSetBackBetweenRunsDoesNotMakeTheBonusReadyAgain) {
  RunFolder f;
  play(f, kAcVeAl, 6);

  // Two days back: the clock the bonus reads never goes earlier than it has been.
  const auto geri = oyna(f, "", 4, "2026-12-21T10:00:00", "back.jsonl");
  const auto yazilar = sayaclar(geri);
  ASSERT_FALSE(yazilar.empty());
  EXPECT_TRUE(yazilar.front().starts_with("23:59:")) << yazilar.front();
  for (const auto& y : yazilar) EXPECT_NE(y, "READY");
  EXPECT_TRUE(bildirimler(geri, "Daily Bonus").empty());

  // A day and a bit later it is ready again.
  const auto ileri = oyna(f, "", 4, "2026-12-24T10:00:30", "on.jsonl");
  ASSERT_FALSE(sayaclar(ileri).empty());
  EXPECT_EQ(sayaclar(ileri).front(), "READY");
  EXPECT_EQ(bildirimler(ileri, "Daily Bonus").size(), 1u);
}

}  // namespace
}  // namespace e2e
