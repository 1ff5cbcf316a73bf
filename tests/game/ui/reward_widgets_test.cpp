// The scales and offers around the result panels, in a small interface made of the game's own
// templates, animations and texts.
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/ekrana_dokunma.h"
#include "game/player/oyuncu.h"
#include "game/ui/firlatma_skalasi.h"
#include "game/ui/puan_katla_skala.h"
#include "game/ui/skip_level.h"
#include "game/ui/ui_yonetimi.h"
#include "game/ui/video_izle_puan_kazan_dugme.h"
#include "tests/game/control/game_world.h"

namespace game::test {
namespace {

// The game's content with a scene of its own: the progress store, the advertising bridge, the touch
// reader and the interface controller beside a canvas holding the reward templates, each in the
// kind of panel the game puts it in. The world has animation and an interface, as the host's has.
class Rewards : public ::testing::Test {
 protected:
  Rewards() {
    // Only the content these widgets use, so that work under way elsewhere in it stays out of sight.
    const fs::path from = fs::path(KORVALEN_SOURCE_DIR) / "content";
    for (const char* file :
         {"animations/interface.json", "animations/oduller.json", "Resources/Metinler.json",
          "prefabs/servisler/ReklamYonetimi.json", "prefabs/ui/AltinFabrikasi.json", "prefabs/ui/UcanAltin.json",
          "prefabs/ui/PuanKatlaSkala.json", "prefabs/ui/FirlatmaSkalasi.json", "prefabs/ui/SkipLevel.json"}) {
      fs::create_directories((folder_ / "content" / file).parent_path());
      fs::copy_file(from / file, folder_ / "content" / file);
    }
    writeFile(folder_ / "content" / "scenes" / "Oduller.json", scene().dump());
    fs::create_directories(folder_ / "data");
    store = std::make_unique<engine::Store>(folder_ / "data");
    trace = std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_ / "trace.jsonl"));
    devices = platform::makeDeviceServices(trace, platform::DeviceKind::Scripted);
    ads = devices.scriptedAdvertising;
    world = std::make_unique<engine::World>(gameTypes(), 7);
    animations.loadFolder(folder_ / "content" / "animations");
    world->provide<engine::anim::AnimationLibrary>(&animations);
    animation = std::make_unique<engine::anim::AnimationSystem>(*world);
    ui = std::make_unique<engine::ui::UiSystem>(*world);
    ui->setScreenSize({540, 960});
    resources = std::make_unique<engine::Resources>(gameTypes(), folder_ / "content");
    resources->loadTemplates();
    scenes = std::make_unique<engine::SceneManager>(*world, *resources);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
    world->provide<engine::Resources>(resources.get());
    world->provide<engine::SceneManager>(scenes.get());
    game::provideDeviceServices(*world, devices);
    world->provide<RunHalt>(&halt);
    scenes->loadNow("Oduller");
    frame();
  }
  ~Rewards() override {
    scenes.reset();
    world->clear();
    ui.reset();
    animation.reset();
  }

  static json scene() {
    const json rect = {{"type", "UiRect"}, {"size", {10, 10}}};
    auto panel = [](const std::string& name, bool active, json children, json extra = json::array()) {
      json components = {{{"type", "UiRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}};
      for (auto& c : extra) components.push_back(c);
      return json{{"name", name}, {"active", active}, {"components", components}, {"children", children}};
    };
    const json canvas = {
        {"name", "Arayuz"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "altinGosterge"}, {"components", {rect}}},
          panel("kaybetmePaneli", false, {{{"template", "ui/SkipLevel"}, {"name", "kaybetmeSkipLevel"}}}),
          panel("puanKatlamaPaneli", false, {{{"template", "ui/PuanKatlaSkala"}}}),
          panel("sonrakiBolumPaneli", false, json::array()),
          panel("firlatmaPaneli", false, {{{"template", "ui/FirlatmaSkalasi"}}},
                {{{"type", "Animator"}, {"controller", "OdulPaneli"}, {"unscaledTime", true}}}),
          {{"template", "ui/SkipLevel"}},
          {{"name", "videoOdulDugme"},
           {"components",
            {rect, {{"type", "Button"}}, {{"type", "VideoIzlePuanKazanDugme"}, {"yukleniyor", "yukleniyor"}}}},
           {"children", {{{"name", "yukleniyor"}, {"components", {rect}}}}}},
          {{"template", "ui/AltinFabrikasi"}}}}};
    return {
        {"objects",
         {{{"name", "OyunYonetimi"}, {"components", {{{"type", "OyunYonetimi"}}}}},
          {{"template", "servisler/ReklamYonetimi"}},
          {{"name", "EkranaDokunma"}, {"components", {{{"type", "EkranaDokunma"}}}}},
          {{"name", "UIYonetimi"},
           {"components",
            {{{"type", "UIYonetimi"}, {"altinFabrikasi", "AltinFabrikasi"}, {"kaybetmePaneli", "kaybetmePaneli"}}}}},
          canvas}}};
  }

