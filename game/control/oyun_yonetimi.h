#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Store;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIYonetimi;

// The progress store: level number, gold and the two counters that pace full-screen adverts, kept
// in the persistent store. One instance lives for the whole run; later copies remove themselves.
class OyunYonetimi : public engine::Component {
 public:
  // Configuration (false or 0 when the scene does not set them).
  int sonBolumNo = 0;
  bool playerPrefsleriTemizle = false;
  bool baslangictaParaVer = false;
  bool testBolumu = false;
  int bolumNumarasi = 0;
  bool videoBolumler = false;

  // State.
  int bolumNo = 0;
  const std::string bolumTutucu = "BölümNo";
  const std::string altinTutucu = "Altın";
  const std::string reklamTutucu = "ReklamSıklık";
  const std::string reklamIzlemeTutucu = "IzlenenReklam";
  int tamEkranSayac = 0;

  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  void awake() override;

  void Olustur();
  int BolumNoNedir();
  void BolumTamamlandi(bool durum);
  int AltinMiktariNedir() const;
  void PuanEkle(int deger);
  void AltinKaydet(int deger);
  void IstegeBagliReklamIzledi();
  void IstegeBagliReklamIzlemeSayaciniSifirla();
  int IstegeBagliKacReklamIzledi() const;
  int ReklamIzlemeyiRedHakkiNedir() const;
  void ReklamIzlemeyiRedHakkiniAzalt();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Store& store() const;
  void ilkDeger(const std::string& anahtar, int deger);
  // False, with a warning once, while the stored gold is a value that cannot be read as gold.
  bool altinYazilabilir();

  engine::Ref<UIYonetimi> uiYonetim;
  bool altinUyarildi = false;
};

}  // namespace game
