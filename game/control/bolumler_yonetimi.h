#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "game/common/bolum_turleri.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_yonetimi.h"
#include "game/levels/level_records.h"

namespace engine {
class FieldContext;
class TypeRegistry;
}  // namespace engine

namespace game {

class BossCanavar;
class BulutHareket;
class EkranaDokunma;
class KameraTakip;
class Oyuncu;
class OyunYonetimi;
class ReklamYonetimi;
class SesYonetimi;
class TitresimYonetimi;
class UIYonetimi;
class Zombi;

// A level that cannot start: its file is missing or broken, or it names what the scene lacks.
class BolumYuklemeHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The level controller, hub of the game scene. When the scene starts it reads the level number,
// decides the level's type, loads the level's file, places its objects, draws the sky, frames the
// camera and asks for the banner.
class BolumlerYonetimi : public engine::Component {
 public:
  using Renkler = ZeminRenkleri;

  bool oyunBitti = false;
  BolumTurleri bolumturu = BolumTurleri::Normal;

  // Configuration, set by the scene.
  std::vector<std::string> androidLevelIdler;  // attribution event per level number; entry 0 unused
  std::vector<engine::Ref<engine::GameObject>> normalBolumGokyuzleri, bossBolumGokyuzleri;
  std::vector<Renkler> normalBolumZemiRenkleri, bossBolumZemiRenkleri;
  glm::vec3 canavarKameraPoz{0}, canavaKameraAci{0}, oyuncuKameraPoz{0}, oyuncuKameraAci{0};
  glm::vec3 canavaIsik{0}, oyuncuIsik{0};
  // How far the camera pulls back near the finish and while a zombie chases; a scene with a
  // closer camera pulls back less.
  glm::vec3 bitisKameraGeri{10, 0, 40};
  glm::vec3 zombiKameraGeri{10, 0, 10};
  engine::Ref<engine::GameObject> isik;
  engine::Ref<BulutHareket> bulutHareket;
  engine::Ref<engine::GameObject> eklenecekler;
  engine::Ref<KameraTakip> kamera;
  engine::TemplateRef konfetiPrefab, ekstraPuanPrefab, satinAlmaKamerasiEkstraPuanPrefab, zombiEmojiPrefab,
      normalEmojiPrefab, kanPrefab, saplanmaPrefab, bonusPrefab;
  engine::Ref<engine::GameObject> sandik;
  // Where a score pop-up appears from the thing that earned it: ahead of it and up, on the
  // camera's side. Scenes set it to suit their camera's framing.
  glm::vec3 puanYaziKaymasi{30, 10, -8};
  glm::vec3 oyuncuIlkPoz{0};
  // Until the shop chooses, the chef is made from this skin and given this knife.
  engine::TemplateRef varsayilanSefPrefab, varsayilanBicakPrefab;
  engine::Ref<engine::GameObject> oyuncular;  // parent of the chef

  // The camera and light as they stand when the scene starts.
  glm::vec3 normalKameraPoz{0};
  glm::quat normalKameraAci{1, 0, 0, 0};
  glm::quat normalIsik{1, 0, 0, 0};

  // The other managers, found when the scene starts.
  engine::Ref<OyunYonetimi> oyunYonetimi;
  engine::Ref<ZeminYonetimi> zeminYonetimi;
  engine::Ref<UIYonetimi> uiYonetimi;
  engine::Ref<EkranaDokunma> ekranadokunmaYonetimi;
  engine::Ref<Oyuncu> oyuncu;
  engine::Ref<ReklamYonetimi> reklamYonetimi;
  engine::Ref<SesYonetimi> sesYonetimi;
  engine::Ref<TitresimYonetimi> titresimYonetimi;
  engine::Ref<BossCanavar> canavar;

  int toplamAltin = 0, kazanilanAltin = 0;
  int bolumNo = 0;
  std::string uzantisizBolumAdi;
  std::vector<NesneVerileri> nesneler;  // kept for re-creation on replay
  std::shared_ptr<ZeminListesi> siralitumzeminler = std::make_shared<ZeminListesi>();
  int renkgrup = 0, sayac = 0;
  engine::Ref<engine::GameObject> secilenGokyuzu;  // the sky of this attempt
  bool tekrar = false;
  glm::vec3 kameraPoz{0};
  bool bitiskameragerialindi = false, zombikameragerialindi = false;
  float mesafe = 0, dist = 0, bitisnesnemesafe = 0;
  bool taklagosterimibasladi = false;
  // The zombies of the scene; each enters the list when it is created and leaves it when it goes.
  std::vector<Zombi*> zombiler;

  // Scene start: find the managers, record the camera and light, then Basla. A level that cannot
  // start is logged as an error and stops the run; nothing is placed and the store is untouched.
  void start() override;
  void awake() override;
  void onDestroy() override;
  // The scene's level controller, as every placed object looks it up when it wakes: the first
  // awake one is kept among the world's services, so a level's start does not search the world
  // once per object.
  static BolumlerYonetimi* bul(const engine::World& world);

