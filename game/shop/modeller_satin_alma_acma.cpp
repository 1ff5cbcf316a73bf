// The shop's unlocking: the random draw for gold and unlocking by watched videos.
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/oyun_yonetimi.h"
#include "game/services/reklam_yonetimi.h"
#include "game/shop/kilit.h"
#include "game/shop/modeller_satin_alma_yonetimi.h"
#include "game/shop/sayfa.h"
#include "game/shop/sayfa_kaydirici.h"

namespace game {

namespace {

// The two values of tur: they tell the end of a video whether a knife or a skin was asked for.
constexpr std::string_view kBicakReklam = "BıçakReklam";
constexpr std::string_view kModelReklam = "ModelReklam";
// Seconds the unlock effect stays before it is destroyed.
constexpr float kEfektSuresi = 1.0f;

}  // namespace

std::vector<int> Modeller_Satin_Alma_Yonetimi::rastgeleAdaylar(
    const std::vector<engine::Ref<engine::GameObject>>& dugmeler) {
  std::vector<int> adaylar;
  for (const auto& d : dugmeler) {
    const Kilit* k = d ? d->getComponent<Kilit>() : nullptr;
    // Items that open by videos or by a level stay out of the draw. The lock state is valid even
    // for panels never opened, because awake has read it from the store.
    if (k && k->kilitli && !k->reklamlaAcilacak && !k->bolumleAcilacak) adaylar.push_back(k->dugmeId);
  }
  return adaylar;
}

void Modeller_Satin_Alma_Yonetimi::acilmaEfekti(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id) {
  Kilit* k = dugmeBul(dugmeler, id);
  engine::Resources* kaynaklar = resourcesOf(world());
  // The effect is decoration: if the button, the template or the resources are missing, the
  // unlocking goes on without it.
  if (!k || !itemAcilmaEfekti || !kaynaklar) return;
  engine::GameObject& d = k->gameObject();
  engine::GameObject& efekt =
      kaynaklar->instantiate(world(), *itemAcilmaEfekti.target, &d, d.position(), glm::quat(1, 0, 0, 0));
  world().destroy(efekt, kEfektSuresi);
}

void Modeller_Satin_Alma_Yonetimi::RastgeleBicakAc() {
  // The price is what the draw costs: a balance of exactly the price pays for it.
  if (!oyunYonetimi || oyunYonetimi->AltinMiktariNedir() < rastgeleFiyat) return;
  const std::vector<int> adaylar = rastgeleAdaylar(bicakDugmeleriListesi_);
  // Tested before the gold is taken, so a shop with nothing left to draw costs nothing.
  if (adaylar.empty()) return;
  bicakSecimSesi();
  if (bolumlerYonetimi) bolumlerYonetimi->AltinAzalt(rastgeleFiyat);
  // The draw is an index into the candidates, not an id: with candidates 4, 7 and 9, a draw of 1
  // gives id 7.
  const int id = adaylar[static_cast<size_t>(world().random().R(0, static_cast<int>(adaylar.size())))];
  // The choice is saved before the unlocking, because BicakDugmeKilitAc opens the button of
  // secilmisBicakID_; in the other order it would open the previously chosen one.
  secimiKaydet(kBicakAnahtari, id, secilmisBicakID_);
  acilmaEfekti(bicakDugmeleriListesi_, id);
  BicakDugmeKilitAc();
  SeciliBicakDugmesiniGoster();
  SeciliBicagiGoster();
  OyuncuBicaginiAyarla();
}

void Modeller_Satin_Alma_Yonetimi::RastgeleModelAc() {
  if (!oyunYonetimi || oyunYonetimi->AltinMiktariNedir() < rastgeleFiyat) return;
  const std::vector<int> adaylar = rastgeleAdaylar(modelDugmeleriListesi_);
  if (adaylar.empty()) return;
  kostumSecimSesi();
  if (bolumlerYonetimi) bolumlerYonetimi->AltinAzalt(rastgeleFiyat);
  const int id = adaylar[static_cast<size_t>(world().random().R(0, static_cast<int>(adaylar.size())))];
  // As with the knives, the id must be set before ModelDugmeKilitAc reads it.
  secimiKaydet(kModelAnahtari, id, secilmisModelID_);
  acilmaEfekti(modelDugmeleriListesi_, id);
  ModelDugmeKilitAc();
  SeciliModelDugmesiniGoster();
  SeciliModeliGoster();
  // A skin is a new chef object, so the knife has to be given to it afterwards; a drawn knife
  // needs no new chef.
  OyuncuOlustur();
  OyuncuBicaginiAyarla();
}

void Modeller_Satin_Alma_Yonetimi::dugmeKilitAc(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id) {
  Kilit* k = dugmeBul(dugmeler, id);
  if (!k) return;
  k->KilitAc();
  // Bring the page of the unlocked item into view: button, grid, page, pager.
  engine::GameObject* grid = k->gameObject().parent();
  engine::GameObject* sayfa = grid ? grid->parent() : nullptr;
  engine::GameObject* kaydirici = sayfa ? sayfa->parent() : nullptr;
  const Sayfa* s = sayfa ? sayfa->getComponent<Sayfa>() : nullptr;
  SayfaKaydirici* pager = kaydirici ? kaydirici->getComponent<SayfaKaydirici>() : nullptr;
  // The unlocking is already done here; a break in the chain of parents costs no more than the
  // turn of the page.
  if (s && pager) pager->SayfayiEkranaGetir(s->sayfaNo);
}

void Modeller_Satin_Alma_Yonetimi::BicakDugmeKilitAc() { dugmeKilitAc(bicakDugmeleriListesi_, secilmisBicakID_); }
void Modeller_Satin_Alma_Yonetimi::ModelDugmeKilitAc() { dugmeKilitAc(modelDugmeleriListesi_, secilmisModelID_); }

void Modeller_Satin_Alma_Yonetimi::ReklamliBicakSec(int id) {
  // The request is kept in fields, since the video ends later and VideoSonunaKadarIzlendi then
  // needs the kind, the button, the id and both counts.
  tur = kBicakReklam;
  dugme = nullptr;
  istenenId = id;
  if (Kilit* k = dugmeBul(bicakDugmeleriListesi_, id)) {
    dugme = &k->gameObject();
    reklamAdedi = k->reklamSayisi;
    izlenen = k->izlenenreklamsayisi;
  }
  // Enough videos watched makes the tap an ordinary choice. Otherwise a video is shown if one is
  // ready, and if none is, the tap just records the request.
  if (izlenen >= reklamAdedi) {
    bicakSecimSesi();
    BicakSec(istenenId);
  } else if (ReklamYonetimi::RewardedVideoHazir(world())) {
    ReklamIzle();
  }
}

void Modeller_Satin_Alma_Yonetimi::ReklamliSkinSec(int id) {
  tur = kModelReklam;
  dugme = nullptr;
  istenenId = id;
  if (Kilit* k = dugmeBul(modelDugmeleriListesi_, id)) {
    dugme = &k->gameObject();
    reklamAdedi = k->reklamSayisi;
    izlenen = k->izlenenreklamsayisi;
  }
  // The same three outcomes as for a knife: choose, show a video, or merely record the request.
  if (izlenen >= reklamAdedi) {
    kostumSecimSesi();
    SkinSec(istenenId);
  } else if (ReklamYonetimi::RewardedVideoHazir(world())) {
    ReklamIzle();
  }
}

// Hands over its own object, so that the result comes back to the receiver on it.
void Modeller_Satin_Alma_Yonetimi::ReklamIzle() { ReklamYonetimi::ShowRewardedVideo(gameObject()); }

void Modeller_Satin_Alma_Yonetimi::VideoSonunaKadarIzlendi() {
  if (bolumlerYonetimi) bolumlerYonetimi->IstegeBagliReklamIzledi();
  // Without a button the request has nothing to count for.
  Kilit* k = dugme ? dugme->getComponent<Kilit>() : nullptr;
  if (!k) return;
  ++izlenen;
  // Saves the new count and, once it suffices, already unlocks the button. The unlocking further
  // down repeats that without harm and adds the turn to the item's page.
  k->ReklamYazisiniGuncelle(izlenen);
  // With 3 needed, the step from 1 to 2 ends here after updating the counter; the step from 2 to 3
  // goes on and selects the item.
  if (izlenen != reklamAdedi) return;
  if (tur == kBicakReklam) {
    bicakSecimSesi();
    secimiKaydet(kBicakAnahtari, istenenId, secilmisBicakID_);
    BicakDugmeKilitAc();
    SeciliBicakDugmesiniGoster();
    SeciliBicagiGoster();
  } else {
    kostumSecimSesi();
    secimiKaydet(kModelAnahtari, istenenId, secilmisModelID_);
    ModelDugmeKilitAc();
    SeciliModelDugmesiniGoster();
    SeciliModeliGoster();
    OyuncuOlustur();
  }
  // Runs for both kinds: a knife goes to the present chef, while a skin has just replaced him and
  // the new one needs the chosen knife.
  OyuncuBicaginiAyarla();
}

}  // namespace game
