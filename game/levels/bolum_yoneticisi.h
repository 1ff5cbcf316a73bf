#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/levels/level_records.h"

namespace engine {
class TypeRegistry;
class World;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BolumNesnesi;
class ZeminBlok;

// The writable folder the editor keeps its level files in: the level of number N is
// <yol>/Resources/BolumlerXML/BolumN.xml. The host provides it to the world.
struct DuzenlemeKlasoru {
  std::filesystem::path yol;
};

// The editing scene's level manager: opens one level file of the writable folder, places its
// objects under `sahne`, colours the floor as the game does, steps through the level numbers and
// writes what the scene holds back into the file.
//
// A file that cannot be opened or placed leaves the scene empty with its error shown (in `yazi`
// and hata()); the editor then refuses to save, so that the broken file is never replaced by an
// empty level. A save that fails leaves the old file as it was.
class BolumYoneticisi : public engine::Component {
 public:
  using Renkler = BolumlerYonetimi::Renkler;

  int baslangicBolumNo = 1;
  int bolumNo = 1;
  engine::Ref<engine::ui::Button> kaydetDugme;
  engine::Ref<engine::ui::Text> yazi;
  engine::Ref<engine::GameObject> sahne;
  // The game scene whose level controller and skies hold the floor colours: when named, start
  // takes from it every pair play may draw for each level type, so that both colour a course alike.
  std::string oyunSahnesi;
  std::vector<Renkler> normalBolumZemiRenkleri;
  std::vector<Renkler> bossBolumZemiRenkleri;
  std::vector<engine::Ref<ZeminBlok>> siralitumzeminler;
  std::filesystem::path xmlCihazYolu;  // the file being edited; empty until the first Yukle

  void start() override;
  void onEnable() override;

  // Opens level `bolumNo` and colours its floor. False when it cannot: the error is in hata().
  bool Yukle();
  // Opens another file (a generated draft, say) as level `bolumNo`: only a save writes it to the
  // level's own file.
  bool DosyadanYukle(const std::filesystem::path& kaynak);
  // Writes every level object of the scene, in scene order. False when nothing was written.
  bool Kaydet();
  void Sonraki();
  void Onceki();
  // Removes every object under `sahne`.
  void Temizle();
  // Colours the floor with a colour group drawn at random; ZeminleriBoya with a given one. The
  // groups are those play uses for the level's type: a boss arena has its own.
  void ZeminleriAyarla();
  void ZeminleriBoya(int grup);
  const std::vector<Renkler>& zeminRenkleri() const;

  // The level objects a save writes: every one of the scene but the parts of another that its
  // template makes, in the order they were placed from the file (others after them).
  std::vector<BolumNesnesi*> SahnedekiNesneler() const;

  // The file name shown for the level being edited ("Bolum3.xml").
  std::string DosyaAdi() const;
  // Why the last open or save failed; empty after one that worked.
  const std::string& hata() const { return hata_; }
  // Whether a level is open that a save may write: false after a failed open.
  bool acik() const { return acik_; }
  int renkGrubu() const { return renkGrubu_; }

  // Creates one level object from its record: template "Prefabs/" + isim at `position` with
  // `rotation`, scaled by the record's scale, named as its template, under the scene object named
  // `ebeveyn` (none: at the root). The record goes into the object's BolumNesnesi, made when the
  // template has none. Throws LevelFormatError for a missing template or parent.
  static BolumNesnesi& BolumNesnesiDogur(engine::World& world, NesneVerileri data, glm::vec3 position,
                                         glm::quat rotation);

  static void kaydet(engine::TypeRegistry& types);

 private:
  std::filesystem::path kendiYolu() const;
  void oyunRenkleriniAl();
  bool yerlestir(const std::filesystem::path& kaynak);
  void goster(const std::string& metin);

  std::string hata_;
  // The objects placed from the file, in its order: the world lists objects by the places they
  // take, which the objects of a level shown before leave free in another order.
  std::vector<engine::Ref<engine::GameObject>> yerlesenler_;
  bool acik_ = false;
  int renkGrubu_ = 0;
};

}  // namespace game
