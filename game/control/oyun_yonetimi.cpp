#include "game/control/oyun_yonetimi.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <variant>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void OyunYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<OyunYonetimi>("OyunYonetimi")
      .field("sonBolumNo", &OyunYonetimi::sonBolumNo)
      .field("playerPrefsleriTemizle", &OyunYonetimi::playerPrefsleriTemizle)
      .field("baslangictaParaVer", &OyunYonetimi::baslangictaParaVer)
      .field("testBolumu", &OyunYonetimi::testBolumu)
      .field("bolumNumarasi", &OyunYonetimi::bolumNumarasi)
      .field("videoBolumler", &OyunYonetimi::videoBolumler)
      .method<&OyunYonetimi::IstegeBagliReklamIzledi>("IstegeBagliReklamIzledi")
      .method<&OyunYonetimi::IstegeBagliReklamIzlemeSayaciniSifirla>("IstegeBagliReklamIzlemeSayaciniSifirla")
      .method<&OyunYonetimi::ReklamIzlemeyiRedHakkiniAzalt>("ReklamIzlemeyiRedHakkiniAzalt");
}

engine::Store& OyunYonetimi::store() const {
  engine::Store* s = storeOf(world());
  if (!s) throw std::logic_error("the progress store needs the persistent store");
  return *s;
}

void OyunYonetimi::awake() {
  // Erasing comes before the single-instance test: a duplicate with the switch set erases too.
  if (playerPrefsleriTemizle) store().deleteAll();
  if (ilkOrnekOl(*this, gameobject)) Olustur();
}

void OyunYonetimi::ilkDeger(const std::string& anahtar, int deger) {
  if (!store().hasKey(anahtar)) store().setInt(anahtar, deger);
}

void OyunYonetimi::Olustur() {
  // A stored level that is no positive whole number (a text, 0, -5) names no level file: it is
  // taken as absent, and play starts from the first level.
  if (store().hasKey(bolumTutucu)) {
    const auto kayitli = store().get(bolumTutucu);
    const int* sayi = kayitli ? std::get_if<int>(&*kayitli) : nullptr;
    if (!sayi || *sayi < 1) {
      spdlog::warn("the stored {} is not a level number: play starts from level 1", bolumTutucu);
      store().setInt(bolumTutucu, 1);
    }
  }
  ilkDeger(bolumTutucu, 1);
  ilkDeger(altinTutucu, baslangictaParaVer ? 1000000 : 0);
  ilkDeger(reklamTutucu, 5);
  ilkDeger(reklamIzlemeTutucu, 0);
  bolumNo = store().getInt(bolumTutucu);
  tamEkranSayac = 0;
}

int OyunYonetimi::BolumNoNedir() {
  if (testBolumu) return bolumNumarasi;
  // Past the last level as well as at it: a store written by a build with more levels wraps too.
  if (sonBolumNo > 0 && bolumNo >= sonBolumNo) {
    bolumNo = 1;  // in memory only: the stored number still says where the player got to
    return 1;
  }
  return bolumNo;
}

void OyunYonetimi::BolumTamamlandi(bool durum) {
  if (durum) return;
  ++bolumNo;
  store().setInt(bolumTutucu, bolumNo);
}

int OyunYonetimi::AltinMiktariNedir() const { return store().getInt(altinTutucu); }

bool OyunYonetimi::altinYazilabilir() {
  const auto kayitli = store().get(altinTutucu);
  if (!kayitli || std::holds_alternative<int>(*kayitli)) return true;
  // A balance that cannot be read is kept rather than overwritten from a count that started at 0.
  if (!altinUyarildi) {
    altinUyarildi = true;
    spdlog::warn("the stored {} is not a whole number: it is kept as it is and no gold is added to it", altinTutucu);
  }
  return false;
}

void OyunYonetimi::PuanEkle(int deger) {
  if (!altinYazilabilir()) return;
  const int toplam = store().getInt(altinTutucu) + deger;
  store().setInt(altinTutucu, toplam);
  if (!uiYonetim) uiYonetim = world().findObjectOfType<UIYonetimi>();
  if (uiYonetim) uiYonetim->PuanYazisiniGuncelle(toplam);
}

void OyunYonetimi::AltinKaydet(int deger) {
  if (altinYazilabilir()) store().setInt(altinTutucu, deger);
}

void OyunYonetimi::IstegeBagliReklamIzledi() {
  store().setInt(reklamIzlemeTutucu, store().getInt(reklamIzlemeTutucu) + 1);
}

void OyunYonetimi::IstegeBagliReklamIzlemeSayaciniSifirla() { store().setInt(reklamIzlemeTutucu, 0); }

int OyunYonetimi::IstegeBagliKacReklamIzledi() const { return store().getInt(reklamIzlemeTutucu); }

int OyunYonetimi::ReklamIzlemeyiRedHakkiNedir() const { return store().getInt(reklamTutucu); }

void OyunYonetimi::ReklamIzlemeyiRedHakkiniAzalt() {
  const int simdiki = store().getInt(reklamTutucu);
  if (simdiki > 0) store().setInt(reklamTutucu, simdiki - 1);
}

}  // namespace game
