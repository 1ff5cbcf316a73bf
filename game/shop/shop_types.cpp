/*
 * Puts the registration of the shop's components behind one call, which hands the same registry to
 * the kaydet of each class.
 */
#include "game/shop/shop_types.h"

#include "engine/core/reflection.h"
#include "game/shop/bicak_model.h"
#include "game/shop/kilit.h"
#include "game/shop/model.h"
#include "game/shop/modeller_satin_alma_yonetimi.h"
#include "game/shop/sayfa.h"
#include "game/shop/sayfa_kaydirici.h"
#include "game/shop/scroll_to_selected.h"

namespace game {

// A new shop component needs its own line here to be registered with the others.
void registerShopTypes(engine::TypeRegistry& types) {
  Modeller_Satin_Alma_Yonetimi::kaydet(types);
  Kilit::kaydet(types);
  Model::kaydet(types);
  BicakModel::kaydet(types);
  Sayfa::kaydet(types);
  SayfaKaydirici::kaydet(types);
  ScrollToSelected::kaydet(types);
}

}  // namespace game
