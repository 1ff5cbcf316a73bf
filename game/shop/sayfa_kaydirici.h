#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "engine/ui/pointer.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

// The pager of a shop panel: its children are pages laid side by side; a swipe turns one page,
// a short one springs back, and the ends hold. It shows the page's title and a row of dots, and
// lets the random-unlock button be pressed only on the page of random items.
class SayfaKaydirici : public engine::Component, public engine::ui::PointerHandler {
 public:
  glm::vec3 panelPozisyon{0.0f};  // rest position; taken from the pager as it starts
  float maxFark = 0.2f;           // share of the width a swipe must pass to turn the page
  float yumusatma = 0.5f;         // seconds of a slide
  engine::Ref<engine::ui::Button> rastgeleAcDugmesi;
  // The title of the page whose items the random draw unlocks; the button works only there.
  std::string rastgeleSayfaBasligi = "SKINS";
  engine::Ref<engine::ui::Text> sayfaBaslikYazisi;
  engine::Ref<engine::GameObject> sayfaGostericisi;
  engine::TemplateRef sayfaDugmesi;
  float sayfaDugmesiAraligi = 36.0f;  // reference pixels between the dots' centres
  glm::vec4 aktifRenk{1.0f};
  glm::vec4 pasifRenk{1.0f, 1.0f, 1.0f, 0.4f};

  void start() override;

  void SayfayiEkranaGetir(int gelensayfano);
  void onDrag(const engine::ui::PointerEvent& eventData) override;
  void onEndDrag(const engine::ui::PointerEvent& eventData) override;
  bool acceptsPress() const override { return false; }

  int sayfaNo() const { return sayfaNo_; }
  int sayfaSayisi() const { return static_cast<int>(gameObject().childCount()); }
  // One page step: a page's width and the gap after it.
  float adim() const { return disgenislik - kaydirmamiktari; }
  const std::vector<std::string>& sayfaBasliklari() const { return sayfaBasliklari_; }
  // Slides still running.
  int kayanlar() const { return kayanlar_; }

  static void kaydet(engine::TypeRegistry& types);

 private:
  void yenile();
  void kaydir(glm::vec3 hedef);
  engine::Routine kay(glm::vec3 baslangic, glm::vec3 hedef);
  // The finger's travel to the left since the press, in the canvas's units.
  static float surukleme(const engine::ui::PointerEvent& e);

  std::vector<engine::Ref<engine::GameObject>> sayfaDugmeleri_;
  std::vector<std::string> sayfaBasliklari_;
  int sayfaNo_ = 0;
  float disgenislik = 0, icgenislik = 0, birakilacakbosluk = 0, aralik = 0, kaydirmamiktari = 0;
  int kayanlar_ = 0;
};

}  // namespace game
