/*
 * Links the shop's buttons, display models and saved choices to the chef in the level. awake
 * gathers buttons and models into lists, loads the chosen ids, binds the taps and makes the chef.
 * A tap on an unlocked item saves its id, moves the mark, shows the model and then changes the
 * chef: a skin replaces his object, a knife just sets his prefab. Buttons, display models and
 * templates are matched by id, not by their place in a list.
 */
#include "game/shop/modeller_satin_alma_yonetimi.h"

#include <typeindex>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/game_services.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/oyun_yonetimi.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"
#include "game/services/ses_yonetimi.h"
#include "game/shop/bicak_model.h"
#include "game/shop/kilit.h"
#include "game/shop/model.h"

namespace game {

namespace {

// The identifier a template's root gives its component of type T in field `alan`, or the
// class's own default when the template leaves it unset.
template <class T>
int sablonKimligi(const engine::TemplateRef& sablon, std::string_view alan, int varsayilan) {
  // Reads the template's stored data, so nothing has to be instantiated to learn its id. An empty
  // template or a root without a T gives 0.
  if (!sablon) return 0;
  for (const auto& bilesen : sablon.target->root().components) {
    if (!bilesen.type || bilesen.type->type != std::type_index(typeid(T))) continue;
    for (const auto& [bilgi, deger] : bilesen.fields) {
      if (bilgi->name == alan && deger.is_number_integer()) return deger.template get<int>();
    }
    // The first T decides. With the field unset or not an integer, a template passed a default of
    // 1 counts as id 1.
    return varsayilan;
  }
  return 0;
}

void cocuklari(const engine::Ref<engine::GameObject>& ebeveyn, std::vector<engine::Ref<engine::GameObject>>& out) {
  if (!ebeveyn) return;
  // Appends without clearing, so the buttons of several grids end up in one list.
  for (engine::GameObject* c : ebeveyn->children()) out.emplace_back(c);
}

Kilit* kilidi(const engine::Ref<engine::GameObject>& dugme) { return dugme ? dugme->getComponent<Kilit>() : nullptr; }

}  // namespace

void Modeller_Satin_Alma_Yonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<Modeller_Satin_Alma_Yonetimi>("Modeller_Satin_Alma_Yonetimi")
      .field("itemAcilmaEfekti", &Modeller_Satin_Alma_Yonetimi::itemAcilmaEfekti)
      .field("oyuncuPrefablari", &Modeller_Satin_Alma_Yonetimi::oyuncuPrefablari)
      .field("bicakPrefablari", &Modeller_Satin_Alma_Yonetimi::bicakPrefablari)
      .field("modeller", &Modeller_Satin_Alma_Yonetimi::modeller)
      .field("modelDugmeleri", &Modeller_Satin_Alma_Yonetimi::modelDugmeleri)
      .field("bicaklar", &Modeller_Satin_Alma_Yonetimi::bicaklar)
      .field("bicakDugmeleri", &Modeller_Satin_Alma_Yonetimi::bicakDugmeleri)
      .field("rastgeleFiyat", &Modeller_Satin_Alma_Yonetimi::rastgeleFiyat)
      .method<&Modeller_Satin_Alma_Yonetimi::RastgeleBicakAc>("RastgeleBicakAc")
      .method<&Modeller_Satin_Alma_Yonetimi::RastgeleModelAc>("RastgeleModelAc")
      .method<&Modeller_Satin_Alma_Yonetimi::ReklamIzle>("ReklamIzle")
      .method<&Modeller_Satin_Alma_Yonetimi::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&Modeller_Satin_Alma_Yonetimi::VideoIzlenmedi>("VideoIzlenmedi");
}

