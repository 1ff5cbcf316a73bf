/*
 * Turns the advert state of one moment into draw commands, and a point on the screen into the
 * advert part under it. Both entry points, drawAdverts and advertButtonAt, work out a Layout from
 * the screen size, so the picture and the clicks agree as long as both get the same view and size.
 * Nothing is kept between calls: motion comes from the times in the view. Commands are listed back
 * to front, so the order of calls decides what covers what. A full-screen advert replaces the
 * banner in both paths.
 */
#include "platform/local_advert_screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/ui/draw_list.h"

namespace platform {
namespace {

using engine::ui::DrawImage;
using engine::ui::DrawList;
using engine::ui::DrawText;
using engine::ui::HorizontalAlign;
using engine::ui::Rect;
using Colour = glm::vec4;

constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kInk{0.10f, 0.11f, 0.20f, 1.0f};
constexpr Colour kNight{0.07f, 0.09f, 0.17f, 1.0f};
constexpr Colour kOrange{1.0f, 0.55f, 0.12f, 1.0f};
constexpr Colour kOrangeDeep{0.86f, 0.38f, 0.05f, 1.0f};
constexpr Colour kGreen{0.27f, 0.78f, 0.36f, 1.0f};
constexpr Colour kGreenDeep{0.16f, 0.58f, 0.24f, 1.0f};
constexpr Colour kBadge{1.0f, 0.82f, 0.20f, 1.0f};
constexpr Colour kShade{0.0f, 0.0f, 0.0f, 0.5f};

// Blends channel by channel, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// callers keep it within 0 to 1.
Colour mix(Colour a, Colour b, float t) { return a + (b - a) * t; }

// Pixels per reference pixel of a 540 x 960 portrait screen.
float unitOf(glm::vec2 size) { return std::max(0.25f, std::min(size.x / 540.0f, size.y / 960.0f)); }

// The clickable places of the adverts, shared by the drawing and the hit test.
struct Layout {
  Rect banner;
  // Used for drawing only: a click here counts as a click on the banner.
  Rect bannerAction;
  Rect close;  // top right: the close button, or the countdown while a video runs
  Rect skip;   // top left, while a video runs
  Rect action;
};

// Sizes and margins scale with u but hang from the screen's edges, so on shapes other than 540 x
// 960 the parts keep to their edges and the space between them stretches.
Layout layoutOf(glm::vec2 size) {
  // Has a floor of 0.25: once the width is under 135 pixels or the height under 240, the parts
  // stop shrinking with the screen.
  const float u = unitOf(size);
  Layout l;
  // The strip keeps a 320 x 50 shape until 86 units cap it, so a wide screen does not get a huge
  // one. 1080 x 1920 (u = 2) gives min(168.75, 172), rounded to 169; 1920 x 1080 (u = 1.125) gives
  // min(300, 96.75), rounded to 97.
  const float bannerHeight = std::round(std::min(size.x * 50.0f / 320.0f, 86.0f * u));
  l.banner = {0.0f, size.y - bannerHeight, size.x, bannerHeight};
  l.bannerAction = {size.x - 150.0f * u, l.banner.y + bannerHeight * 0.22f, 130.0f * u, bannerHeight * 0.56f};
  const float d = 60.0f * u;
  l.close = {size.x - d - 22.0f * u, 26.0f * u, d, d};
  // Centred on the same line as the close button: 30 + 52 / 2 and 26 + 60 / 2 are both 56 units.
  l.skip = {22.0f * u, 30.0f * u, 150.0f * u, 52.0f * u};
  l.action = {size.x * 0.5f - 190.0f * u, size.y - 150.0f * u, 380.0f * u, 92.0f * u};
  return l;
}

// Shared by drawRewarded and advertButtonAt, so the close button starts to answer at the very
// moment it replaces the countdown. The exact end counts as over.
bool videoOver(const AdvertView& view) { return view.shownSeconds >= view.videoSeconds; }

// Drawing helpers ---------------------------------------------------------------------------

void box(DrawList& out, Rect r, Colour c, float radius = 0.0f) {
  DrawImage image;
  image.rect = r;
  image.color = c;
  image.cornerRadius = radius;
  out.image(image, {});
}

// A square box whose corner radius is half its side, which rounds it into a disc.
void circle(DrawList& out, glm::vec2 centre, float radius, Colour c) {
  box(out, {centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f}, c, radius);
}

void picture(DrawList& out, Rect r, std::uint32_t id, Colour tint = kWhite) {
  if (!id) return;
  DrawImage image;
  image.rect = r;
  image.color = tint;
  image.picture = id;
  out.image(image, {});
}

// `y` is the middle of the line.
void label(DrawList& out, std::string_view text, glm::vec2 at, float size, Colour c,
           HorizontalAlign align = HorizontalAlign::Center, bool bold = true, bool shadow = false) {
  DrawText t;
  // Moves up from the middle of the line by 0.62 of the text size: size 50 at y = 100 is placed at
  // 69.
  t.position = {at.x, at.y - size * 0.62f};
  t.size = size;
  t.color = c;
  t.align = align;
  t.bold = bold;
  if (shadow) {
    t.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    t.shadowOffset = {0.0f, size * 0.07f};
  }
  out.text(t, text);
}

// A raised button: a darker lip under a rounded face.
void button(DrawList& out, Rect r, Colour face, Colour lip, std::string_view text, float u) {
  const float radius = r.height * 0.5f;
  // The lip goes first and 6 units lower, so only its bottom edge shows once the face covers it.
  // That edge hangs below `r`, outside the area that takes clicks.
  box(out, {r.x, r.y + 6.0f * u, r.width, r.height}, lip, radius);
  box(out, r, face, radius);
  // A faint highlight, inset by 0.3 of the height at both ends to stay clear of the round corners.
  box(out, {r.x + r.height * 0.3f, r.y + 5.0f * u, r.width - r.height * 0.6f, r.height * 0.28f},
      {1.0f, 1.0f, 1.0f, 0.22f}, r.height * 0.14f);
  label(out, text, r.centre(), r.height * 0.42f, kWhite, HorizontalAlign::Center, true, true);
}

void adBadge(DrawList& out, glm::vec2 at, float u, std::string_view text = "Ad") {
  // The width is estimated from the length of the text, not measured: "Ad" gives 2 * 11 + 18 = 40
  // units, "Rewarded ad" 139. The length is in bytes, so a character outside ASCII would count
  // more than once.
  const float w = (text.size() * 11.0f + 18.0f) * u;
  box(out, {at.x, at.y, w, 26.0f * u}, kBadge, 6.0f * u);
  label(out, text, {at.x + w * 0.5f, at.y + 13.0f * u}, 17.0f * u, kInk);
}

void closeButton(DrawList& out, Rect r, float u) {
  circle(out, r.centre(), r.width * 0.5f, {0.0f, 0.0f, 0.0f, 0.55f});
  circle(out, r.centre(), r.width * 0.5f - 3.0f * u, {0.16f, 0.17f, 0.24f, 0.9f});
  label(out, "\u00d7", {r.centre().x, r.centre().y + 2.0f * u}, r.width * 0.72f, kWhite, HorizontalAlign::Center,
        false);
}

// The voxel world of the game, in `area`. `t` moves it: the course scrolls, the knife grows
// under the chef, and cut cubes fly; a still advert passes a fixed moment.
void voxelScene(DrawList& out, Rect area, float t, float u, const AdvertPictures& pictures) {
  // Blocks, hills and clouds run past the edges of the area and rely on this clip to be cut off.
  // It must be paired with the unclip at the end, so an early return in between would break the
  // drawing that follows.
  out.clip(area);
  const Colour skyTop{0.30f, 0.55f, 0.96f, 1.0f};
  const Colour skyLow{0.72f, 0.88f, 1.0f, 1.0f};
  constexpr int kBands = 14;
  const float ground = area.y + area.height * 0.74f;
  for (int i = 0; i < kBands; ++i) {
    const float y0 = area.y + (ground - area.y) * static_cast<float>(i) / kBands;
    const float y1 = area.y + (ground - area.y) * static_cast<float>(i + 1) / kBands;
    // One extra pixel of height overlaps the next band and hides seams from fractional edges.
    // Dividing by kBands - 1 lets the last band reach skyLow exactly.
    box(out, {area.x, y0, area.width, y1 - y0 + 1.0f}, mix(skyTop, skyLow, static_cast<float>(i) / (kBands - 1)));
  }
  // Sun and clouds.
  const glm::vec2 sun{area.x + area.width * 0.80f, area.y + area.height * 0.16f};
  circle(out, sun, 70.0f * u, {1.0f, 0.95f, 0.6f, 0.25f});
  circle(out, sun, 48.0f * u, {1.0f, 0.90f, 0.45f, 1.0f});
  for (int i = 0; i < 3; ++i) {
    // A cloud is 130 units wide and travels from 130 units left of the area to 130 units past its
    // right edge, so it is out of sight when it wraps.
    const float span = area.width + 260.0f * u;
    const float x = area.x - 130.0f * u + std::fmod(static_cast<float>(i) * 230.0f * u + t * 14.0f * u, span);
    const float y = area.y + area.height * (0.12f + 0.09f * static_cast<float>(i % 2)) + 60.0f * u * i;
    box(out, {x, y, 130.0f * u, 34.0f * u}, {1.0f, 1.0f, 1.0f, 0.9f}, 17.0f * u);
    box(out, {x + 26.0f * u, y - 20.0f * u, 64.0f * u, 40.0f * u}, {1.0f, 1.0f, 1.0f, 0.9f}, 20.0f * u);
  }
  // Far hills.
  for (int i = 0; i < 4; ++i) {
    const float w = 320.0f * u;
    const float x = area.x + static_cast<float>(i) * w * 0.72f - 60.0f * u - std::fmod(t * 8.0f * u, w * 0.72f);
    // The hills reach at most 170 units below the ground line. The course drawn next covers 286,
    // so their lower ends stay hidden.
    box(out, {x, ground - (90.0f + 40.0f * static_cast<float>(i % 2)) * u, w, 260.0f * u}, {0.45f, 0.74f, 0.52f, 1.0f},
        120.0f * u);
  }
  // The course: a grass row over dirt, in blocks that scroll past.
  const float b = 44.0f * u;
  // Wraps after two blocks, not one, because the colours alternate: a wrap of one block would swap
  // light and dark at every jump.
  const float scroll = std::fmod(t * 70.0f * u, 2.0f * b);
  for (float x = area.x - scroll; x < area.x + area.width; x += b) {
    // The block's index counted from the first one drawn. Rounding matters because x is built up
    // by repeated addition: a quotient of 1.9999 must count as 2, not be cut to 1.
    const bool odd = static_cast<int>(std::round((x - area.x + scroll) / b)) % 2 != 0;
    box(out, {x, ground, b + 0.5f, b * 0.5f}, odd ? Colour{0.40f, 0.78f, 0.32f, 1} : Colour{0.33f, 0.70f, 0.27f, 1});
    for (int row = 0; row < 6; ++row) {
      // Shifting the parity by the column makes a checkerboard of the dirt.
      const bool dark = (row + (odd ? 1 : 0)) % 2 != 0;
      box(out, {x, ground + b * 0.5f + b * static_cast<float>(row), b + 0.5f, b + 0.5f},
          dark ? Colour{0.50f, 0.34f, 0.21f, 1} : Colour{0.58f, 0.40f, 0.25f, 1});
    }
  }
  // Crates ahead, to be cut.
  const float crateX = area.x + area.width * 0.66f;
  // In blocks: x from crateX, y the height of the crate's top above the ground. Two stand side by
  // side and the third rests across the middle of them.
  constexpr std::array<glm::vec2, 3> kCrates{glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0.5f, 2)};
  for (const glm::vec2 at : kCrates) {
    const Rect c{crateX + at.x * b, ground - at.y * b, b, b};
    box(out, c, {0.72f, 0.47f, 0.22f, 1.0f}, 4.0f * u);
    box(out, {c.x + 5 * u, c.y + 5 * u, c.width - 10 * u, c.height - 10 * u}, {0.85f, 0.60f, 0.30f, 1.0f}, 3.0f * u);
    box(out, {c.x + 5 * u, c.y + c.height * 0.45f, c.width - 10 * u, c.height * 0.1f}, {0.72f, 0.47f, 0.22f, 1.0f});
  }
  // Cut cubes flying off the crates.
  for (int i = 0; i < 6; ++i) {
    // Each cube repeats its flight every 1 / 0.9, about 1.1 seconds. The 0.17 offsets spread the
    // cubes out, so even at t = 0 they stand at phases 0, 0.17, 0.34 and on to 0.85 instead of in
    // one heap.
    const float phase = std::fmod(t * 0.9f + static_cast<float>(i) * 0.17f, 1.0f);
    const float cx = crateX + b + phase * (60.0f + 25.0f * i) * u;
    // The sine lifts the cube and brings it back, while the last term sinks it steadily: it starts
    // 88 units above the ground and ends 28 above it.
    const float cy = ground - 2.0f * b - std::sin(phase * 3.1416f) * (80.0f + 12.0f * i) * u + phase * 60.0f * u;
    const float s = (12.0f - static_cast<float>(i)) * u;
    box(out, {cx, cy, s, s}, i % 2 ? Colour{0.85f, 0.60f, 0.30f, 1} : Colour{0.98f, 0.76f, 0.40f, 1}, 2.0f * u);
  }
  // A zombie waiting further on.
  const float zx = area.x + area.width * 0.86f;
  // The zombie's parts are placed in multiples of zb from its left edge and the ground, so
  // changing this one number resizes it with its feet still on the grass.
  const float zb = b * 0.62f;
  box(out, {zx, ground - zb * 1.2f, zb * 0.42f, zb * 1.2f}, {0.22f, 0.30f, 0.42f, 1});
  box(out, {zx + zb * 0.55f, ground - zb * 1.2f, zb * 0.42f, zb * 1.2f}, {0.22f, 0.30f, 0.42f, 1});
  box(out, {zx - zb * 0.05f, ground - zb * 2.7f, zb * 1.1f, zb * 1.6f}, {0.36f, 0.52f, 0.30f, 1}, 3 * u);
  box(out, {zx - zb * 0.75f, ground - zb * 2.5f, zb * 0.9f, zb * 0.36f}, {0.52f, 0.78f, 0.42f, 1}, 3 * u);
  box(out, {zx - zb * 0.05f, ground - zb * 3.85f, zb * 1.1f, zb * 1.1f}, {0.52f, 0.78f, 0.42f, 1}, 4 * u);
  box(out, {zx + zb * 0.12f, ground - zb * 3.5f, zb * 0.22f, zb * 0.22f}, {0.9f, 0.15f, 0.1f, 1});
  box(out, {zx + zb * 0.55f, ground - zb * 3.5f, zb * 0.22f, zb * 0.22f}, {0.9f, 0.15f, 0.1f, 1});

