/*
 * Hands one registry to each engine module in turn, so that their component types can be looked up
 * by name, as the reader of click handlers does with its optional component.
 */
#include "engine/types/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/scene/audio_source_component.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/pictures/world_pictures.h"
#include "engine/render/scene/render_components.h"
#include "engine/ui/ui_types.h"

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
  render::registerRenderTypes(types);
  render::pictures::registerPictureTypes(types);
  physics::registerPhysicsTypes(types);
  ui::registerUiTypes(types);
  anim::registerAnimTypes(types);
  registerAudioTypes(types);
}

}  // namespace engine
