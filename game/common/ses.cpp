#include "game/common/ses.h"

#include "engine/audio/clip_library.h"
#include "game/common/game_services.h"

namespace game {

Klip::Klip(const engine::World& world, std::string_view ad)
    : ad_(ad), cihaz_(world.service<engine::AudioDevice>()), trace_(traceOf(world)) {
  const auto* klipler = world.service<engine::ClipLibrary>();
  if (!cihaz_ || !klipler) return;
  tek_ = klipler->find(ad);
  if (!tek_) secenekler_ = klipler->variants(ad);
}

std::optional<engine::VoiceId> sesCal(engine::World& world, const Klip& klip, float ses) {
  if (klip.cihaz_) {
    const auto& takes = klip.secenekler_;
    const engine::ClipHandle* secilen = klip.tek_ ? &klip.tek_ : nullptr;
    if (!secilen && !takes.empty())
      secilen = &takes[static_cast<size_t>(world.random().R(0, static_cast<int>(takes.size())))];
    // The device reports the start to the trace.
    if (secilen) return klip.cihaz_->start(*secilen, ses, false, engine::SoundOp::OneShot);
  }
  if (klip.trace_) klip.trace_->sound("oneshot", klip.ad_, ses);
  return std::nullopt;
}

std::optional<engine::VoiceId> sesCal(engine::World& world, std::string_view klip, float ses) {
  return sesCal(world, Klip(world, klip), ses);
}

bool caliyor(const engine::World& world, const std::optional<engine::VoiceId>& ses) {
  return caliyor(world.service<engine::AudioDevice>(), ses);
}

bool caliyor(const engine::AudioDevice* cihaz, const std::optional<engine::VoiceId>& ses) {
  return ses && cihaz && cihaz->isPlaying(*ses);
}

void titres(engine::World& world, std::int64_t ms) {
  if (auto* trace = traceOf(world)) trace->vibrate(ms);
}

}  // namespace game