// The chef is made here, before the level controller starts, so that the level begins with the
// chosen skin and knife.
void Modeller_Satin_Alma_Yonetimi::awake() {
  engine::World& w = world();
  // The shared object is asked first; the search of the scene is the fallback.
  if (OyunYonetimi::gameobject) oyunYonetimi = OyunYonetimi::gameobject->getComponent<OyunYonetimi>();
  if (!oyunYonetimi) oyunYonetimi = w.findObjectOfType<OyunYonetimi>();
  bolumlerYonetimi = w.findObjectOfType<BolumlerYonetimi>();
  sesyonetimi = SesYonetimi::bul(w);

  if (engine::Store* s = storeOf(w)) {
    // Knife and skin take the same path: a missing key is first saved as id 1, then read back.
    // Without a store both ids keep their initial values.
    for (auto [anahtar, secilmis] :
         {std::pair{kBicakAnahtari, &secilmisBicakID_}, {kModelAnahtari, &secilmisModelID_}}) {
      if (!s->hasKey(anahtar)) s->setInt(anahtar, 1);
      *secilmis = s->getInt(anahtar, 1);
    }
  }

  cocuklari(modeller, modellerListesi_);
  cocuklari(bicaklar, bicaklarListesi_);
  for (const auto& grid : modelDugmeleri) cocuklari(grid, modelDugmeleriListesi_);
  for (const auto& grid : bicakDugmeleri) cocuklari(grid, bicakDugmeleriListesi_);
  for (const auto* liste : {&modelDugmeleriListesi_, &bicakDugmeleriListesi_}) {
    for (const auto& d : *liste) {
      // Buttons in closed panels have not run onEnable, so their lock would still be the scene's
      // default. The random draw, the tap handlers and the level check rely on the value read
      // here.
      if (Kilit* k = kilidi(d)) k->KayitliDurumuOku();
    }
  }
  // Needs the filled lists: it pairs each button with a display model.
  dugmeleriBagla();

  // The display models stay hidden until the shop panel opens.
  ModeliGizle();
  BicagiGizle();
  SeciliModelDugmesiniGoster();
  SeciliBicakDugmesiniGoster();
  // The chef comes before the knife, because OyuncuBicaginiAyarla does nothing while there is no
  // chef.
  OyuncuOlustur();
  OyuncuBicaginiAyarla();
}

