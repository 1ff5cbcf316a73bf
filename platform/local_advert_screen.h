#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine::ui {
class DrawList;
}

namespace platform {

// The house adverts of the local advertising service, drawn as interface commands over the game.

enum class FullScreenAdvert { None, Interstitial, Rewarded };

// What the adverts show at one moment.
struct AdvertView {
  bool banner = false;
  FullScreenAdvert full = FullScreenAdvert::None;
  double shownSeconds = 0.0;  // how long the full-screen advert has been up
  double videoSeconds = 5.0;  // a rewarded video's length
  double clock = 0.0;         // seconds of the service's life, for motion
};

// The parts of an advert that answer a click.
enum class AdvertButton { None, Banner, Close, Skip, Action, Backdrop };

// Texture ids of the game's pictures the adverts use; 0 where one is missing.
struct AdvertPictures {
  std::uint32_t coin = 0;
  std::uint32_t skin = 0;
  std::uint32_t knives[3] = {0, 0, 0};
  std::uint32_t star = 0;
  std::uint32_t dot = 0;
  std::uint32_t gift = 0;
};

// The button under `point` on a screen of `size`, pixels with y down: Backdrop for any other
// point of a full-screen advert, None where no advert is.
AdvertButton advertButtonAt(const AdvertView& view, glm::vec2 point, glm::vec2 size);

// Lists the view's drawing into `out`, on top of what it holds.
void drawAdverts(engine::ui::DrawList& out, const AdvertView& view, const AdvertPictures& pictures, glm::vec2 size);

}  // namespace platform
