#include "game/shop/shop_types.h"

#include "engine/core/reflection.h"
#include "game/shop/modeller_satin_alma_yonetimi.h"

namespace game {

void registerShopTypes(engine::TypeRegistry& types) { Modeller_Satin_Alma_Yonetimi::kaydet(types); }

}  // namespace game