void Modeller_Satin_Alma_Yonetimi::dugmeleriBagla() {
  // The listeners hold a Ref and test it at each tap, so a tap does nothing once the Ref is empty.
  const engine::Ref<Modeller_Satin_Alma_Yonetimi> ben{this};
  for (const auto& d : modelDugmeleriListesi_) {
    Kilit* k = kilidi(d);
    auto* b = d ? d->getComponent<engine::ui::Button>() : nullptr;
    if (!k || !b) continue;
    bool modelVar = false;
    for (const auto& m : modellerListesi_) {
      if (auto* model = m ? m->getComponent<Model>() : nullptr; model && model->modelID == k->dugmeId) modelVar = true;
    }
    // A button without a display model of its id gets no listener: a button with id 5 stays dead
    // if no model carries 5.
    if (!modelVar) continue;
    // Copied, so that the listener needs neither the lock nor the button later.
    const int id = k->dugmeId;
    // The route is fixed here, once. A button opened by videos keeps the video route even after
    // unlocking; ReklamliSkinSec then sees that enough were watched and selects the skin.
    if (k->reklamlaAcilacak) {
      b->addListener([ben, id] {
        if (ben) ben->ReklamliSkinSec(id);
      });
    } else {
      b->addListener([ben, id] {
        if (ben) ben->SkinSec(id);
      });
    }
  }
  for (const auto& d : bicakDugmeleriListesi_) {
    Kilit* k = kilidi(d);
    auto* b = d ? d->getComponent<engine::ui::Button>() : nullptr;
    if (!k || !b) continue;
    // The same pairing for knives, against bicakModelID.
    bool modelVar = false;
    for (const auto& m : bicaklarListesi_) {
      if (auto* model = m ? m->getComponent<BicakModel>() : nullptr; model && model->bicakModelID == k->dugmeId)
        modelVar = true;
    }
    if (!modelVar) continue;
    const int id = k->dugmeId;
    if (k->reklamlaAcilacak) {
      b->addListener([ben, id] {
        if (ben) ben->ReklamliBicakSec(id);
      });
    } else {
      b->addListener([ben, id] {
        if (ben) ben->BicakSec(id);
      });
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The chef and his knife

void Modeller_Satin_Alma_Yonetimi::OyuncuOlustur() {
  engine::World& w = world();
  // Searched in the world rather than taken from oyuncu_, which also finds a chef that this class
  // did not make. The search comes before the new chef exists and so cannot return him.
  Oyuncu* ornekOyuncu = w.findObjectOfType<Oyuncu>();
  // The new chef becomes a sibling of eklenecekler, or has no parent when that is missing.
  ebeveyn = bolumlerYonetimi && bolumlerYonetimi->eklenecekler ? bolumlerYonetimi->eklenecekler->parent() : nullptr;
  if (ornekOyuncu) w.destroy(ornekOyuncu->gameObject());
  // Cleared first: if no template matches, the knife step finds null instead of the destroyed
  // chef.
  oyuncu_ = nullptr;

  engine::Resources* kaynaklar = resourcesOf(w);
  for (const auto& sablon : oyuncuPrefablari) {
    // The first template with the chosen id wins. For choice 3, one whose oyuncuID is 3 matches,
    // while one that leaves the field unset counts as 1.
    if (!kaynaklar || sablonKimligi<Oyuncu>(sablon, "oyuncuID", 1) != secilmisModelID_) continue;
    const glm::vec3 yer = bolumlerYonetimi ? bolumlerYonetimi->oyuncuIlkPoz : glm::vec3(0);
    // oyuncuIlkPoz is local to the parent, but instantiate is given a world position, so it is
    // converted here; the local position is set once more below to hold the exact value.
    const glm::vec3 dunyada = ebeveyn ? ebeveyn->transformPoint(yer) : yer;
    engine::GameObject& sef = kaynaklar->instantiate(w, *sablon.target, ebeveyn.get(), dunyada, glm::quat(1, 0, 0, 0));
    sef.setName(std::string(kSefAdi));
    sef.setLocalPosition(yer);
    oyuncu_ = sef.getComponent<Oyuncu>();
    if (oyuncu_) oyuncu_->OyuncuIlkAyarlar();
    break;
  }
  // Told even when no template matched, since the old chef is gone in either case.
  if (bolumlerYonetimi) bolumlerYonetimi->OyuncuDegisti();
}

void Modeller_Satin_Alma_Yonetimi::OyuncuBicaginiAyarla() {
  if (!oyuncu_) return;
  for (const auto& sablon : bicakPrefablari) {
    if (sablonKimligi<Bicak>(sablon, "bicakID", 1) == secilmisBicakID_) {
      // Sets the template alone and leaves the chef in place. If no template has the chosen id,
      // his prefab stays as it was.
      oyuncu_->bicakPrefab = sablon;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Marks and display models

void Modeller_Satin_Alma_Yonetimi::isaretle(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id) {
  for (const auto& d : dugmeler) {
    // Visits the whole list, so the old mark goes out in the same pass that lights the new one.
    if (Kilit* k = kilidi(d)) k->SecilmisOlarakGoster(k->dugmeId == id);
  }
}

void Modeller_Satin_Alma_Yonetimi::SeciliModelDugmesiniGoster() { isaretle(modelDugmeleriListesi_, secilmisModelID_); }
void Modeller_Satin_Alma_Yonetimi::SeciliBicakDugmesiniGoster() { isaretle(bicakDugmeleriListesi_, secilmisBicakID_); }

void Modeller_Satin_Alma_Yonetimi::SeciliModeliGoster() {
  for (const auto& m : modellerListesi_) {
    // Switches by comparison, so the model shown before is hidden here too. A child without a
    // Model is left as it is.
    if (auto* model = m ? m->getComponent<Model>() : nullptr) m->setActive(model->modelID == secilmisModelID_);
  }
}

void Modeller_Satin_Alma_Yonetimi::ModeliGizle() {
  for (const auto& m : modellerListesi_) {
    // Unlike showing, hiding needs no Model on the child.
    if (m) m->setActive(false);
  }
}

void Modeller_Satin_Alma_Yonetimi::SeciliBicagiGoster() {
  for (const auto& m : bicaklarListesi_) {
    if (auto* model = m ? m->getComponent<BicakModel>() : nullptr)
      m->setActive(model->bicakModelID == secilmisBicakID_);
  }
}

void Modeller_Satin_Alma_Yonetimi::BicagiGizle() {
  for (const auto& m : bicaklarListesi_) {
    if (m) m->setActive(false);
  }
}

void Modeller_Satin_Alma_Yonetimi::BicakVeyaModelPaneliAcKapaIslemi(bool durum) {
  // Knife and skin models are switched together, whichever panel is opening or closing.
  if (durum) {
    SeciliModeliGoster();
    SeciliBicagiGoster();
  } else {
    ModeliGizle();
    BicagiGizle();
  }
}

// ---------------------------------------------------------------------------------------------
// Choices

Kilit* Modeller_Satin_Alma_Yonetimi::dugmeBul(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id) {
  for (const auto& d : dugmeler) {
    // The first button with the id wins, so a duplicate further on is never returned. Callers must
    // expect null for an unknown id.
    if (Kilit* k = kilidi(d); k && k->dugmeId == id) return k;
  }
  return nullptr;
}

void Modeller_Satin_Alma_Yonetimi::secimiKaydet(std::string_view anahtar, int id, int& secilmis) {
  // Store and field change together, and the marks, models and chef read the field, so this has to
  // run before them. Without a store the choice lasts as long as this object.
  if (engine::Store* s = storeOf(world())) s->setInt(anahtar, id);
  secilmis = id;
}

void Modeller_Satin_Alma_Yonetimi::bicakSecimSesi() {
  if (sesyonetimi) sesyonetimi->BicakSecimSesCal(1);
}

void Modeller_Satin_Alma_Yonetimi::kostumSecimSesi() {
  if (sesyonetimi) sesyonetimi->KostumSecimSesCal(1);
}

void Modeller_Satin_Alma_Yonetimi::BicakSec(int id) {
  Kilit* k = dugmeBul(bicakDugmeleriListesi_, id);
  dugme = k ? &k->gameObject() : nullptr;
  // A locked button stops the choice after dugme has been set. An id without a button is not
  // treated as locked and goes through.
  if (k && k->kilitli) return;
  BicakKullan(id);
}

void Modeller_Satin_Alma_Yonetimi::SkinSec(int id) {
  Kilit* k = dugmeBul(modelDugmeleriListesi_, id);
  dugme = k ? &k->gameObject() : nullptr;
  // The same rule as for knives: just a button that exists and is locked refuses.
  if (k && k->kilitli) return;
  SkinKullan(id);
}

void Modeller_Satin_Alma_Yonetimi::BicakKullan(int id) {
  bicakSecimSesi();
  // The steps after this read secilmisBicakID_ rather than the argument.
  secimiKaydet(kBicakAnahtari, id, secilmisBicakID_);
  SeciliBicakDugmesiniGoster();
  SeciliBicagiGoster();
  OyuncuBicaginiAyarla();
}

void Modeller_Satin_Alma_Yonetimi::SkinKullan(int id) {
  kostumSecimSesi();
  secimiKaydet(kModelAnahtari, id, secilmisModelID_);
  SeciliModelDugmesiniGoster();
  SeciliModeliGoster();
  // Destroys the present chef and makes another; references to the old one must not be used after
  // this. The knife is set on the new one next.
  OyuncuOlustur();
  OyuncuBicaginiAyarla();
}

// ---------------------------------------------------------------------------------------------
// What a finished level unlocks

int Modeller_Satin_Alma_Yonetimi::bolumleAcilan(const std::vector<engine::Ref<engine::GameObject>>& dugmeler) {
  // 0 tells the caller that nothing is offered.
  if (!oyunYonetimi) return 0;
  // The level number has moved on already: the level just finished is one less.
  const int bitirilen = oyunYonetimi->BolumNoNedir() - 1;
  for (const auto& d : dugmeler) {
    Kilit* k = kilidi(d);
    // An item that also needs videos is left out, in line with Kilit, which lets videos take
    // precedence over the level.
    if (!k || !k->kilitli || !k->bolumleAcilacak || k->reklamlaAcilacak) continue;
    // Equality, so an item is offered after one level and not again later. With acilacakBolumNo 5
    // it is offered when the level number has become 6, while Kilit opens it by itself from 7.
    if (bitirilen == k->acilacakBolumNo) return k->dugmeId;
  }
  return 0;
}

int Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanBicakKontrol() { return bolumleAcilan(bicakDugmeleriListesi_); }
int Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanModelKontrol() { return bolumleAcilan(modelDugmeleriListesi_); }

std::string Modeller_Satin_Alma_Yonetimi::resmi(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id) {
  const Kilit* k = dugmeBul(dugmeler, id);
  // A missing button, picture object or image component gives an empty name instead of a failure,
  // which covers the id 0 of a level that unlocks nothing when no button has that id.
  const auto* resim = k && k->orjinalGrafik ? k->orjinalGrafik->getComponent<engine::ui::Image>() : nullptr;
  return resim ? resim->picture : std::string();
}

std::string Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanBicakSprite(int id) {
  return resmi(bicakDugmeleriListesi_, id);
}
std::string Modeller_Satin_Alma_Yonetimi::BolumBitinceAcilanModelSprite(int id) {
  return resmi(modelDugmeleriListesi_, id);
}

}  // namespace game