  void frame() {
    constexpr double dt = 1.0 / 60;
    trace.setClock(world->time().unscaledTime + dt, world->time().frameCount + 1);
    world->frame(dt);
    scenes->update();
  }
  void runFor(double seconds) {
    const double end = world->time().unscaledTime + seconds;
    while (world->time().unscaledTime + 1e-9 < end) frame();
  }
  double now() const { return world->time().unscaledTime; }

  engine::GameObject& object(const std::string& name) const {
    for (const auto& o : world->objects())
      if (o->name() == name && !o->destroyed()) return *o;
    throw std::runtime_error("no object " + name);
  }
  template <class T>
  T& component(const std::string& name) const {
    return *object(name).getComponent<T>();
  }
  std::vector<json> events(std::string_view kind) const {
    std::vector<json> out;
    std::ifstream in(folder_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      json e = json::parse(line);
      if (e["event"] == kind) out.push_back(std::move(e));
    }
    return out;
  }
  int adEvents(const std::string& op) const {
    int n = 0;
    for (const auto& e : events("ad")) n += e["op"] == op;
    return n;
  }
  int coins() const {
    int n = 0;
    for (auto* c : object("Arayuz").children()) n += c->name() == "UcanAltin" && !c->destroyed();
    return n;
  }

  korvalen::test::TempFolder folder_;
  std::unique_ptr<engine::Store> store;
  engine::harness::Trace trace;
  platform::DeviceServices devices;
  platform::ScriptedAdvertising* ads = nullptr;
  RunHalt halt;
  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::anim::AnimationSystem> animation;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;
};

// The field under a pointer and the value its text names, e.g. "4X" -> 4; 0 between fields.
int fieldUnder(const engine::GameObject& bar, const engine::GameObject& pointer) {
  const float x = pointer.localPosition().x;
  const float half = 0.5f * (bar.child(1)->localPosition().x - bar.child(0)->localPosition().x);
  for (auto* field : bar.children()) {
    if (field == &pointer) continue;
    if (std::abs(field->localPosition().x - x) < half - 1) {
      const auto* text = field->child(0)->getComponent<engine::ui::Text>();
      return text ? std::stoi(text->text()) : 0;
    }
  }
  return 0;
}

// Over a whole sweep there and back, the value a scale holds is always the one printed on the
// field under its pointer, and its text shows it with an "X"; every field's value comes up.
TEST_F(Rewards, ScalesHoldTheFieldUnderTheirPointer) {
  struct Scale {
    std::string panel, bar, pointer;
    std::function<int()> value;
    std::function<std::string()> text;
    double sweep;
    std::vector<int> values;
  };
  object("puanKatlamaPaneli").setActive(true);
  object("firlatmaPaneli").setActive(true);
  auto& katla = component<PuanKatlaSkala>("puanKatlaSkala");
  auto& firlat = component<FirlatmaSkalasi>("firlatmaSkala");
  const std::vector<Scale> scales = {
      {"puanKatlamaPaneli",
       "puanKatlaSkala",
       "KatlaIbre",
       [&] { return katla.puan; },
       [&] { return katla.puanYazi->text(); },
       3.5,
       {2, 3, 4, 5}},
      {"firlatmaPaneli",
       "firlatmaCubuk",
       "FirlatIbre",
       [&] { return firlat.puan; },
       [&] { return firlat.puanYazi->text(); },
       2.5,
       {2, 3, 4}},
  };
  runFor(0.4);  // the pop-in
  for (const auto& s : scales) {
    SCOPED_TRACE(s.panel);
    std::set<int> seen;
    const double end = now() + s.sweep;
    while (now() < end) {
      frame();
      const int under = fieldUnder(object(s.bar), object(s.pointer));
      if (under == 0) continue;  // on a border
      seen.insert(under);
      ASSERT_EQ(s.value(), under) << "at " << now();
      ASSERT_EQ(s.text(), std::to_string(under) + "X");
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), s.values);
  }
}

