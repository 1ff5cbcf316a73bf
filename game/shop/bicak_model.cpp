/*
 * Registers the knife display model's type, with its id as a field.
 */
#include "game/shop/bicak_model.h"

#include "engine/core/reflection.h"

namespace game {

void BicakModel::kaydet(engine::TypeRegistry& types) {
  types.add<BicakModel>("BicakModel").field("bicakModelID", &BicakModel::bicakModelID);
}

}  // namespace game