  void Basla();
  BolumTurleri BolumTuruNedir(int blm) const;
  void BolumTuruneGoreLevelGostergesiniAyarla();
  void ReklamDurumuKontrol();
  void BolumBilgisiniAnalitigeGonder();
  engine::Routine BannerBaslatmayaCalis();

  void NormalBolumBasla();
  void BossBasla();
  void Sifirla();
  void OyunNesneleriniSil();
  void GokyuzuAyarla();
  void BolumXMLYukle();
  BolumNesnesiKapsul Deserialize(std::string_view text) const;
  void NesneleriOlustur();
  void ZeminleriAyarla();

  void OyuncuDegisti();

  // Every physics step: the progress bar and the camera pull-backs.
  void fixedUpdate() override;

  // How an attempt ends: death, capture, continue, finish, replay, and the gold won on the way.
  void OyuncuOldu(bool kadinMi);
  void OyuncuYakalandi();
  void KaybetmePaneliniAc();
  void KaldiginYerdenDevamEt();
  void BolumBitti(glm::vec3 poz);
  void KazanmaPaneliniAc();
  void YenidenOyna(bool kaybetmekazanmadurumu);
  void BolumuYenidenOlustur(bool kaybetmekazanmadurumu);
  void AltinEkle(int deger);
  void AltinAzalt(int deger);
  void TaklayiAtmayiGoster();
  void YavasHareket();
  void TaklaGosterimiBitti();
  void IstegeBagliReklamIzledi();

  // Sound and vibration relays.
  void TaklaSesCal();
  void KesmeIslemiYapiliyor();
  void BuzKesmeIslemiYapiliyor();
  void PatlatmaIslemiYapiliyor();
  void ParaSesCal();
  void BuzKirilmaSesCal();
  void BlokKirilmaSesCal();
  void CiglikAt(bool kadinMi);
  void ZombiSesCikar();
  void ZombiKesilmeSesCal();
  void EmojiSesCal();
  void SandikSesiCal(int id);
  void MenuGirisSesCal();
  void Titres(int deger);

  // Score, gold and display relays.
  void EkstraPuanVer(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk);
  void EkstraPuanVerMerkez(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk);
  void PuanYaziGoster(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk);
  void SatinAlmaKamerasiIcinPuanYaziGoster(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk);
  void AltinDogur(int adet);
  void CanBariGuncelle(float deger);

  // Effects, each put under `eklenecekler` so that the next reset removes it.
  void EmojiDogur(glm::vec3 poz);
  void ZombiEmojiDogur(glm::vec3 poz, int deger);
  void BonusDogur(glm::vec3 poz);
  void KanDogur(glm::vec3 poz, glm::quat rot);
  void SaplanmaDogur(glm::vec3 poz, glm::quat rot);

  // Floor and camera relays.
  void KameraSallan();
  void BlokYik(int id);
  glm::vec3 DogulacakPoz(int id);
  float DogulacakZeminKalinligi() const;
  engine::GameObject* ZeminTransform(int id) const;
  void ZombiEkle(Zombi& zombi);
  void ZombiCikar(Zombi& zombi);
  // The walking zombies stop where they are (capture, finish) or, after a continue, step back 20
  // and chase again; those still in their ice are left alone.
  void ZombilerDonsun();
  void ZombileriGeriCek();

  void NormalBolumKameraVeIsikOdaklansin();
  void KameraVeIsikCanavaraOdaklansin();
  void KameraVeIsikOyuncuyaOdaklansin();
  void KameraDuzelt();

  // The resource that holds a level's file: "BolumlerXML/Bolum7", or "VideoBolumler/Bolum7" for
  // the alternative set.
  std::string BolumKaynagi(int no) const;

  static void kaydet(engine::TypeRegistry& types);

 private:
  struct HazirBolum {
    std::string kaynak;
    BolumNesnesiKapsul kapsul;
  };

  void yoneticileriBul();
  bool varsayilanSefiOlustur();
  OyunYonetimi& store() const;
  BolumNesnesiKapsul bolumuOku(const std::string& kaynak) const;
  void kayitlariDenetle(const std::vector<NesneVerileri>& kayitlar, std::string_view kaynak) const;
  void durdur(std::string_view neden);

  engine::GameObject* efektDogur(const engine::TemplateRef& sablon, glm::vec3 poz, glm::quat rot);
  void parcalariSac(engine::GameObject& efekt, int enBuyukGuc);

  // The floor colour pairs of this attempt: the sky's own when it has them, else the level type's.
  const std::vector<Renkler>& zeminRenkleri() const;

  std::optional<HazirBolum> hazirBolum;  // read and checked before the start-up changed anything
};

void readField(const nlohmann::json& v, BolumlerYonetimi::Renkler& out, engine::FieldContext& ctx);

}  // namespace game
