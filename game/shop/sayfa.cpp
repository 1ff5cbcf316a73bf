/*
 * Registers the page component together with its one field, the page number.
 */
#include "game/shop/sayfa.h"

#include "engine/core/reflection.h"

namespace game {

void Sayfa::kaydet(engine::TypeRegistry& types) { types.add<Sayfa>("Sayfa").field("sayfaNo", &Sayfa::sayfaNo); }

}  // namespace game
