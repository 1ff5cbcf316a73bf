#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class BolumlerYonetimi;

// A button that gives gold for a rewarded video watched to the end, as flying coins. While no video
// is ready it shows its loading sign and does nothing.
class VideoIzlePuanKazanDugme : public engine::Component, public VideoAlici {
 public:
  VideoIzlePuanKazanDugme() : VideoAlici(Sira::VideoIzlePuanKazanDugme) {}

  int verilecekPuan = 0;                       // gold given; a coin carries 10
  engine::Ref<engine::GameObject> yukleniyor;  // the loading sign
  engine::Ref<engine::ui::Button> dugme;       // its own button, found at start
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;

  void start() override;
  void update() override;

  void DugmeTiklandi();
  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override {}

  static void kaydet(engine::TypeRegistry& types);

 private:
  bool hazir() const;
};

}  // namespace game
