/*
 * Swaps the loader scene for the game scene behind a dark overlay. After a wait, Bekle passes
 * sahneAdi on; the request raises the canvas and starts LoadSceneAsync, which darkens, loads,
 * unloads the former scene and fades back. Canvas, graphic and bar are optional: a step whose
 * reference is unset is skipped. The running load sits in one member, so requests have to come one
 * after another.
 */
#include "game/control/sahne_yukleme_yonetimi.h"

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"

namespace game {

void SahneYuklemeYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<SahneYuklemeYonetimi>("SahneYuklemeYonetimi")
      .field("beklemeSuresi", &SahneYuklemeYonetimi::beklemeSuresi)
      .field("karamaCanvas", &SahneYuklemeYonetimi::karamaCanvas)
      .field("kararacakGrafik", &SahneYuklemeYonetimi::kararacakGrafik)
      .field("yuklemeBari", &SahneYuklemeYonetimi::yuklemeBari)
      .field("sahneAdi", &SahneYuklemeYonetimi::sahneAdi);
}

void SahneYuklemeYonetimi::awake() {
  // The return keeps a second copy from taking over ornek.
  if (ornek && ornek.get() != this) {
    world().destroyImmediate(gameObject());
    return;
  }
  ornek = this;
  // LoadSceneAsync runs on this component and unloads the scene it came from, so the object has to
  // outlive that scene.
  world().dontDestroyOnLoad(gameObject());
  if (karamaCanvas) karamaCanvas->sortOrder = -1;
  barGorunsun(false);
}

void SahneYuklemeYonetimi::start() { startRoutine(Bekle()); }

engine::Routine SahneYuklemeYonetimi::Bekle() {
  co_await engine::WaitSeconds{beklemeSuresi};
  OncekiSahneyiKaldirYeniSahneYukle(sahneAdi);
}

void SahneYuklemeYonetimi::OncekiSahneyiKaldirYeniSahneYukle(const std::string& sahne) {
  YuklemeBariniGuncelle(0);
  if (karamaCanvas) karamaCanvas->sortOrder = 5;
  startRoutine(LoadSceneAsync(sahne));
}

void SahneYuklemeYonetimi::YuklemeBariniGuncelle(float deger) {
  if (yuklemeBari) yuklemeBari->setValue(deger);
}

void SahneYuklemeYonetimi::barGorunsun(bool gorunsun) {
  if (yuklemeBari) yuklemeBari->gameObject().setActive(gorunsun);
}

engine::Routine SahneYuklemeYonetimi::LoadSceneAsync(std::string sahne) {
  if (kararacakGrafik) {
    kararacakGrafik->startRoutine(kararacakGrafik->GrafigiYavasYavasGoster());
    while (kararacakGrafik && kararacakGrafik->calisiyor()) co_await engine::NextFrame{};
  }
  auto* scenes = world().service<engine::SceneManager>();
  if (!scenes) co_return;
  // Read before the load, because the active scene changes further down and this number must still
  // name the old one.
  const int yukleyiciSahne = world().activeScene();
  sahneyuklemeislemi = scenes->loadInBackground(sahne, /*additive=*/true);
  barGorunsun(true);
  while (!sahneyuklemeislemi->done) {
    co_await engine::NextFrame{};
    YuklemeBariniGuncelle(sahneyuklemeislemi->progress);
  }
  if (!sahneyuklemeislemi->error.empty()) {
    // Without its scene the game cannot go on: an empty world behind a faded overlay is no run.
    spdlog::error("{}", sahneyuklemeislemi->error);
    if (auto* halt = haltOf(world())) halt->halt(sahneyuklemeislemi->error);
    // Reset only after the error text has been used, since the handle owns it. Returning here
    // leaves the former scene loaded and the overlay in front.
    sahneyuklemeislemi.reset();
    co_return;
  }
  sahneyuklemeislemi.reset();
  co_await engine::WaitSeconds{1.0f};
  barGorunsun(false);
  scenes->unload(yukleyiciSahne);
  if (const int yeni = scenes->find(sahne); yeni >= 0) scenes->setActive(yeni);
  if (kararacakGrafik) {
    kararacakGrafik->startRoutine(kararacakGrafik->GrafigiYavasYavasGizle());
    while (kararacakGrafik && kararacakGrafik->calisiyor()) co_await engine::NextFrame{};
  }
  if (karamaCanvas) karamaCanvas->sortOrder = -1;
  traceLog(world(), "SahneYuklemeYonetimi: the overlay has faded out");
}

}  // namespace game
