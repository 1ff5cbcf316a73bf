/*
 * Registers the skin display model's type, with its id.
 */
#include "game/shop/model.h"

#include "engine/core/reflection.h"

namespace game {

void Model::kaydet(engine::TypeRegistry& types) { types.add<Model>("Model").field("modelID", &Model::modelID); }

}  // namespace game
