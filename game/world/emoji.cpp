/*
 * Shows one random face of an emoji and grows it over several frames. Both kinds share yuzSec and
 * then the buyu routine, and differ only in the wait before growth: none for NormalEmoji, 0.7
 * seconds for ZombiEmoji.
 */
#include "game/world/emoji.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

namespace {
template <class T>
void emojiKaydet(engine::TypeRegistry& types, const char* ad) {
  // The members belong to EmojiBase, so the casts turn them into pointers to members of T.
  types.add<T>(ad)
      .field("emoji", static_cast<engine::Ref<engine::GameObject> T::*>(&T::emoji))
      .field("emojisprites", static_cast<std::vector<engine::Ref<engine::GameObject>> T::*>(&T::emojisprites));
}
}  // namespace

void NormalEmoji::kaydet(engine::TypeRegistry& types) { emojiKaydet<NormalEmoji>(types, "NormalEmoji"); }
void ZombiEmoji::kaydet(engine::TypeRegistry& types) { emojiKaydet<ZombiEmoji>(types, "ZombiEmoji"); }

void EmojiBase::start() { bolumlerYonetimi = BolumlerYonetimi::bul(world()); }

void EmojiBase::yuzSec() {
  if (!emojisprites.empty()) {
    const int secilen = world().random().R(0, static_cast<int>(emojisprites.size()));
    for (size_t i = 0; i < emojisprites.size(); ++i) {
      if (emojisprites[i]) emojisprites[i]->setActive(static_cast<int>(i) == secilen);
    }
  }
  // Must come before buyu, whose loop would end at once on an emoji already at scale 2.
  if (emoji) emoji->setLocalScale(glm::vec3(0));
}

engine::Routine EmojiBase::buyu(float bekleme) {
  if (bekleme > 0) co_await engine::WaitSeconds{bekleme};
  // Counted in steps so that ten steps of 0.2 end at exactly 2.
  for (int adim = 1; emoji && emoji->localScale().x < 2; ++adim) {
    emoji->setLocalScale(glm::vec3(0.2f * static_cast<float>(adim)));
    co_await engine::NextFrame{};
  }
  // Without an emoji object the loop is skipped and the sound still plays.
  if (bolumlerYonetimi) bolumlerYonetimi->EmojiSesCal();
}

void NormalEmoji::EmojiBelirle() {
  yuzSec();
  startRoutine(buyu(0));
}

void ZombiEmoji::EmojiBelirle(int /*id*/) {
  yuzSec();
  startRoutine(buyu(0.7f));
}

}  // namespace game
