#pragma once

#include <cstdint>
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

namespace engine {
class GameObject;
class Random;
class Resources;
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// The random operations both generators share. R(a, b) excludes b.
//
// b distinct numbers of 0 .. a-1 in draw order; none for b <= 0. Refuses b > a.
std::vector<int> RastgeleBenzersizSayilar(engine::Random& random, int adet1, int adet2);
// k indices into a list of `boyut` templates: distinct while the list is long enough, then every
// index once in random order followed by random repeats.
std::vector<int> RastgelePlatformSec(engine::Random& random, int secilecekadet, int boyut);

// Builds normal courses from a pool of typed platform templates in an authoring scene and writes
// them as level files. Every platform it makes becomes a direct child of `sahne`, the level root,
// and only those children are saved.
class OtomatikBolumOlusturucu : public engine::Component {
 public:
  enum class turler {
    Voxel = 0,
    UcD,
    Bonus,
    Engel,
    Para,
    Bosluk,
    Diken,
    BuzKup,
    HareketliNesneli,
    Kadin,
    Duvar,
    Basamak,
    HareketliDuvar,
  };
  static constexpr int kTurSayisi = 13;

  struct ayarsinif {
    int merdivenPlatformAdedi = 0;
    bool inisMerdiven = false;
    bool cikisMerdiven = false;
    float inisMinimumMesafe = 0, inisMaksimumMesafe = 0;
    float cikisMinimumMesafe = 0, cikisMaksimumMesafe = 0;
    int boslukAdedi = 0, dikenAdedi = 0, duvarPlatformAdedi = 0, engelPlatformAdedi = 0, voxelPlatformAdedi = 0,
        ucdPlatformAdedi = 0, bonusPlatformAdedi = 0, paraPlatformAdedi = 0, buzKupPlatformAdedi = 0,
        hareketliNesneliPlatformAdedi = 0, kadinPlatformAdedi = 0, basamakPlatformAdedi = 0,
        hareketliDuvarPlatformAdedi = 0;
  };

  struct platformsinif {
    turler tur = turler::Voxel;
    engine::TemplateRef platform;
  };

  // Configuration, set by the authoring scene.
  int baslangicBolumNo = 1;
  int minPlatformSayisi = 7, makPlatformSayisi = 10;
  engine::Ref<engine::GameObject> sahne;
  // The folder the level files go to; empty: the content folder's Resources/BolumlerXML.
  std::string kayitKlasoru;
  ayarsinif ayarlar;
  engine::TemplateRef baslangicPlatformu;
  std::vector<engine::TemplateRef> bitisPlatformlari;
  std::vector<engine::TemplateRef> buzKupuPlatformlari, boslukPlatformlari, dikenPlatformlari, duvarPlatformlari,
      engelPlatformlar, voxelPlatformlar, ucdPlatformlar, bonusPlatformlar, paraPlatformlar,
      hareketliNesneliPlatformlari, kadinPlatformlari, basamakPlatformlari, hareketliDuvarPlatformlari;
  bool bosPlatformEkle = false;
  engine::TemplateRef bosPlatform;

  // State.
  std::string bolumYazisi;  // the authoring scene's status line
  int bolumNo = 0;
  std::filesystem::path xmlCihazYolu;
  std::string bolumAdi;
  std::vector<int> rastgeleDizilim;
  std::vector<int> rastgeleMerdivenPlatformlarListesi;
  std::vector<platformsinif> platformHavuzu;
  engine::Ref<engine::GameObject> doganSonPlatform;
  int platformAdedi = 0;

  void start() override;

  // Picks the file for `bolumNo` (skipping a special number) and builds a course for it.
  void BolumOlustur();
  // Throws the course shown away and builds another for the same number.
  void YenidenOlustur();
  // Saves the course shown and moves on to the next number.
  void Kaydet();
  // Removes the course shown: `sahne` is left without children.
  void SahneyiBosalt();

  static BolumTurleri BolumTuruNedir(int blm) { return standartBolumTuru(blm); }
  void HavuzaEkle(turler tur, int adet, std::span<const engine::TemplateRef> platformlar);
  std::vector<int> RastgelePlatformSec(int secilecekadet, std::span<const engine::TemplateRef> kullanilabilirliste);
  std::vector<int> RastgeleBenzersizSayilar(int adet1, int adet2);

  // Whether a drawn sequence of families may stand as a course: no gap, wall or ice cube last, and
  // none of the forbidden neighbours.
  static bool DizilimKabulEdilir(std::span<const turler> dizilim);

  // Draws are repeated until one passes; past this many the configuration admits no course.
  static constexpr int kEnCokCekilis = 10000;

  static void kaydet(engine::TypeRegistry& types);

 private:
  // Refuses settings outside the limits a course can be built within (ContentError).
  void AyarlariDenetle() const;
  void HavuzuDoldur();
  void Ciz();
  void Diz();
  engine::GameObject& PlatformDogur(const engine::Template& sablon, glm::vec3 poz);
  std::filesystem::path Klasor() const;
};

void readField(const nlohmann::json& v, OtomatikBolumOlusturucu::ayarsinif& out, engine::FieldContext& ctx);

// The world the generators build in outside a scene: the tools make one over a content folder.
// Its random source is reseeded for every level from the seed and the level number, so that a
// level's file depends only on them and the settings.
struct UretimDunyasi {
  engine::World& world;
  engine::Resources& resources;
  std::uint64_t seed = 1;
};

// The seed a level is drawn with.
std::uint64_t BolumTohumu(std::uint64_t seed, int bolumNo);

// Writes the normal levels of [from, to] into `klasor` with a generator set up by `alanlar` (its
// fields as a scene gives them); special numbers are left alone. Returns the files written.
std::vector<std::filesystem::path> NormalBolumleriUret(const UretimDunyasi& u, const nlohmann::json& alanlar, int from,
                                                       int to, const std::filesystem::path& klasor);

}  // namespace game
