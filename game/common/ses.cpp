/*
 * Turns clip names into clips of the world's clip library, for names in scene data and names set
 * in code, and draws clip indexes that avoid a repeat. Where the world has a library, both readers
 * throw FieldError for an unknown name, while coz leaves the clip empty.
 */
#include "game/common/ses.h"

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.h"
#include "engine/core/field_io.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {

void coz(const engine::World& world, Klip& klip) {
  const auto* klipler = world.service<engine::ClipLibrary>();
  klip.klip = klipler && !klip.ad.empty() ? klipler->find(klip.ad) : nullptr;
}

void readField(const nlohmann::json& v, Klip& out, engine::FieldContext& ctx) {
  if (!v.is_string()) throw engine::FieldError("expected a clip name");
  out = Klip(v.get<std::string>());
  const auto* klipler = ctx.world().service<engine::ClipLibrary>();
  if (!klipler || out.ad.empty()) return;
  out.klip = klipler->find(out.ad);
  if (!out.klip) throw engine::FieldError("no clip named '" + out.ad + "'");
}

void readField(const nlohmann::json& v, std::vector<Klip>& out, engine::FieldContext& ctx) {
  if (!v.is_array()) throw engine::FieldError("expected a list of clip names");
  out.clear();
  const auto* klipler = ctx.world().service<engine::ClipLibrary>();
  for (const auto& ad : v) {
    if (!ad.is_string()) throw engine::FieldError("expected a clip name");
    const std::string isim = ad.get<std::string>();
    if (!klipler) {
      out.emplace_back(isim);
      continue;
    }
    // An exact match wins: takes are looked up only when no clip bears the name itself.
    if (auto tek = klipler->find(isim)) {
      out.push_back(Klip{isim});
      out.back().klip = std::move(tek);
      continue;
    }
    const auto takes = klipler->variants(isim);
    if (takes.empty()) throw engine::FieldError("no clip named '" + isim + "'");
    for (const auto& take : takes) {
      out.push_back(Klip{take->name()});
      out.back().klip = take;
    }
  }
}

int farkliSec(engine::Random& random, int adet, int son) {
  if (adet <= 0) return -1;
  if (adet == 1) return 0;
  // Starting from `son` forces at least one draw. With `adet` 3 and `son` 1 it draws until 0 or 2
  // comes; a `son` of -1 accepts the first draw.
  int secilen = son;
  while (secilen == son) secilen = random.R(0, adet);
  return secilen;
}

}  // namespace game
