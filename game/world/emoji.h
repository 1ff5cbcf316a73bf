#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// An emoji that pops up over a finished box group or a killed zombie: one of its faces, grown
// from nothing to twice its size in ten frames, then the emoji sound.
// Until pictures are drawn in the world, a face is a child object of `emoji` made of boxes; the
// chosen face is shown and the others hidden.
class EmojiBase : public engine::Component {
 public:
  engine::Ref<engine::GameObject> emoji;
  std::vector<engine::Ref<engine::GameObject>> emojisprites;  // the faces

  void start() override;

 protected:
  void yuzSec();
  engine::Routine buyu(float bekleme);

 private:
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
};

class NormalEmoji : public EmojiBase {
 public:
  void EmojiBelirle();
  static void kaydet(engine::TypeRegistry& types);
};

class ZombiEmoji : public EmojiBase {
 public:
  // `id` is the zombie's template index; it does not choose the face.
  void EmojiBelirle(int id);
  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
