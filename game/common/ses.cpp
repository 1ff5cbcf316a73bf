#include "game/common/ses.h"

#include "engine/audio/clip_library.h"
#include "game/common/game_services.h"

namespace game {

std::optional<engine::VoiceId> sesCal(engine::World& world, std::string_view klip, float ses) {
  auto* cihaz = world.service<engine::AudioDevice>();
  const auto* klipler = world.service<engine::ClipLibrary>();
  if (cihaz && klipler) {
    engine::ClipHandle secilen = klipler->find(klip);
    if (!secilen) {
      const auto secenekler = klipler->variants(klip);
      if (!secenekler.empty()) secilen = secenekler[static_cast<size_t>(world.random().R(0, static_cast<int>(secenekler.size())))];
    }
    // The device reports the start to the trace.
    if (secilen) return cihaz->start(secilen, ses, false, engine::SoundOp::OneShot);
  }
  if (auto* trace = traceOf(world)) trace->sound("oneshot", klip, ses);
  return std::nullopt;
}

bool caliyor(const engine::World& world, const std::optional<engine::VoiceId>& ses) {
  const auto* cihaz = world.service<engine::AudioDevice>();
  return ses && cihaz && cihaz->isPlaying(*ses);
}

void titres(engine::World& world, std::int64_t ms) {
  if (auto* trace = traceOf(world)) trace->vibrate(ms);
}

}  // namespace game
