/*
 * Checks when the analytics starter asks its service for its dependencies, when it asks for a fix,
 * and when it logs that the service is ready. Each test provides a network and an analytics
 * service to the world first, then places the starter and steps frames. The results are read from
 * the service's recorded calls, the starter's last status and the log events.
 */
#include "game/services/analitik_baslatici.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/services/servis_dunyasi.h"

namespace game {
namespace {

using Durum = platform::Analytics::DependencyStatus;
using nlohmann::json;

// An analytics service whose dependencies report what the test lists, one answer per check.
class Analitik final : public platform::Analytics {
 public:
  explicit Analitik(std::vector<Durum> cevaplar) : cevaplar_(std::move(cevaplar)) {}
  // Answers are given in order and the last one repeats: with {Missing, Available} a third check
  // would still get Available. The list must not be empty, or `at` throws.
  Durum checkDependencies() override {
    calls.push_back("check");
    const Durum d = cevaplar_.at(std::min(sorulan_++, cevaplar_.size() - 1));
    return d;
  }
  // Only recorded. Whether the fix helped is decided by the next answer in the list.
  void fixDependencies() override { calls.push_back("fix"); }

  std::vector<std::string> calls;

 private:
  std::vector<Durum> cevaplar_;
  size_t sorulan_ = 0;
};

// Held as json because the log events are compared as json values; the text must match the logged
// line exactly.
const json kHazir = "AnalitikBaslatici: the analytics service is ready";

class AnalitikBaslangic : public ::testing::Test {
 protected:
  // The fixture keeps the network alive, as the world is only handed a pointer. Call this before
  // the first frame, when the starter may look for a connection.
  void ag(bool var) {
    network_ = std::make_unique<platform::FixedNetwork>(var);
    d.world.provide<platform::Network>(network_.get());
  }

  test::ServisDunyasi d;
  std::unique_ptr<platform::FixedNetwork> network_;
};

TEST_F(AnalitikBaslangic, WithoutInternetTheServiceIsNeitherAskedNorStarted) {
  ag(false);
  // This service would answer Available, so the empty call list can only come from the missing
  // connection.
  Analitik analitik({Durum::Available});
  d.world.provide<platform::Analytics>(&analitik);
  auto& b = d.yerlestir<AnalitikBaslatici>("AnalitikBaslatici");
  for (int i = 0; i < 3; ++i) d.kare();
  EXPECT_FALSE(b.IsHaveInternectConnection());
  EXPECT_TRUE(analitik.calls.empty());
  EXPECT_TRUE(d.olaylar("log").empty());
}

TEST_F(AnalitikBaslangic, WithInternetItStartsOnceBeforeTheFirstFrameAndALaterCopyNeverStarts) {
  ag(true);
  platform::LocalAnalytics analitik;
  d.world.provide<platform::Analytics>(&analitik);
  d.yerlestir<AnalitikBaslatici>("AnalitikBaslatici");
  EXPECT_TRUE(d.olaylar("log").empty()) << "not at creation";
  d.kare();
  EXPECT_EQ(d.olaylar("log"), std::vector<json>{kHazir});

  // The second starter is placed in another active scene, as after a level change. Three frames
  // give it time to start, yet one starter and one log line remain.
  const int oyun = d.world.createScene("Oyun");
  d.world.setActiveScene(oyun);
  d.yerlestir<AnalitikBaslatici>("AnalitikBaslatici");
  for (int i = 0; i < 3; ++i) d.kare();
  EXPECT_EQ(d.world.findObjectsOfType<AnalitikBaslatici>().size(), 1u);
  EXPECT_EQ(d.olaylar("log"), std::vector<json>{kHazir});
}

// One row of the dependency table: the answers the service gives, and the calls, the kept status
// and the readiness expected from them.
struct BagimlilikDurumu {
  const char* name;
  std::vector<Durum> cevaplar;
  std::vector<std::string> calls;
  Durum sonDurum;
  bool hazir;
};

// GoogleTest finds this by argument type and prints the row's name in failure messages instead of
// its raw bytes.
void PrintTo(const BagimlilikDurumu& d, std::ostream* os) { *os << d.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// rather than through TestWithParam, which would bring a second Test base.
class Bagimliliklar : public AnalitikBaslangic, public ::testing::WithParamInterface<BagimlilikDurumu> {};

TEST_P(Bagimliliklar, AreCheckedFixedWhenMissingAndTheLastStatusKept) {
  ag(true);
  Analitik analitik(GetParam().cevaplar);
  d.world.provide<platform::Analytics>(&analitik);
  auto& b = d.yerlestir<AnalitikBaslatici>("AnalitikBaslatici");
  d.kare();
  EXPECT_EQ(analitik.calls, GetParam().calls);
  EXPECT_EQ(b.dependencyStatus, GetParam().sonDurum);
  EXPECT_EQ(d.olaylar("log"), GetParam().hazir ? std::vector<json>{kHazir} : std::vector<json>{});
}

// In the last row a single answer serves both checks: Unavailable, a fix, Unavailable again. The
// starter gives up after that one fix and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, Bagimliliklar,
    ::testing::Values(
        BagimlilikDurumu{"Available", {Durum::Available}, {"check"}, Durum::Available, true},
        BagimlilikDurumu{
            "MissingThenFixed", {Durum::Missing, Durum::Available}, {"check", "fix", "check"}, Durum::Available, true},
        BagimlilikDurumu{
            "StillUnavailable", {Durum::Unavailable}, {"check", "fix", "check"}, Durum::Unavailable, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
