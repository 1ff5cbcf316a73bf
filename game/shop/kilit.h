#pragma once

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class OyunYonetimi;

// The lock of one shop button. Its state lives in the store under the button's object name (1
// locked, 0 unlocked) and, for an item that videos unlock, the videos watched under the name
// followed by "Reklam". A button unlocks by the random draw, by its videos, or by a level passed;
// nothing locks it again.
class Kilit : public engine::Component {
 public:
  int dugmeId = 0;
  bool kilitli = true;                            // the state of a first launch
  engine::Ref<engine::GameObject> orjinalGrafik;  // the item's picture; its colour is the locked look
  engine::Ref<engine::GameObject> seciliGrafik;   // the mark of the chosen item
  bool reklamlaAcilacak = false;
  int reklamSayisi = 1;
  engine::Ref<engine::GameObject> yukleniyor;    // shown while no video is ready
  engine::Ref<engine::GameObject> reklamPanosu;  // the counter and its mask
  engine::Ref<engine::ui::Text> reklamYazisi;
  engine::Ref<engine::ui::Image> reklamMaske;
  int izlenenreklamsayisi = 0;
  bool bolumleAcilacak = false;
  int acilacakBolumNo = 1;
  engine::Ref<engine::ui::Text> bolumYazisi;  // its parent is the level badge
  engine::Ref<engine::GameObject> grafik;     // mask that empties as levels pass

  std::string isim;                   // key of the lock state
  std::string reklamisim;             // key of the video counter
  std::optional<glm::vec4> mataryel;  // the locked look; empty once unlocked

  void onEnable() override;
  void update() override;

  void KilitAc();
  void ReklamYazisiniGuncelle(int deger);
  void SecilmisOlarakGoster(bool durum);

  // The stored lock state and video count, read without drawing: the shop asks about buttons of
  // panels that have not been opened yet.
  void KayitliDurumuOku();

  static void kaydet(engine::TypeRegistry& types);

 private:
  void anahtarlariAyarla();

  engine::Ref<OyunYonetimi> oyunYonetimi;
};

}  // namespace game
