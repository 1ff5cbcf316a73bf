#include "game/world/zombi.h"

#include "engine/core/reflection.h"

namespace game {

void Zombi::kaydet(engine::TypeRegistry& types) {
  types.add<Zombi>("Zombi")
      .field("puanDegeri", &Zombi::puanDegeri)
      .field("minBuyukluk", &Zombi::minBuyukluk)
      .field("maxBuyukluk", &Zombi::maxBuyukluk)
      .field("yurumeAnimasyonu", &Zombi::yurumeAnimasyonu)
      .field("direkOlmeAnimasyonu", &Zombi::direkOlmeAnimasyonu)
      .field("bicaklaOlmeAnimasyonu", &Zombi::bicaklaOlmeAnimasyonu)
      .field("atakAnimasyonlari", &Zombi::atakAnimasyonlari)
      .field("yurumeHizi", &Zombi::yurumeHizi)
      .method<&Zombi::OyuncuDegisti>("OyuncuDegisti")
      .method<&Zombi::ZombiMinumumBuyuklugundeGelsin>("ZombiMinumumBuyuklugundeGelsin")
      .method<&Zombi::ZombiCanlansin>("ZombiCanlansin")
      .method<&Zombi::ZombiOlsun>("ZombiOlsun")
      .method<&Zombi::ZombiBicakIleOlsun>("ZombiBicakIleOlsun");
}

// The zombies' behaviour comes next; until then a zombie only keeps its flags.
void Zombi::awake() {}
void Zombi::update() {}
void Zombi::onCollisionEnter(const engine::Collision&) {}
void Zombi::OyuncuDegisti() {}
void Zombi::ZombiMinumumBuyuklugundeGelsin() {}
void Zombi::ZombiCanlansin() { zombiCanli = true; }
void Zombi::ZombiOlsun() { zombiCanli = false; }
void Zombi::ZombiBicakIleOlsun() { zombiCanli = false; }
void Zombi::ZombiDonsun(bool) {}
float Zombi::hizCarpani(float) { return 1; }

}  // namespace game
