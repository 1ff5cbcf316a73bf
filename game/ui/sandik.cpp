/*
 * Runs the chest as a timed chain: SandikAcilsin stores the amounts and starts the opening
 * animation, ParaDogur pays out 0.7 s later, and SandikKapansin follows 1.4 s after that if
 * closing was asked for. The delayed steps are started by name and take no arguments, so they read
 * what they need from the fields.
 */
#include "game/ui/sandik.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

namespace {
constexpr int kPopUpBoyu = 4;  // the pop-up's text size
}

void Sandik::kaydet(engine::TypeRegistry& types) {
  types.add<Sandik>("Sandik")
      .field("sandikAnimator", &Sandik::sandikAnimator)
      .field("sandikIcPariltilar", &Sandik::sandikIcPariltilar)
      .method<&Sandik::ParaDogur>("ParaDogur")
      .method<&Sandik::SandikKapansin>("SandikKapansin");
}

void Sandik::awake() {
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  SandikIcindekilerParlasin(false);
}

void Sandik::SandikIcindekilerParlasin(bool parlasin) {
  for (const auto& parilti : sandikIcPariltilar) {
    if (parilti) parilti->setActive(parlasin);
  }
}

void Sandik::SandikAcilsin(int adet, bool kapanmadurumu) {
  durum = kapanmadurumu;
  paraAdet = adet;
  // Ten gold per coin: 25 coins show as 250 in the pop-up.
  paraDeger = adet * 10;
  if (sandikAnimator) sandikAnimator->setTrigger("Açıl");
  invoke("ParaDogur", 0.7f);
}

void Sandik::ParaDogur() {
  SandikIcindekilerParlasin(true);
  if (bolumlerYonetimi) {
    bolumlerYonetimi->AltinDogur(paraAdet);
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity: no rotation.
    bolumlerYonetimi->SatinAlmaKamerasiIcinPuanYaziGoster(gameObject().position(), glm::quat(1, 0, 0, 0), paraDeger,
                                                          kPopUpBoyu);
  }
  if (durum) invoke("SandikKapansin", 1.4f);
}

void Sandik::SandikKapansin() {
  if (sandikAnimator) sandikAnimator->setTrigger("Kapan");
  SandikIcindekilerParlasin(false);
}

}  // namespace game
