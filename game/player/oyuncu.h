#pragma once

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/template.h"
#include "engine/time/date_time.h"

namespace engine {
class TypeRegistry;
namespace physics {
class Rigidbody;
}
}  // namespace engine

namespace game {

class Bicak;
class BolumlerYonetimi;

// The chef's states.
enum class OyuncuDurumlari { Zeminde = 0, Bicakta = 1, SagaYatiyor = 2, TaklaAtiyor = 3, Dusuyor = 4 };

constexpr std::string_view adi(OyuncuDurumlari durum) {
  switch (durum) {
    case OyuncuDurumlari::Zeminde: return "Zeminde";
    case OyuncuDurumlari::Bicakta: return "Bıçakta";
    case OyuncuDurumlari::SagaYatiyor: return "SagaYatıyor";
    case OyuncuDurumlari::TaklaAtiyor: return "TaklaAtıyor";
    case OyuncuDurumlari::Dusuyor: break;
  }
  return "Düşüyor";
}

// Physics layers of the chef and of the knife he holds; neither is ground for him.
inline constexpr int kSefKatmani = 8;
inline constexpr int kBicakKatmani = 9;

// The chef, the one thing the player steers: a touch grows a knife under him, release topples
// him forward about a hinge at the ground, a second touch flips him.
class Oyuncu : public engine::Component {
 public:
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  bool kadinOyuncu = false;
  int oyuncuID = 1;
  OyuncuDurumlari durum = OyuncuDurumlari::Dusuyor;
  bool dokunuluyor = false;
  engine::Ref<engine::physics::Rigidbody> rb;
  bool zeminde = false;
  engine::TemplateRef bicakPrefab;
  engine::Ref<engine::GameObject> aktifBicak;
  glm::vec3 kuvvetMiktari{2800, 0, 0};
  glm::vec3 kuvvetNoktasi{0};
  engine::Ref<engine::GameObject> bicakUzayanBolum, bicakUcBolum;
  engine::Ref<engine::render::TrailRenderer> bicakKuyruk;
  int bicakUzunlugu = 0;
  float bicakKirilmaSuresi = 2;
  engine::physics::LayerMask katmanMaskesi =
      ~(engine::physics::layerBit(kSefKatmani) | engine::physics::layerBit(kBicakKatmani));
  float ekstramesafealtust = 0.25f;
  std::optional<engine::physics::PhysicsSystem::Hit> zeminhit;
  float oyuncuyarisiY = 0;
  float oyuncuyarisiX = 0;
  engine::Ref<engine::GameObject> ebeveyn;
  float donmeHizi = -400;  // flip turn, degrees per second about +Z
  float basZ = 0;
  glm::vec3 baslangicpoz{0};
  engine::Ref<engine::GameObject> aktifzemin;
  // The height of the ground he last stood on, kept when that ground goes (a collapsed block's
  // piece is removed as it falls), so that a fall from it still ends in a death.
  std::optional<float> aktifzeminY;
  float titresimzamani = 0;
  float zaman = 0;
  bool sertcisim = false;
  engine::Ref<engine::GameObject> sertAktifCisim;
  bool taklagosterimibasladi = false;
  engine::DateTime zamanlayici;
  engine::Ref<engine::GameObject> cukur, topNesne;  // the pit that took him and its ball

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onCollisionEnter(const engine::Collision& c) override;
  void onTriggerEnter(const engine::Collision& c) override;

  void Yavasla();

  // Touch.
  void EkranaDokunuldu();
  void ParmakCekildi();
  void OyuncuyuZemineGoreSifirla();
  void BicakDogur();

  // Hinge, letting go and breaking.
  void MenteseEkle();
  void MenteseAyir();
  void BicagiAyir();
  void BicakParcalansin();
  engine::DateTime ReadTimestamp(std::string_view key, engine::DateTime defaultValue) const;

  // Contacts passed on by the knife's parts.
  void BicakCarpisma(const engine::Collision& c);
  void BicakTriger(engine::GameObject& other);
  void BicakZombiyeCarpti(const engine::Collision& c);
  void BicakCanavaraCarpti(const engine::Collision& c);
  // The level is won where he is (the boss's death calls it too): he is left to land.
  void OyuncuOyunuTamamladi(int puan);
  void BicakSaplananBitis(int puan);
  // How far the lowest corner of his box is above the ground under him; none over no ground.
  std::optional<float> YerdenYukseklik() const;

  // Set-up, reset, capture and continue.
  void OyuncuIlkAyarlar();
  void OyuncuBaslangicAyarlarinaDonsun();
  void OyuncuYakalandi();
  void KaldiginYerdenDevamEt();
  void ZombilerDonsun();
  void ZombileriGeriCek();

  void DurumDegistir(OyuncuDurumlari yeni);
  // Ends the slow-motion flip of the flip lesson, if this chef is in it.
  void TaklaGosteriminiBitir();

  static void kaydet(engine::TypeRegistry& types);

 private:
  void ZeminKontrol();
  void BuzaDus(engine::GameObject& kup);  // toppled onto an ice cube
  void TaklaKontrol();
  void KirilmaKontrol();  // a knife held past its deadline breaks
  void AtlamaKontrol();
  void zeminTemasi(engine::GameObject& nesne);
  void kesmeTemasi(engine::GameObject& nesne);
  void cukuraDus(engine::GameObject& nesne);
  void durdur();
  // Every won attempt ends here; `bitis` is the finish object he stays on, or none.
  void bitir(engine::GameObject* bitis, int puan);
  bool geriBildirimZamani() const;
  bool keskinBicakTaklada();
  void taklaBaslat();
  void zamanlayiciYenile();
  // The knife has left his hands, let go or broken: its fields clear and its trail hides.
  void bicaktanAyril(Bicak* bicak, std::string_view nasil);
  float zeminUstu() const;
  float ayakUstu(glm::vec3 blok, float kalinlik) const;
  bool oyunBitti() const;
  engine::Routine BicakUzat();

  engine::physics::HingeId mentese_;
  engine::physics::PhysicsSystem* fizik_ = nullptr;  // found once, when he wakes
  bool kurulu_ = false;
};

// Euler angles read back in [0, 360); the flip and tilt tests want (-180, 180].
inline float isaretliAci(float derece) { return derece > 180 ? derece - 360 : derece; }

// The top of an object's collision boxes, or its Y when it has none.
float carpismaUstu(const engine::GameObject& nesne);
// The height of an object's collision boxes, or 0 when it has none.
float carpismaYuksekligi(const engine::GameObject& nesne);

}  // namespace game
