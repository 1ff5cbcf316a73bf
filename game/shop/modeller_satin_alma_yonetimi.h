#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;
class Kilit;
class Oyuncu;
class OyunYonetimi;
class SesYonetimi;

// The shop: the chosen skin and knife, kept in the store; the chef made from the chosen skin with
// the chosen knife at every scene start; their display models in front of the shop camera; the
// marks on the grids; the items that a level unlocks; and unlocking by a random draw for gold or by
// watched videos.
class Modeller_Satin_Alma_Yonetimi : public engine::Component, public VideoAlici {
 public:
  Modeller_Satin_Alma_Yonetimi() : VideoAlici(Sira::Modeller_Satin_Alma_Yonetimi) {}

  static constexpr std::string_view kBicakAnahtari = "SecilmişBıcak";
  static constexpr std::string_view kModelAnahtari = "SecilmişModel";

  // Scene data.
  engine::TemplateRef itemAcilmaEfekti;
  std::vector<engine::TemplateRef> oyuncuPrefablari;
  std::vector<engine::TemplateRef> bicakPrefablari;
  engine::Ref<engine::GameObject> modeller;                     // the skin display models are its children
  std::vector<engine::Ref<engine::GameObject>> modelDugmeleri;  // skin grids, one per page
  engine::Ref<engine::GameObject> bicaklar;
  std::vector<engine::Ref<engine::GameObject>> bicakDugmeleri;
  int rastgeleFiyat = 5000;

  void awake() override;

  // Shows (true) or hides the chosen skin and knife in front of the shop camera.
  void BicakVeyaModelPaneliAcKapaIslemi(bool durum);

  // Choosing by a grid button: nothing happens while the button is locked.
  void BicakSec(int id);
  void SkinSec(int id);
  // Choosing an item a level has given, whatever its button says.
  void BicakKullan(int id);
  void SkinKullan(int id);

  // The knife or skin that finishing the level just played unlocks, or 0.
  int BolumBitinceAcilanBicakKontrol();
  int BolumBitinceAcilanModelKontrol();
  // The picture that shows such an item on the item panel; empty when no button has that id.
  std::string BolumBitinceAcilanBicakSprite(int id);
  std::string BolumBitinceAcilanModelSprite(int id);

  // Unlocking.
  void RastgeleBicakAc();
  void RastgeleModelAc();
  void ReklamliBicakSec(int id);
  void ReklamliSkinSec(int id);
  void ReklamIzle();
  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override {}

  int secilmisBicakID() const { return secilmisBicakID_; }
  int secilmisModelID() const { return secilmisModelID_; }
  Oyuncu* oyuncu() const { return oyuncu_.get(); }
  const std::vector<engine::Ref<engine::GameObject>>& modelDugmeleriListesi() const { return modelDugmeleriListesi_; }
  const std::vector<engine::Ref<engine::GameObject>>& bicakDugmeleriListesi() const { return bicakDugmeleriListesi_; }

  static void kaydet(engine::TypeRegistry& types);

 private:
  void dugmeleriBagla();
  void OyuncuOlustur();
  void OyuncuBicaginiAyarla();
  void SeciliModelDugmesiniGoster();
  void SeciliBicakDugmesiniGoster();
  void SeciliModeliGoster();
  void ModeliGizle();
  void SeciliBicagiGoster();
  void BicagiGizle();
  void BicakDugmeKilitAc();
  void ModelDugmeKilitAc();

  // Shared by both kinds.
  static Kilit* dugmeBul(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id);
  static void isaretle(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id);
  void secimiKaydet(std::string_view anahtar, int id, int& secilmis);
  void dugmeKilitAc(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id);
  int bolumleAcilan(const std::vector<engine::Ref<engine::GameObject>>& dugmeler);
  static std::string resmi(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id);
  // Locked items of the random kind, in button order.
  static std::vector<int> rastgeleAdaylar(const std::vector<engine::Ref<engine::GameObject>>& dugmeler);
  void acilmaEfekti(const std::vector<engine::Ref<engine::GameObject>>& dugmeler, int id);
  void bicakSecimSesi();
  void kostumSecimSesi();

  engine::Ref<OyunYonetimi> oyunYonetimi;
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::Ref<SesYonetimi> sesyonetimi;

  std::vector<engine::Ref<engine::GameObject>> modellerListesi_, modelDugmeleriListesi_;
  std::vector<engine::Ref<engine::GameObject>> bicaklarListesi_, bicakDugmeleriListesi_;
  int secilmisBicakID_ = 1;
  int secilmisModelID_ = 1;

  // The video request under way: one at a time, a new one replaces it.
  engine::Ref<engine::GameObject> dugme;
  int reklamAdedi = 0, izlenen = 0, istenenId = 0;
  std::string tur;

  engine::Ref<engine::GameObject> ebeveyn;
  engine::Ref<Oyuncu> oyuncu_;
};

}  // namespace game