// The claim button takes the multiplier for a video once a showing: the pointer and the button's
// beat stop, "no thanks" goes, and a second press, even after the video, asks for nothing more. The
// scale fades half a second later and the continue panel follows a second after that. Shown again,
// the scale takes a press again.
TEST_F(Rewards, TheMultiplierScaleTakesOnePressAShowing) {
  ads->setRewardedReady(true);
  auto& skala = component<PuanKatlaSkala>("puanKatlaSkala");
  object("puanKatlamaPaneli").setActive(true);
  runFor(1.1);
  object("noThanksDugme").setActive(true);
  const int secilen = skala.puan;
  auto& dugme = component<engine::ui::Button>("fazladanPuanDugme");
  ASSERT_TRUE(dugme.click());
  const double basildi = now();
  EXPECT_TRUE(skala.puanvertiklandi);
  EXPECT_EQ(adEvents("rewarded_show"), 1);
  EXPECT_EQ(component<UIYonetimi>("UIYonetimi").katoran, secilen);
  EXPECT_FALSE(object("noThanksDugme").activeSelf());
  EXPECT_FALSE(component<engine::anim::Animator>("fazladanPuanDugme").enabled());

  const glm::vec3 ibre = object("KatlaIbre").localPosition();
  ads->rewardedFinished(false);
  runFor(0.3);
  dugme.click();
  EXPECT_EQ(adEvents("rewarded_show"), 1) << "a second press in one showing";
  EXPECT_EQ(object("KatlaIbre").localPosition(), ibre) << "the pointer stopped";
  EXPECT_EQ(skala.puan, secilen);

  auto& kok = component<engine::anim::Animator>("puanKatlamaSkala");
  runFor(basildi + 0.5 + 2.0 / 60 - now());
  EXPECT_TRUE(kok.isInState("Kaybol"));
  runFor(basildi + 1.45 - now());
  EXPECT_FALSE(object("sonrakiBolumPaneli").activeSelf());
  runFor(0.1);
  EXPECT_TRUE(object("sonrakiBolumPaneli").activeSelf());

  object("puanKatlamaPaneli").setActive(false);
  object("puanKatlamaPaneli").setActive(true);
  EXPECT_FALSE(skala.puanvertiklandi);
  EXPECT_FALSE(object("sonrakiBolumPaneli").activeSelf());
  runFor(0.5);
  dugme.click();
  EXPECT_EQ(adEvents("rewarded_show"), 2);
}

// "No thanks" is the quick way out: the scale fades and the continue panel shows 0.3 s later.
TEST_F(Rewards, NoThanksLeavesTheMultiplierQuickly) {
  auto& skala = component<PuanKatlaSkala>("puanKatlaSkala");
  object("puanKatlamaPaneli").setActive(true);
  runFor(0.5);
  skala.KaybolmaSonrasiHizliAcilis();
  runFor(0.25);
  EXPECT_TRUE(component<engine::anim::Animator>("puanKatlamaSkala").isInState("Kaybol"));
  EXPECT_FALSE(object("sonrakiBolumPaneli").activeSelf());
  runFor(0.1);
  EXPECT_TRUE(object("sonrakiBolumPaneli").activeSelf());
  EXPECT_FALSE(skala.puanvertiklandi);
}

struct Itme {
  int puan;
  glm::vec3 kuvvet;
};
void PrintTo(const Itme& i, std::ostream* os) { *os << i.puan << "X"; }

class ThrowPush : public ::testing::TestWithParam<Itme> {};

// Only the three strengths of the scale push; any other value throws with no force at all.
TEST_P(ThrowPush, FollowsTheTable) { EXPECT_EQ(FirlatmaSkalasi::itme(GetParam().puan), GetParam().kuvvet); }

INSTANTIATE_TEST_SUITE_P(Strengths, ThrowPush,
                         ::testing::Values(Itme{1, {0, 0, 0}}, Itme{2, {1000, 4000, 0}}, Itme{3, {1750, 4000, 0}},
                                           Itme{4, {2250, 4000, 0}}, Itme{5, {0, 0, 0}}),
                         [](const auto& info) { return std::to_string(info.param.puan) + "X"; });

// The throw panel opens for every pit. Each showing's press stops the pointer and throws once; the
// panel then fades and closes, and the next showing starts the pointer again. However often it
// opens, its button calls the throw once.
TEST_F(Rewards, TheThrowScaleThrowsOnceAShowing) {
  engine::GameObject& sef = world->createObject("Şef");
  sef.addComponent<Oyuncu>().setEnabled(false);  // a chef to throw, who does nothing himself
  world->initialise(sef);
  auto& skala = component<FirlatmaSkalasi>("firlatmaSkala");
  auto& dugme = component<engine::ui::Button>("firlatDugme");
  auto& ibre = component<engine::anim::Animator>("firlatmaSkala");
  for (int gosterim = 0; gosterim < 2; ++gosterim) {
    SCOPED_TRACE(gosterim);
    object("firlatmaPaneli").setActive(true);
    runFor(0.6);
    EXPECT_TRUE(ibre.enabled());
    EXPECT_TRUE(ibre.isInState("Salin"));
    int baglar = 0;
    for (const auto& b : dugme.onClick) baglar += b.method && b.method->name == "Firlat";
    EXPECT_EQ(baglar, 1);
    ASSERT_TRUE(dugme.click());
    EXPECT_FALSE(ibre.enabled()) << "the pointer stops";
    const int secilen = skala.puan;
    runFor(0.2);
    EXPECT_EQ(skala.puan, secilen);
    runFor(0.35);
    EXPECT_TRUE(component<engine::anim::Animator>("firlatmaPaneli").isInState("Kaybol"));
    runFor(0.4);
    EXPECT_FALSE(object("firlatmaPaneli").activeSelf());
  }
}

