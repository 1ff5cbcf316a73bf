/*
 * Fills one type registry with the game's component classes. Each static kaydet adds its own class
 * under a string name, with the fields and methods that can be reached by name, and the register
 * functions do the same for whole groups. The calls are written out one by one, so a new component
 * class needs its own line here or in one of the groups.
 */
#include "game/game_types.h"

#include "engine/core/reflection.h"
#include "game/common/diagnostics_types.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/bulut_hareket.h"
#include "game/control/kamera_takip.h"
#include "game/control/kararma.h"
#include "game/control/oyun_yonetimi.h"
#include "game/control/sahne_yukleme_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_paleti.h"
#include "game/control/zemin_yonetimi.h"
#include "game/levels/authoring_types.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/platform.h"
#include "game/player/bicak.h"
#include "game/player/bicak_sapi.h"
#include "game/player/ekrana_dokunma.h"
#include "game/player/oyuncu.h"
#include "game/services/analitik_baslatici.h"
#include "game/services/reklam_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/services/sosyal_baslatici.h"
#include "game/services/titresim_yonetimi.h"
#include "game/shop/shop_types.h"
#include "game/ui/ui_types.h"
#include "game/world/bitis_puan.h"
#include "game/world/boss_canavar.h"
#include "game/world/buz_kup.h"
#include "game/world/cukur.h"
#include "game/world/dogan_nesne.h"
#include "game/world/ekstra_puan.h"
#include "game/world/emoji.h"
#include "game/world/gorunurluk.h"
#include "game/world/gurz.h"
#include "game/world/hareket.h"
#include "game/world/hatun.h"
#include "game/world/kup.h"
#include "game/world/melankolik_duvar.h"
#include "game/world/olum.h"
#include "game/world/para.h"
#include "game/world/ses_dongusu.h"
#include "game/world/yuva_isaretleri.h"
#include "game/world/zombi.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
  registerDiagnosticsTypes(types);
  OyunYonetimi::kaydet(types);
  Kararma::kaydet(types);
  // The field names given in kaydet are plain strings, separate from the C++ member names, so
  // renaming a member does not rename its field.
  SahneYuklemeYonetimi::kaydet(types);
  // The level editor searches the game scene for a component with the type name BolumlerYonetimi
  // to find the floor colours.
  BolumlerYonetimi::kaydet(types);
  ZeminYonetimi::kaydet(types);
  // Only bosluk and kirilamaz are registered; id and zatenkirilmis are set while the game runs.
  ZeminBlok::kaydet(types);
  // The level editor looks up both the type name ZeminPaleti and its field renkler as strings, so
  // they must change together with it.
  ZeminPaleti::kaydet(types);
  KameraTakip::kaydet(types);
  BulutHareket::kaydet(types);
  Platform::kaydet(types);
  BolumNesnesi::kaydet(types);
  DoganNesne::kaydet(types);
  Oyuncu::kaydet(types);
  EkranaDokunma::kaydet(types);
  Bicak::kaydet(types);
  BicakUzayanBolum::kaydet(types);
  BicakSapi::kaydet(types);
  BicakParca::kaydet(types);
  BossCanavar::kaydet(types);
  Kup::kaydet(types);
  BuzKup::kaydet(types);
  Para::kaydet(types);
  Olum::kaydet(types);
  Giyotin::kaydet(types);
  Dikenler::kaydet(types);
  Asansor::kaydet(types);
  PressMakinasi::kaydet(types);
  Gurz::kaydet(types);
  Cukur::kaydet(types);
  Hatun::kaydet(types);
  Hareket::kaydet(types);
  MelankolikDuvar::kaydet(types);
  KameradaGorunmeKaybolma::kaydet(types);
  KameradanCikincaOl::kaydet(types);
  Bosluk::kaydet(types);
  Diken::kaydet(types);
  NormalEmoji::kaydet(types);
  ZombiEmoji::kaydet(types);
  Zombi::kaydet(types);
  BitisPuan::kaydet(types);
  EkstraPuan::kaydet(types);
  ReklamYonetimi::kaydet(types);
  AnalitikBaslatici::kaydet(types);
  SosyalBaslatici::kaydet(types);
  SesYonetimi::kaydet(types);
  TitresimYonetimi::kaydet(types);
  registerInterfaceTypes(types);
  registerRewardTypes(types);
  registerBonusTypes(types);
  registerShopTypes(types);
  // Adds the level editor too, whose save button is bound to its Kaydet method by name.
  registerAuthoringTypes(types);
}

}  // namespace game
