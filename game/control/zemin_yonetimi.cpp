/*
 * Breaks floor blocks near a given index and finds the next place to stand. BlokYik and
 * CanavarBlokYik build a shuffled list of candidate indices, yik goes through it until enough
 * blocks are broken, and Yik turns one block into a hole whose parts DusmeyeBasla lets fall. They
 * all index tumzeminler, which must already be filled in course order.
 */
#include "game/control/zemin_yonetimi.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/common/game_services.h"
#include "game/control/oyun_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/player/oyuncu.h"
#include "game/services/ses_yonetimi.h"
#include "game/services/titresim_yonetimi.h"

namespace game {

namespace {
constexpr int kYikikKatman = 12;

bool kirilabilir(const ZeminBlok& b) { return !b.kirilamaz && !b.zatenkirilmis && !b.bosluk; }
}  // namespace

void ZeminYonetimi::kaydet(engine::TypeRegistry& types) { types.add<ZeminYonetimi>("ZeminYonetimi"); }

void ZeminYonetimi::awake() {
  oyunYonetimi = OyunYonetimi::gameobject ? OyunYonetimi::gameobject->getComponent<OyunYonetimi>()
                                          : world().findObjectOfType<OyunYonetimi>();
  sesYonetimi = SesYonetimi::bul(world());
  titresimYonetimi = TitresimYonetimi::bul(world());
}

std::vector<int> ZeminYonetimi::RastgeleBenzersizSayilar(int bas, int bitis) {
  std::vector<int> sayilar;
  // When bas is not below bitis, as after the last block, the list stays empty and nothing breaks.
  for (int i = bas; i < bitis; ++i) sayilar.push_back(i);
  // Fisher-Yates on the game's one random source, so a run repeats with its seed.
  for (int i = static_cast<int>(sayilar.size()) - 1; i > 0; --i) {
    std::swap(sayilar[static_cast<size_t>(i)], sayilar[static_cast<size_t>(world().random().R(0, i + 1))]);
  }
  return sayilar;
}

void ZeminYonetimi::BlokYik(int id) {
  yikilacakBlokAdet = oyunYonetimi && oyunYonetimi->BolumNoNedir() > 100 ? 2 : 1;
  const int n = static_cast<int>(tumzeminler->size());
  // With id 10 and 100 blocks the candidates are 11 to 15; with 13 blocks they are 11 and 12.
  yik(RastgeleBenzersizSayilar(id + 1, std::min(id + onundekikacbloktan + 1, n)), yikilacakBlokAdet);
}

void ZeminYonetimi::CanavarBlokYik(int id) {
  yikilacakBlokAdet = 1;
  const int n = static_cast<int>(tumzeminler->size());
  yik(RastgeleBenzersizSayilar(id, std::min(id + onundekikacbloktan, n)), yikilacakBlokAdet);
}

void ZeminYonetimi::yik(std::vector<int> adaylar, int adet) {
  int yikilan = 0;
  for (int i : adaylar) {
    if (yikilan >= adet) break;
    // The callers cap only the upper end of the range, so a negative id can still reach this
    // point.
    if (i < 0) continue;
    ZeminBlok* blok = (*tumzeminler)[static_cast<size_t>(i)].get();
    if (!blok || !kirilabilir(*blok)) continue;
    // Yik does not set this flag itself; without it the same block could be chosen again by a
    // later call.
    blok->zatenkirilmis = true;
    Yik(*blok);
    ++yikilan;
  }
  if (yikilan > 0 && sesYonetimi) sesYonetimi->BlokKirilmaSesCal(1);
}

void ZeminYonetimi::Yik(ZeminBlok& blok) {
  engine::GameObject& o = blok.gameObject();
  // A hole from now on: not ground for the chef.
  o.setLayer(kYikikKatman);
  o.setTag("Boşluk");
  if (titresimYonetimi) titresimYonetimi->Titres(100);
  engine::Random& r = world().random();
  for (engine::GameObject* parca : o.children()) {
    parca->setLayer(kYikikKatman);
    parca->setTag("Boşluk");
    parca->setLocalEulerAngles({r.U(0, 360), r.U(0, 360), r.U(0, 360)});
    // Each part gets its own random delay, so the block crumbles instead of dropping as one piece.
    startRoutine(DusmeyeBasla(engine::Ref<engine::GameObject>(parca), r.U(0, 1)));
  }
}

engine::Routine ZeminYonetimi::DusmeyeBasla(engine::Ref<engine::GameObject> parca, float gecikme) {
  co_await engine::WaitSeconds{gecikme};
  // The part may have been destroyed during the wait, so the reference is tested again.
  if (!parca) co_return;
  if (auto* rb = parca->getComponent<engine::physics::Rigidbody>()) rb->setKinematic(false);
  world().destroy(*parca, 3);
}

glm::vec3 ZeminYonetimi::DogulacakPoz(int gelenid) {
  const int n = static_cast<int>(tumzeminler->size());
  for (int i = std::max(gelenid + 1, 0); i < n; ++i) {
    ZeminBlok* blok = (*tumzeminler)[static_cast<size_t>(i)].get();
    // Unbreakable blocks are passed over here too, along with gaps and blocks already broken.
    if (!blok || !kirilabilir(*blok)) continue;
    engine::GameObject* parca = blok->gameObject().child(0);
    dogulacakZeminKalinligi = parca ? carpismaYuksekligi(*parca) : 0.0f;
    return blok->gameObject().position();
  }
  // No block qualifies: the position of the finish object's first child is used, or the origin
  // without one.
  dogulacakZeminKalinligi = 5;
  engine::GameObject* ilk = bitisnesnesi ? bitisnesnesi->child(0) : nullptr;
  return ilk ? ilk->position() : glm::vec3(0);
}

}  // namespace game
