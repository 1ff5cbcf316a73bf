#include "game/control/zemin_yonetimi.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/control/oyun_yonetimi.h"

namespace game {

void ZeminYonetimi::kaydet(engine::TypeRegistry& types) { types.add<ZeminYonetimi>("ZeminYonetimi"); }

void ZeminYonetimi::awake() {
  oyunYonetimi = OyunYonetimi::gameobject ? OyunYonetimi::gameobject->getComponent<OyunYonetimi>()
                                          : world().findObjectOfType<OyunYonetimi>();
}

}  // namespace game