  // The chef on a growing knife.
  const float grow = 0.35f + 0.65f * (0.5f - 0.5f * std::cos(t * 2.4f));
  const float knifeHeight = (40.0f + 150.0f * grow) * u;
  const float cx = area.x + area.width * 0.30f;
  const float kw = 16.0f * u;
  box(out, {cx - kw * 0.9f, ground - 22.0f * u, kw * 1.8f, 22.0f * u}, {0.42f, 0.24f, 0.12f, 1}, 4 * u);
  box(out, {cx - kw * 0.5f, ground - 22.0f * u - knifeHeight, kw, knifeHeight}, {0.80f, 0.85f, 0.90f, 1}, 3 * u);
  box(out, {cx + kw * 0.15f, ground - 22.0f * u - knifeHeight, kw * 0.35f, knifeHeight}, {0.93f, 0.96f, 1.0f, 1});
  // The tip of the blade. Every part of the chef is measured up from here, so the whole figure
  // rides on the knife as it grows.
  const float feet = ground - 22.0f * u - knifeHeight;
  const float s = 26.0f * u;  // one voxel of the chef
  box(out, {cx - s * 0.9f, feet - s * 1.2f, s * 0.75f, s * 1.2f}, {0.20f, 0.22f, 0.30f, 1});
  box(out, {cx + s * 0.15f, feet - s * 1.2f, s * 0.75f, s * 1.2f}, {0.20f, 0.22f, 0.30f, 1});
  box(out, {cx - s * 1.1f, feet - s * 2.9f, s * 2.2f, s * 1.8f}, kWhite, 5 * u);
  box(out, {cx - s * 0.08f, feet - s * 2.6f, s * 0.16f, s * 0.16f}, {0.3f, 0.3f, 0.35f, 1});
  box(out, {cx - s * 0.08f, feet - s * 2.1f, s * 0.16f, s * 0.16f}, {0.3f, 0.3f, 0.35f, 1});
  box(out, {cx - s * 1.0f, feet - s * 2.95f, s * 2.0f, s * 0.3f}, {0.88f, 0.18f, 0.16f, 1});
  box(out, {cx - s * 0.85f, feet - s * 4.5f, s * 1.7f, s * 1.6f}, {0.99f, 0.80f, 0.64f, 1}, 4 * u);
  box(out, {cx - s * 0.35f, feet - s * 4.0f, s * 0.22f, s * 0.3f}, kInk);
  box(out, {cx + s * 0.35f, feet - s * 4.0f, s * 0.22f, s * 0.3f}, kInk);
  box(out, {cx - s * 0.55f, feet - s * 3.45f, s * 1.3f, s * 0.25f}, {0.32f, 0.18f, 0.10f, 1}, 3 * u);
  box(out, {cx - s * 0.9f, feet - s * 5.0f, s * 1.8f, s * 0.55f}, kWhite, 3 * u);
  box(out, {cx - s * 0.75f, feet - s * 6.2f, s * 1.5f, s * 1.3f}, kWhite, 12 * u);

