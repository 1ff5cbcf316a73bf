#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/levels/level_records.h"

namespace engine {
class GameObject;
}

namespace game {

class BolumNesnesi;

// The authoring tools' shared reader and writer of level files. Tools gather the records of the
// objects to save in the class-wide `kapsul`, then write it out with `BolumuKaydet`.
//
// The shared list refers to records it does not own: each belongs to the BolumNesnesi component
// that made it, and a record must leave the list (BolumNesneleriListesindenCikar) before it is
// destroyed. Main thread only.
class KaydetYukleYonetimi {
 public:
  // The shared list, in save order. It holds the records themselves, not copies, so that removal
  // finds the very record that was added.
  struct Kapsul {
    std::vector<const NesneVerileri*> bolumNesneleriListesi;
  };

  static const Kapsul& kapsul();

  // Creates or replaces the file at the path; throws LevelFormatError when it cannot.
  static void BolumNesneleriniKaydet(const std::filesystem::path& xmlCihazYolu, const Kapsul& kapsul);
  static void BolumNesneleriniKaydet(const std::filesystem::path& xmlCihazYolu, const BolumNesnesiKapsul& kapsul);
  // Saves, then empties the shared list for the next level.
  static void BolumuKaydet(const std::filesystem::path& xmlCihazYolu, const Kapsul& kapsul);
  // A generator's save: the record of every child of the level root `sahne`, in child order, into
  // a new or replaced file (its folder made if missing). Throws ContentError for a child that is
  // no level object; no record stays in the shared list after a failed save.
  static void SahneyiKaydet(const engine::GameObject& sahne, const std::filesystem::path& xmlCihazYolu);

  // Throws LevelFormatError for a file that cannot be read or is not a level.
  static BolumNesnesiKapsul BolumNesneleriniYukle(const std::filesystem::path& xmlCihazYolu);

  // Creates one level object from its record at a position and rotation and hands back the
  // object's BolumNesnesi, which then holds the record: the editor's BolumNesnesiDogur.
  using NesneDogurucu = std::function<BolumNesnesi&(NesneVerileri, glm::vec3, glm::quat)>;
  // Reads the file and creates its objects in file order through `dogur`, each at its record's
  // position and with no rotation (rotation and scale are not applied on this path); the shared
  // list then holds their records. Throws LevelFormatError when the file cannot be read, leaving
  // the list empty and nothing created.
  static void BolumYukle(const std::filesystem::path& xmlCihazYolu, const NesneDogurucu& dogur);

  static void BolumNesneleriListesineNesneEkle(const NesneVerileri& nesne);
  // Removes the first entry that is this very record; a record not in the list changes nothing.
  static void BolumNesneleriListesindenCikar(const NesneVerileri& nesne);
  static void BolumNesneleriListesiniTemizle();

 private:
  static Kapsul& paylasilanKapsul();
};

}  // namespace game
