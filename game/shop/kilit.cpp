/*
 * Keeps one shop button's lock in step with the store and with its pictures. onEnable builds the
 * keys, reads or seeds the lock state, paints the item and then tests the video count or the
 * level; both roads to unlocking end in KilitAc, which saves the open state. A new video count
 * comes in through ReklamYazisiniGuncelle, which saves it and unlocks when it suffices. update
 * merely shows whether a video is ready.
 */
#include "game/shop/kilit.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/game_services.h"
#include "game/control/oyun_yonetimi.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/metinler.h"

namespace game {

namespace {

constexpr glm::vec4 kSadeGorunum{1.0f};

engine::ui::Image* resmi(const engine::Ref<engine::GameObject>& nesne) {
  return nesne ? nesne->getComponent<engine::ui::Image>() : nullptr;
}

void goster(const engine::Ref<engine::GameObject>& nesne, bool durum) {
  if (nesne) nesne->setActive(durum);
}

}  // namespace

void Kilit::kaydet(engine::TypeRegistry& types) {
  types.add<Kilit>("Kilit")
      .field("dugmeId", &Kilit::dugmeId)
      .field("kilitli", &Kilit::kilitli)
      .field("orjinalGrafik", &Kilit::orjinalGrafik)
      .field("seciliGrafik", &Kilit::seciliGrafik)
      .field("reklamlaAcilacak", &Kilit::reklamlaAcilacak)
      .field("reklamSayisi", &Kilit::reklamSayisi)
      .field("yukleniyor", &Kilit::yukleniyor)
      .field("reklamPanosu", &Kilit::reklamPanosu)
      .field("reklamYazisi", &Kilit::reklamYazisi)
      .field("reklamMaske", &Kilit::reklamMaske)
      .field("bolumleAcilacak", &Kilit::bolumleAcilacak)
      .field("acilacakBolumNo", &Kilit::acilacakBolumNo)
      .field("bolumYazisi", &Kilit::bolumYazisi)
      .field("grafik", &Kilit::grafik)
      .method<&Kilit::KilitAc>("KilitAc");
}

void Kilit::anahtarlariAyarla() {
  // The object's name is the save key: a button named "A" uses "A" and "AReklam", so renaming it
  // in the scene loses its saved state.
  isim = gameObject().name();
  reklamisim = isim + "Reklam";
}

void Kilit::KayitliDurumuOku() {
  anahtarlariAyarla();
  const engine::Store* s = storeOf(world());
  if (!s) return;
  if (s->hasKey(isim)) kilitli = s->getInt(isim) == 1;
  // The current count is the fallback, so a missing key leaves the field as it was.
  if (reklamlaAcilacak) izlenenreklamsayisi = s->getInt(reklamisim, izlenenreklamsayisi);
}

void Kilit::onEnable() {
  if (!oyunYonetimi) oyunYonetimi = world().findObjectOfType<OyunYonetimi>();
  anahtarlariAyarla();
  engine::ui::Image* resim = resmi(orjinalGrafik);
  mataryel.reset();
  // Read before the colour is changed below. While the item stays locked the same colour is put
  // back, so the next enable finds it again.
  if (resim) mataryel = resim->color;

  engine::Store* s = storeOf(world());
  if (s && s->hasKey(isim)) {
    // A saved state wins over the scene's value; the scene's value is saved when there is none.
    kilitli = s->getInt(isim) == 1;
  } else if (s) {
    s->setInt(isim, kilitli ? 1 : 0);
  }
  if (!kilitli) mataryel.reset();
  if (resim) resim->color = mataryel.value_or(kSadeGorunum);

  if (reklamlaAcilacak) {
    if (s) izlenenreklamsayisi = s->getInt(reklamisim, 0);
    ReklamYazisiniGuncelle(izlenenreklamsayisi);
    // Videos take precedence: with both flags set, the level test below is not reached.
    return;
  }
  if (bolumleAcilacak && acilacakBolumNo > 0) {
    const int bolum = oyunYonetimi ? oyunYonetimi->BolumNoNedir() : 1;
    // Share of the needed levels passed. With acilacakBolumNo 5, level 3 gives 2/5 and a mask of
    // 0.6; level 6 gives exactly 1, an empty mask but still locked; level 7 gives 1.2 and unlocks.
    // The check for a positive number above keeps the division defined.
    const float x = static_cast<float>(bolum - 1) / static_cast<float>(acilacakBolumNo);
    if (auto* maske = resmi(grafik)) maske->fillAmount = std::clamp(1.0f - x, 0.0f, 1.0f);
    if (bolumYazisi) bolumYazisi->setText(metin(world(), "magazaBolum", acilacakBolumNo));
    // Reaching the level is not enough: the item is offered when its level is finished and opens
    // from the level after.
    if (x > 1.0f) {
      if (bolumYazisi && bolumYazisi->gameObject().parent()) bolumYazisi->gameObject().parent()->setActive(false);
      if (kilitli) KilitAc();
    }
  }
}

void Kilit::update() {
  if (!kilitli || !reklamlaAcilacak || !yukleniyor) return;
  const bool hazir = ReklamYonetimi::RewardedVideoHazir(world());
  // Equal values mean the mark is wrong, as it should show exactly when no video is ready;
  // setActive is thus called on a change, not each frame.
  if (yukleniyor->activeSelf() == hazir) yukleniyor->setActive(!hazir);
}

void Kilit::KilitAc() {
  // This can be called before the button was ever enabled, when the key would still be empty.
  if (isim.empty()) anahtarlariAyarla();
  if (engine::Store* s = storeOf(world())) s->setInt(isim, 0);
  mataryel.reset();
  if (auto* resim = resmi(orjinalGrafik)) resim->color = kSadeGorunum;
  kilitli = false;
}

void Kilit::ReklamYazisiniGuncelle(int deger) {
  if (isim.empty()) anahtarlariAyarla();
  // At least 1, so that the division below is defined. With 3 videos needed and 1 watched the mask
  // stands at about 0.67.
  const int gereken = std::max(reklamSayisi, 1);
  if (reklamMaske) {
    reklamMaske->fillAmount = std::clamp(1.0f - static_cast<float>(deger) / static_cast<float>(gereken), 0.0f, 1.0f);
  }
  if (engine::Store* s = storeOf(world())) s->setInt(reklamisim, deger);
  izlenenreklamsayisi = deger;
  if (reklamYazisi) reklamYazisi->setText(metin(world(), "magazaIzle", deger, reklamSayisi));
  if (deger >= gereken) {
    goster(reklamPanosu, false);
    goster(yukleniyor, false);
    // onEnable also comes here with the stored count, so a count already complete opens a button
    // still marked locked.
    if (kilitli) KilitAc();
  }
}

void Kilit::SecilmisOlarakGoster(bool durum) { goster(seciliGrafik, durum); }

}  // namespace game
