#include "game/services/reklam_yonetimi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "game/services/video_alici.h"
#include "platform/advertising.h"
#include "tests/support/types.h"

namespace game {
namespace {

std::vector<std::string> heard;

// A receiver standing for one of the kinds the bridge knows, by its place in their order.
class Alici : public engine::Component, public VideoAlici {
 public:
  Alici(Sira sira, std::string ad) : VideoAlici(sira), ad_(std::move(ad)) {}
  void VideoSonunaKadarIzlendi() override { heard.push_back(ad_ + " izlendi"); }
  void VideoIzlenmedi() override { heard.push_back(ad_ + " izlenmedi"); }

 private:
  std::string ad_;
};

class Sessiz : public engine::Component {};

class RewardedVideo : public ::testing::Test {
 protected:
  RewardedVideo() {
    heard.clear();
    world.provide<platform::Advertising>(&ads);
    world.spawn("ReklamYonetimi").addComponent<ReklamYonetimi>();
    kopru = world.findObjectOfType<ReklamYonetimi>();
  }

  void izle(engine::GameObject& nesne, bool sonunaKadar) {
    ads.setRewardedReady(true);
    kopru->ShowRewardedVideo(nesne);
    ads.rewardedFinished(sonunaKadar);
  }

  engine::harness::Trace trace;
  platform::Advertising ads{trace};
  engine::World world{korvalen::test::noTypes()};
  ReklamYonetimi* kopru = nullptr;
};

TEST_F(RewardedVideo, TheFirstReceiverInTheBridgesOrderHearsTheOutcome) {
  engine::GameObject& nesne = world.spawn("Panel");
  nesne.addComponent<Sessiz>();
  nesne.addComponent<Alici>(VideoAlici::Sira::SkipLevel, "atla");
  nesne.addComponent<Alici>(VideoAlici::Sira::UIYonetimi, "arayuz");
  nesne.addComponent<Alici>(VideoAlici::Sira::PuanSkala, "skala");
  izle(nesne, true);
  izle(nesne, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"skala izlendi", "skala izlenmedi"}));
}

TEST_F(RewardedVideo, AnObjectWithoutAReceiverOrGoneHearsNothing) {
  engine::GameObject& sessiz = world.spawn("Sessiz");
  sessiz.addComponent<Sessiz>();
  izle(sessiz, true);
  engine::GameObject& giden = world.spawn("Giden");
  giden.addComponent<Alici>(VideoAlici::Sira::UIYonetimi, "giden");
  ads.setRewardedReady(true);
  kopru->ShowRewardedVideo(giden);
  world.destroyImmediate(giden);
  ads.rewardedFinished(true);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace game
