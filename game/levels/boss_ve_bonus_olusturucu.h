#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"
#include "game/common/bolum_turleri.h"
#include "game/levels/otomatik_bolum_olusturucu.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

// Writes the special levels of a range in one pass: a boss arena with its boss for every boss
// number, a course of coin platforms and gaps for every bonus number. Normal numbers are left to
// OtomatikBolumOlusturucu.
class BossVeBonusOlusturucu : public engine::Component {
 public:
  enum class turler { Para = 0, Bosluk };

  struct platformsinif {
    turler tur = turler::Para;
    engine::TemplateRef platform;
  };

  // A boss bound to one level number below 50.
  struct bosssinif {
    int bossBolumNo = 0;
    engine::TemplateRef ozelBoss;
  };

  // Configuration, set by the authoring scene.
  int baslangicBolumNo = 1, bitisBolumNo = 1;
  int minPlatformSayisi = 7, makPlatformSayisi = 10;
  engine::Ref<engine::GameObject> sahne;
  // The folder the level files go to; empty: the content folder's Resources/BolumlerXML.
  std::string kayitKlasoru;
  bool bonus = true;
  bool boss = true;
  int bossPlatformAdedi = 0;
  // Where along X a boss is put; its height and depth stay as its template has them.
  float bossKonumuX = 0;
  engine::TemplateRef bossPlatformu;
  std::vector<bosssinif> ozelBosslar;
  std::vector<engine::TemplateRef> bosslar;
  int merdivenPlatformAdedi = 0;
  bool inisMerdiven = false, cikisMerdiven = false;
  float inisMinimumMesafe = 0, inisMaksimumMesafe = 0, cikisMinimumMesafe = 0, cikisMaksimumMesafe = 0;
  int boslukAdedi = 0, paraPlatformAdedi = 0;
  engine::TemplateRef baslangicPlatformu;
  std::vector<engine::TemplateRef> bitisPlatformlari;
  std::vector<engine::TemplateRef> boslukPlatformlari, paraPlatformlar;

  // State.
  int bolumNo = 0;
  std::filesystem::path xmlCihazYolu;
  std::string bolumAdi;
  std::vector<int> rastgeleDizilim;
  std::vector<int> rastgeleMerdivenPlatformlarListesi;
  std::vector<platformsinif> platformHavuzu;
  engine::Ref<engine::GameObject> doganSonPlatform;
  int platformAdedi = 0;

  // The pass over [baslangicBolumNo, bitisBolumNo].
  void start() override;

  // One number: builds and saves it when it is a special level of a kind switched on.
  void BolumOlustur();
  void BossBolumOlustur();
  void BonusBolumOlustur();
  void Kaydet();
  void SahneyiBosalt();

  // The level-type rule, with a log line naming the kind.
  static BolumTurleri BolumTuruNedir(int blm);
  void HavuzaEkle(turler tur, int adet, std::span<const engine::TemplateRef> platformlar);
  std::vector<int> RastgelePlatformSec(int secilecekadet, std::span<const engine::TemplateRef> kullanilabilirliste);
  std::vector<int> RastgeleBenzersizSayilar(int adet1, int adet2);

  // A bonus course may end on a gap; only two gaps side by side are refused.
  static bool DizilimKabulEdilir(std::span<const turler> dizilim);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void BonusAyarlariniDenetle() const;
  engine::GameObject& Dogur(const engine::Template& sablon, glm::vec3 poz);
  std::filesystem::path Klasor() const;
};

void readField(const nlohmann::json& v, BossVeBonusOlusturucu::bosssinif& out, engine::FieldContext& ctx);

// Writes the boss and bonus levels of [from, to] into `klasor` with a generator set up by `alanlar`
// (its fields as a scene gives them); normal numbers are left alone. Returns the files written.
std::vector<std::filesystem::path> OzelBolumleriUret(const UretimDunyasi& u, const nlohmann::json& alanlar, int from,
                                                     int to, const std::filesystem::path& klasor);

}  // namespace game