  // Coins over the course.
  for (int i = 0; i < 4; ++i) {
    // The same speed and wrap as the course, so the coins hold their place over the blocks.
    const float x = area.x + area.width * (0.44f + 0.11f * static_cast<float>(i)) - std::fmod(t * 70.0f * u, 2 * b);
    // Adding i to the angle puts each coin at another point of the bob, between 164 and 216 units
    // above the ground.
    const float y = ground - (190.0f + 26.0f * std::sin(t * 3.0f + i)) * u;
    const float r = 20.0f * u;
    if (pictures.coin) {
      picture(out, {x - r, y - r, 2 * r, 2 * r}, pictures.coin);
    } else {
      circle(out, {x, y}, r, {1.0f, 0.80f, 0.16f, 1});
    }
  }
  // Titles, cards and bars drawn after the scene must not be cut to its area.
  out.unclip();
}

// The numbers of the countdown, kept without allocating.
std::string_view secondsText(std::array<char, 8>& buffer, int seconds) {
  // to_chars writes no terminator, so the length comes from the end pointer. The view points into
  // `buffer` and is good only while the caller's array lives and is unchanged. Eight characters
  // hold up to 99999999.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
  return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

void drawBanner(DrawList& out, const Layout& l, const AdvertPictures& pictures, float t, float u) {
  const Rect r = l.banner;
  box(out, r, kNight);
  box(out, {r.x, r.y, r.width, 3.0f * u}, kOrange);
  // The icon breathes, to catch the eye.
  const float pulse = 1.0f + 0.04f * std::sin(t * 3.0f);
  const float icon = r.height * 0.70f * pulse;
  // Half the change in size is added back to the left edge, so the icon swells about its centre.
  // The 1.5 units are half the orange stripe's height, which centres the icon in the space under
  // the stripe.
  const Rect iconRect{r.x + 14.0f * u + (r.height * 0.70f - icon) * 0.5f, r.y + (r.height - icon) * 0.5f + 1.5f * u,
                      icon, icon};
  box(out, iconRect, kOrange, 12.0f * u);
  box(out, {iconRect.x, iconRect.y + icon * 0.55f, icon, icon * 0.45f}, kOrangeDeep, 12.0f * u);
  // Without a skin picture the coin stands in; with neither, the plain orange tile remains.
  picture(out, {iconRect.x + icon * 0.1f, iconRect.y + icon * 0.1f, icon * 0.8f, icon * 0.8f},
          pictures.skin ? pictures.skin : pictures.coin);
  // Measured from the icon's resting size, not the pulsing one, or the text would shake with it.
  const float textX = r.x + 14.0f * u + r.height * 0.70f + 14.0f * u;
  label(out, "KORVALEN", {textX, r.y + r.height * 0.36f}, r.height * 0.30f, kWhite, HorizontalAlign::Left, true);
  label(out, "Grow the knife, slice zombies!", {textX, r.y + r.height * 0.70f}, r.height * 0.21f,
        {0.75f, 0.80f, 0.92f, 1.0f}, HorizontalAlign::Left, false);
  button(out, l.bannerAction, kGreen, kGreenDeep, "PLAY", u);
  // Sits just above the strip, outside l.banner, so a click on the badge does not count as one on
  // the banner.
  adBadge(out, {r.x + r.width - 68.0f * u, r.y - 22.0f * u}, u * 0.8f, "Ad");
}

void drawInterstitial(DrawList& out, const Layout& l, const AdvertView& view, const AdvertPictures& pictures,
                      glm::vec2 size, float u) {
  const Rect screen{0.0f, 0.0f, size.x, size.y};
  box(out, screen, kNight);
  // Time 0 on every frame gives a still picture. The scene's ground lies at 0.74 * 0.72, about
  // 0.533 of the screen height, just above the card's top at 0.555, so the card hides the dirt but
  // not the figures.
  voxelScene(out, {0.0f, 0.0f, size.x, size.y * 0.72f}, 0.0f, u, pictures);
  // Title over the sky.
  box(out, {0.0f, 0.0f, size.x, 196.0f * u}, {0.05f, 0.10f, 0.30f, 0.35f});
  label(out, "KORVALEN", {size.x * 0.5f, 106.0f * u}, 80.0f * u, kWhite, HorizontalAlign::Center, true, true);
  label(out, "Grow the knife, slice zombies!", {size.x * 0.5f, 164.0f * u}, 29.0f * u, {1.0f, 0.93f, 0.70f, 1.0f},
        HorizontalAlign::Center, true, true);
  // The card below.
  const Rect card{26.0f * u, size.y * 0.555f, size.x - 52.0f * u, size.y * 0.445f - 26.0f * u};
  box(out, {card.x, card.y + 8 * u, card.width, card.height}, {0, 0, 0, 0.35f}, 28.0f * u);
  box(out, card, {0.98f, 0.97f, 0.94f, 1.0f}, 28.0f * u);
  label(out, "New knives are waiting", {size.x * 0.5f, card.y + 44.0f * u}, 30.0f * u, kInk);
  const float tile = 104.0f * u;
  const float gap = 22.0f * u;
  // Centres the row of tiles: 3 * 104 + 2 * 22 = 356 units, which leaves 92 on each side of a
  // 540-unit screen.
  const float left = size.x * 0.5f - (3 * tile + 2 * gap) * 0.5f;
  const std::array<Colour, 3> tiles{Colour{0.93f, 0.88f, 1.0f, 1}, Colour{0.86f, 0.95f, 1.0f, 1},
                                    Colour{1.0f, 0.91f, 0.82f, 1}};
  for (int i = 0; i < 3; ++i) {
    const Rect r{left + static_cast<float>(i) * (tile + gap), card.y + 78.0f * u, tile, tile};
    box(out, r, tiles[static_cast<size_t>(i)], 20.0f * u);
    picture(out, {r.x + 12 * u, r.y + 12 * u, r.width - 24 * u, r.height - 24 * u}, pictures.knives[i]);
  }
  // Rating.
  const float starY = card.y + 78.0f * u + tile + 34.0f * u;
  for (int i = 0; i < 5; ++i) {
    const Rect r{size.x * 0.5f - 120.0f * u + static_cast<float>(i) * 34.0f * u, starY - 15 * u, 30 * u, 30 * u};
    if (pictures.star) {
      picture(out, r, pictures.star);
    } else {
      circle(out, r.centre(), 13 * u, kBadge);
    }
  }
  label(out, "4.8", {size.x * 0.5f + 76.0f * u, starY}, 26.0f * u, kInk, HorizontalAlign::Left);
  button(out, l.action, kOrange, kOrangeDeep, "PLAY NOW", u);
  adBadge(out, {22.0f * u, 34.0f * u}, u);
  if (view.shownSeconds >= 0.0) closeButton(out, l.close, u);
}

void drawRewarded(DrawList& out, const Layout& l, const AdvertView& view, const AdvertPictures& pictures,
                  glm::vec2 size, float u) {
  const bool over = videoOver(view);
  box(out, {0.0f, 0.0f, size.x, size.y}, {0, 0, 0, 1});
  // The video frame: the game playing, letterboxed.
  const Rect video{0.0f, size.y * 0.14f, size.x, size.y * 0.66f};
  // Once over, the time stays at the video's length and the scene freezes on its last frame.
  voxelScene(out, video, static_cast<float>(over ? view.videoSeconds : view.shownSeconds) + 0.6f, u, pictures);
  label(out, "KORVALEN", {size.x * 0.5f, video.y + 60.0f * u}, 56.0f * u, kWhite, HorizontalAlign::Center, true, true);
  // The top bar: skip on the left while it runs, the countdown or the close button on the right.
  if (!over) {
    box(out, l.skip, {1.0f, 1.0f, 1.0f, 0.12f}, l.skip.height * 0.5f);
    label(out, "\u00d7  Skip", l.skip.centre(), 26.0f * u, {1.0f, 1.0f, 1.0f, 0.8f});
    // The share still to run, which empties the ring: 2 seconds into a 5-second video it is 0.6,
    // while the progress bar below stands at 0.4. The floor of 0.001 keeps the division away from
    // zero.
    const float fraction =
        static_cast<float>(std::clamp(1.0 - view.shownSeconds / std::max(0.001, view.videoSeconds), 0.0, 1.0));
    const glm::vec2 c = l.close.centre();
    const float radius = l.close.width * 0.5f;
    circle(out, c, radius, {1.0f, 1.0f, 1.0f, 0.18f});
    if (pictures.dot) {
      DrawImage ring;
      // The dot picture's disc fills 80 % of it.
      ring.rect = {c.x - radius / 0.8f, c.y - radius / 0.8f, radius * 2.0f / 0.8f, radius * 2.0f / 0.8f};
      ring.color = kBadge;
      ring.picture = pictures.dot;
      ring.fill = engine::ui::FillMethod::Radial360;
      ring.fillAmount = fraction;
      ring.fillOrigin = 2.0f;
      ring.clockwise = false;
      out.image(ring, {});
    }
    // Covers the middle of the radial fill, leaving a ring 6 units wide and a dark ground for the
    // digits.
    circle(out, c, radius - 6.0f * u, {0.08f, 0.08f, 0.12f, 1.0f});
    std::array<char, 8> digits{};
    // Rounded up, so a 5-second video opens on 5 and shows 1 through its whole last second instead
    // of 0.
    const int left = static_cast<int>(std::ceil(view.videoSeconds - view.shownSeconds));
    label(out, secondsText(digits, std::max(1, left)), {c.x, c.y + 2 * u}, radius * 0.95f, kWhite);
  } else {
    closeButton(out, l.close, u);
  }
  adBadge(out, {22.0f * u, size.y * 0.14f - 40.0f * u}, u, "Rewarded ad");
  // Under the video: progress and what the player gets.
  const float progress =
      static_cast<float>(std::clamp(view.shownSeconds / std::max(0.001, view.videoSeconds), 0.0, 1.0));
  const Rect bar{0.0f, video.y + video.height - 6.0f * u, size.x, 6.0f * u};
  box(out, bar, {1.0f, 1.0f, 1.0f, 0.25f});
  box(out, {bar.x, bar.y, bar.width * progress, bar.height}, kBadge);
  const float giftSize = (over ? 70.0f : 56.0f) * u;
  const float below = video.y + video.height;
  picture(out, {size.x * 0.5f - giftSize * 0.5f, below + 18.0f * u, giftSize, giftSize}, pictures.gift);
  const float textY = below + 112.0f * u;
  label(out, over ? "Your reward is ready!" : "Watch it all to win your reward!", {size.x * 0.5f, textY},
        (over ? 36.0f : 28.0f) * u, over ? kBadge : kWhite);
  label(out, over ? "Close it and play on" : "Close it now and the reward is lost", {size.x * 0.5f, textY + 44.0f * u}, 24.0f * u,
        {0.70f, 0.74f, 0.85f, 1.0f}, HorizontalAlign::Center, false);
}

}  // namespace

AdvertButton advertButtonAt(const AdvertView& view, glm::vec2 point, glm::vec2 size) {
  const Layout l = layoutOf(size);
  switch (view.full) {
    case FullScreenAdvert::Interstitial:
      if (l.close.contains(point)) return AdvertButton::Close;
      if (l.action.contains(point)) return AdvertButton::Action;
      return AdvertButton::Backdrop;
    case FullScreenAdvert::Rewarded:
      // While the video runs the countdown occupies the close button's place, and a click there
      // gives Backdrop.
      if (videoOver(view)) {
        if (l.close.contains(point)) return AdvertButton::Close;
      } else if (l.skip.contains(point)) {
        return AdvertButton::Skip;
      }
      // Anything else on a full-screen advert stops here, so a click never falls through to the
      // banner, which is not drawn at that time either.
      return AdvertButton::Backdrop;
    case FullScreenAdvert::None: break;
  }
  if (view.banner && l.banner.contains(point)) return AdvertButton::Banner;
  return AdvertButton::None;
}

// Must get the size that advertButtonAt gets, or clicks land beside the drawn buttons.
void drawAdverts(DrawList& out, const AdvertView& view, const AdvertPictures& pictures, glm::vec2 size) {
  const Layout l = layoutOf(size);
  const float u = unitOf(size);
  switch (view.full) {
    case FullScreenAdvert::Interstitial: drawInterstitial(out, l, view, pictures, size, u); return;
    case FullScreenAdvert::Rewarded: drawRewarded(out, l, view, pictures, size, u); return;
    case FullScreenAdvert::None: break;
  }
  if (view.banner) drawBanner(out, l, pictures, static_cast<float>(view.clock), u);
}

}  // namespace platform
