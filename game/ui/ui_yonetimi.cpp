#include "game/ui/ui_yonetimi.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "game/common/game_services.h"
#include "game/player/ekrana_dokunma.h"

namespace game {

void UIYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<UIYonetimi>("UIYonetimi").field("logo", &UIYonetimi::logo).field("acilisPaneli", &UIYonetimi::acilisPaneli);
}

void UIYonetimi::gorunurluk(std::string_view ad, bool gorunur) {
  if (auto* trace = traceOf(world())) trace->ui(ad, gorunur);
}

void UIYonetimi::yazi(std::string_view ad, std::string_view metin) {
  if (auto* trace = traceOf(world())) trace->text(ad, metin);
}

void UIYonetimi::Goster(const engine::Ref<engine::GameObject>& nesne, std::string_view ad, bool gorunur) {
  if (nesne) nesne->setActive(gorunur);
  gorunurluk(ad, gorunur);
}

void UIYonetimi::PuanYazisiniGuncelle(int toplam) { yazi("puanYazi", std::to_string(toplam)); }

void UIYonetimi::NormalLevelGostergeAktif(int bolumno) {
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bonusGrafik", false);
  gorunurluk("bossGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", std::to_string(bolumno + 1));
}

void UIYonetimi::SonrakiLevelBonus(int bolumno) {
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bonusGrafik", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bossGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", "");
}

void UIYonetimi::SonrakiLevelBoss(int bolumno) {
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bossGrafik", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bonusGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", "");
}

void UIYonetimi::BossLevel() {
  gorunurluk("bossBonusLevelGosterge", true);
  gorunurluk("pembeSlider", true);
  gorunurluk("ustBossGrafik", true);
  gorunurluk("normalLevelGosterge", false);
  gorunurluk("yesilSlider", false);
  gorunurluk("ustBonusGrafik", false);
}

void UIYonetimi::BonusLevel() {
  gorunurluk("bossBonusLevelGosterge", true);
  gorunurluk("yesilSlider", true);
  gorunurluk("ustBonusGrafik", true);
  gorunurluk("normalLevelGosterge", false);
  gorunurluk("pembeSlider", false);
  gorunurluk("ustBossGrafik", false);
}

void UIYonetimi::SliderGuncelle(float deger) {
  // The bars are not drawn yet; only a change is worth a line.
  if (deger == slider) return;
  slider = deger;
  traceLog(world(), fmt::format("UIYonetimi: bars at {}", deger));
}

void UIYonetimi::AcilisPaneliniKapat() { Goster(acilisPaneli, "acilisPaneli", false); }

void UIYonetimi::EkranaDokunmayiAc() {
  Goster(acilisPaneli, "acilisPaneli", false);
  if (auto* dokunma = world().findObjectOfType<EkranaDokunma>()) dokunma->dokunulabilir = true;
}

}  // namespace game
