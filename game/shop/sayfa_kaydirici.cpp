/*
 * Lays the pager's children out in a row and slides the whole row to show one page. start measures
 * the widths, places the pages and creates the dots. A swipe or SayfayiEkranaGetir then picks a
 * page, moves the rest position panelPozisyon by whole steps and starts a slide towards it. yenile
 * brings title, button and dots into line with sayfaNo_, so it runs after a page change.
 */
#include "game/shop/sayfa_kaydirici.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/common/game_services.h"
#include "game/shop/kaydir.h"

namespace game {

namespace {

// A missing object or one without a UiRect counts as 0 wide; onEndDrag ignores swipes while the
// outer width is 0.
float genislik(const engine::GameObject* o) {
  const auto* r = o ? o->getComponent<engine::ui::UiRect>() : nullptr;
  return r ? r->width() : 0.0f;
}

}  // namespace

void SayfaKaydirici::kaydet(engine::TypeRegistry& types) {
  types.add<SayfaKaydirici>("SayfaKaydirici")
      .field("maxFark", &SayfaKaydirici::maxFark)
      .field("yumusatma", &SayfaKaydirici::yumusatma)
      .field("rastgeleAcDugmesi", &SayfaKaydirici::rastgeleAcDugmesi)
      .field("rastgeleSayfaBasligi", &SayfaKaydirici::rastgeleSayfaBasligi)
      .field("sayfaBaslikYazisi", &SayfaKaydirici::sayfaBaslikYazisi)
      .field("sayfaGostericisi", &SayfaKaydirici::sayfaGostericisi)
      .field("sayfaDugmesi", &SayfaKaydirici::sayfaDugmesi)
      .field("sayfaDugmesiAraligi", &SayfaKaydirici::sayfaDugmesiAraligi)
      .field("aktifRenk", &SayfaKaydirici::aktifRenk)
      .field("pasifRenk", &SayfaKaydirici::pasifRenk);
}

void SayfaKaydirici::start() {
  engine::GameObject& o = gameObject();
  panelPozisyon = o.localPosition();
  sayfaDugmeleri_.clear();
  sayfaBasliklari_.clear();

  disgenislik = genislik(&o);
  icgenislik = genislik(o.child(0));
  // With 1000 outside and 800 inside this is 100, aralik is 50 and kaydirmamiktari 150, so adim()
  // gives 850: a page plus its gap (800 + 50).
  birakilacakbosluk = (disgenislik - icgenislik) * 0.5f;
  aralik = birakilacakbosluk * 0.5f;
  kaydirmamiktari = birakilacakbosluk + aralik;

  glm::vec3 onceki{0.0f};
  for (size_t i = 0; i < o.childCount(); ++i) {
    engine::GameObject* sayfa = o.child(i);
    glm::vec3 p = i == 0 ? sayfa->localPosition() : onceki;
    p.x = i == 0 ? birakilacakbosluk : onceki.x + icgenislik + aralik;
    sayfa->setLocalPosition(p);
    onceki = p;
    sayfaBasliklari_.push_back(sayfa->name());
  }

  engine::Resources* kaynaklar = resourcesOf(world());
  if (sayfaGostericisi && sayfaDugmesi && kaynaklar) {
    const int n = sayfaSayisi();
    for (int i = 0; i < n; ++i) {
      engine::GameObject& nokta = kaynaklar->instantiate(world(), *sayfaDugmesi.target, sayfaGostericisi.get());
      if (auto* r = nokta.getComponent<engine::ui::UiRect>()) {
        // Centres the row of dots around x = 0: three dots 36 apart land at -36, 0 and 36.
        r->setAnchoredPosition({(static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * sayfaDugmesiAraligi, 0});
      }
      sayfaDugmeleri_.emplace_back(&nokta);
    }
  }
  yenile();
}

void SayfaKaydirici::yenile() {
  const std::string* baslik =
      sayfaNo_ >= 0 && sayfaNo_ < static_cast<int>(sayfaBasliklari_.size()) ? &sayfaBasliklari_[sayfaNo_] : nullptr;
  if (sayfaBaslikYazisi && baslik) sayfaBaslikYazisi->setText(*baslik);
  if (rastgeleAcDugmesi) rastgeleAcDugmesi->interactable = baslik && *baslik == rastgeleSayfaBasligi;
  for (size_t i = 0; i < sayfaDugmeleri_.size(); ++i) {
    if (!sayfaDugmeleri_[i]) continue;
    if (auto* resim = sayfaDugmeleri_[i]->getComponent<engine::ui::Image>()) {
      resim->color = static_cast<int>(i) == sayfaNo_ ? aktifRenk : pasifRenk;
    }
  }
}

float SayfaKaydirici::surukleme(const engine::ui::PointerEvent& e) {
  const float olcek = e.scale > 0 ? e.scale : 1.0f;
  return (e.pressPosition.x - e.position.x) / olcek;
}

// Counts from the rest position, not the present one, so repeated drag events don't add up.
void SayfaKaydirici::onDrag(const engine::ui::PointerEvent& eventData) {
  gameObject().setLocalPosition({panelPozisyon.x - surukleme(eventData), panelPozisyon.y, panelPozisyon.z});
}

void SayfaKaydirici::onEndDrag(const engine::ui::PointerEvent& eventData) {
  if (disgenislik <= 0) return;
  const float a = surukleme(eventData) / disgenislik;
  // With a width of 1000 and maxFark at 0.2, travel under 200 springs back. A positive share is a
  // swipe to the left, which leads to the next page.
  if (std::abs(a) < maxFark) {
    kaydir(panelPozisyon);
    return;
  }
  const int yeni = sayfaNo_ + (a > 0 ? 1 : -1);
  if (yeni >= 0 && yeni < sayfaSayisi()) {
    sayfaNo_ = yeni;
    const glm::vec3 hedef{panelPozisyon.x + (a > 0 ? -adim() : adim()), panelPozisyon.y, panelPozisyon.z};
    panelPozisyon = hedef;
    kaydir(hedef);
  } else {
    // Past an end the clamp gives back the page already shown; the inner max keeps the upper bound
    // from becoming -1 when there are no pages.
    sayfaNo_ = std::clamp(yeni, 0, std::max(sayfaSayisi() - 1, 0));
    kaydir(panelPozisyon);
  }
  yenile();
}

void SayfaKaydirici::SayfayiEkranaGetir(int gelensayfano) {
  if (gelensayfano == sayfaNo_) return;
  // Expects a page from 0 to sayfaSayisi() - 1. Going from page 0 to 2 with a step of 850 moves
  // the rest position 1700 to the left.
  const glm::vec3 hedef{panelPozisyon.x - adim() * static_cast<float>(gelensayfano - sayfaNo_), panelPozisyon.y,
                        panelPozisyon.z};
  sayfaNo_ = gelensayfano;
  panelPozisyon = hedef;
  kaydir(hedef);
  yenile();
}

void SayfaKaydirici::kaydir(glm::vec3 hedef) { startRoutine(kay(gameObject().localPosition(), hedef)); }

engine::Routine SayfaKaydirici::kay(glm::vec3 baslangic, glm::vec3 hedef) {
  ++kayanlar_;
  float t = 0;
  for (;;) {
    // A yumusatma of 0 or less makes t exactly 1 on the first pass; the loop ends above 1, so such
    // a slide takes two passes.
    t += yumusatma > 0 ? time().deltaTime / yumusatma : 1.0f;
    gameObject().setLocalPosition(baslangic + (hedef - baslangic) * Kaydir::yumusat(t));
    if (t > 1.0f) break;
    co_await engine::NextFrame{};
  }
  --kayanlar_;
}

}  // namespace game