// The skip offer shows while a video is ready and the player can act: on the play screen while
// touches reach the chef, on the lose panel while that is open. It hides the frame after either
// fails, and a hidden offer cannot be pressed.
TEST_F(Rewards, TheSkipOfferFollowsTouchesAndTheVideo) {
  auto& oyun = component<SkipLevel>("gostergeSkipLevel");
  auto& kayip = component<SkipLevel>("kaybetmeSkipLevel");
  auto& dokunma = component<EkranaDokunma>("EkranaDokunma");
  auto& bayrak = component<engine::anim::Animator>("gostergeSkipLevel");
  kayip.failPanelinde = true;
  struct Durum {
    bool video, dokunulabilir, kayipPaneli, oyunda, kayipta;
  };
  // A video once on offer stays until shown: the cases without one come first.
  for (const Durum d : {Durum{false, true, false, false, false}, Durum{false, false, true, false, false},
                        Durum{true, true, false, true, false}, Durum{true, false, false, false, false},
                        Durum{true, false, true, false, true}, Durum{true, true, false, true, false}}) {
    if (d.video) ads->setRewardedReady(true);
    dokunma.dokunulabilir = d.dokunulabilir;
    object("kaybetmePaneli").setActive(d.kayipPaneli);
    frame();
    SCOPED_TRACE(::testing::Message() << "video " << d.video << " touches " << d.dokunulabilir << " lose panel "
                                      << d.kayipPaneli);
    EXPECT_EQ(oyun.gorunuyor(), d.oyunda);
    EXPECT_EQ(bayrak.getBool("Görün"), d.oyunda);
    EXPECT_EQ(component<engine::ui::Button>("gostergeSkipLevel").interactable, d.oyunda);
    if (d.kayipPaneli) {
      EXPECT_EQ(kayip.gorunuyor(), d.kayipta);
    }
  }
  runFor(0.5);
  EXPECT_TRUE(bayrak.isInState("Bekle"));
  dokunma.dokunulabilir = false;  // the chef dies
  frame();
  EXPECT_FALSE(oyun.gorunuyor());
  EXPECT_FALSE(ui->press("GostergelerBolumAtlaTiklandi"));
  runFor(0.5);
  EXPECT_TRUE(bayrak.isInState("Kaybol"));
}

// The video reward button: its loading sign shows exactly while no video is ready, a press then
// does nothing, and a watched video flies a coin for every 10 gold it gives, none for less.
TEST_F(Rewards, TheVideoRewardButtonFliesItsGoldAsCoins) {
  engine::GameObject& y = world->createObject("BolumlerYonetimi");
  auto& bolumler = y.addComponent<BolumlerYonetimi>();
  bolumler.setEnabled(false);  // no level: only its relays
  bolumler.uiYonetimi = &component<UIYonetimi>("UIYonetimi");
  world->initialise(y);
  auto& odul = component<VideoIzlePuanKazanDugme>("videoOdulDugme");
  odul.bolumlerYonetimi = &bolumler;
  auto& dugme = component<engine::ui::Button>("videoOdulDugme");
  frame();
  EXPECT_TRUE(object("yukleniyor").activeSelf());
  dugme.click();
  EXPECT_EQ(adEvents("rewarded_show"), 0);

  for (const auto& [verilecek, adet] : {std::pair{250, 25}, std::pair{5, 0}}) {
    SCOPED_TRACE(verilecek);
    const int altin = store->getInt("Altın");
    odul.verilecekPuan = verilecek;
    ads->setRewardedReady(true);  // and stays: the bridge loads the next at once
    frame();
    EXPECT_FALSE(object("yukleniyor").activeSelf());
    ASSERT_TRUE(dugme.click());
    ads->rewardedFinished(true);
    EXPECT_EQ(coins(), adet);
    runFor(1.5);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store->getInt("Altın") - altin, adet * 10);
  }
}

// The next level can be chosen while coins still fly: the reload takes them away, not their gold.
TEST_F(Rewards, CoinsCutShortByAReloadStillBringTheirGold) {
  component<UIYonetimi>("UIYonetimi").AltinDogur(4);
  runFor(0.3);
  ASSERT_EQ(coins(), 4);
  EXPECT_EQ(store->getInt("Altın"), 0);
  scenes->load("Oduller");
  runFor(0.2);
  EXPECT_EQ(store->getInt("Altın"), 40);
  runFor(2);
  EXPECT_EQ(store->getInt("Altın"), 40);
}

}  // namespace
}  // namespace game::test
