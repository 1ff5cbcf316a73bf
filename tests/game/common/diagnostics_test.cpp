/*
 * Checks the on-screen frame time counter and the spinning progress picture by stepping a world
 * with chosen frame lengths. The fixture pairs the world with a UI system, which supplies the
 * screen size that the counter's font is checked against. Both components are tested with a
 * changed time scale, since they run on unscaled time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "game/common/diagnostics_types.h"
#include "game/common/fps_gosterge.h"
#include "game/common/spinner.h"
#include "tests/support/types.h"

namespace game {
namespace {

// The tests add Canvas and Text next to the diagnostics components, so the registry needs both
// sets.
const engine::TypeRegistry& diagnosticsTypes() {
  return korvalen::test::typesOnce([](engine::TypeRegistry& t) {
    engine::ui::registerUiTypes(t);
    registerDiagnosticsTypes(t);
  });
}

class Diagnostics : public ::testing::Test {
 protected:
  void frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) world.frame(seconds);
  }

  engine::World world{diagnosticsTypes()};
  // Declared after the world it refers to, so it is built later and destroyed first.
  engine::ui::UiSystem ui{world};
};

TEST_F(Diagnostics, FpsGostergeSmoothsTheFrameTime) {
  engine::GameObject& canvas = world.spawn("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  engine::GameObject& o = world.spawn("Fps", &canvas);
  auto& fps = o.addComponent<FpsGosterge>();
  world.time().timeScale = 0.5f;  // unscaled time is what counts

  // The average starts at 0 and takes a tenth of the gap each frame: 16.67 ms * 0.1 = 1.67 ms,
  // shown as 1.7 ms and 600 fps.
  frames(1, 1.0 / 60.0);  // a tenth of the way from nothing
  EXPECT_EQ(fps.metin(), "1.7 ms (600 fps)");
  frames(200, 1.0 / 60.0);
  EXPECT_EQ(fps.metin(), "16.7 ms (60 fps)");
  // The expected average is 16.67 + (100 - 16.67) * 0.1 = 25 ms.
  frames(1, 0.1);  // one slow frame moves the average a tenth of the way
  EXPECT_NEAR(fps.ortalamaSure(), 1.0f / 60.0f + (0.1f - 1.0f / 60.0f) * 0.1f, 1e-4f);
  frames(300, 0.05);
  EXPECT_EQ(fps.metin(), "50.0 ms (20 fps)");

  // The test added neither a Text nor a UiRect, so both come from the counter itself. Anchor and
  // pivot (0, 1) pin it to the top left corner.
  const auto* text = o.getComponent<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->color, glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(text->alignment, engine::ui::TextAnchor::UpperLeft);
  EXPECT_NEAR(text->fontSize, ui.screenSize().y / 50.0f, 1e-3f);
  const auto* rect = o.getComponent<engine::ui::UiRect>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin, glm::vec2(0, 1));
  EXPECT_EQ(rect->pivot, glm::vec2(0, 1));
}

TEST_F(Diagnostics, FpsGostergeWritesIntoTheTextAlreadyThere) {
  engine::GameObject& o = world.spawn("Fps");
  auto& own = o.addComponent<engine::ui::Text>();
  o.addComponent<FpsGosterge>();
  // A first frame of 20 ms shows as a tenth of that, 2.0 ms. Finding it in the existing Text, with
  // a count of one, proves that no second Text was added.
  frames(1, 0.02);
  EXPECT_EQ(own.text(), "2.0 ms (500 fps)");
  std::vector<engine::ui::Text*> texts;
  o.getComponents(texts);
  EXPECT_EQ(texts.size(), 1u);
}

TEST_F(Diagnostics, SpinnerTurnsItsPictureAboutTheViewAxis) {
  engine::GameObject& o = world.spawn("Spinner");
  engine::GameObject& progress = world.spawn("Progress", &o);
  auto& spinner = o.addComponent<Spinner>();
  EXPECT_EQ(spinner.RotationSpeed, 100.0f);
  spinner.Progress = &progress;
  spinner.RotationSpeed = 90;
  world.time().timeScale = 0;  // a paused game still shows it turning

  // Sixty frames make one second, so 90 degrees per second gives 90 degrees.
  frames(60, 1.0 / 60.0);
  const glm::vec3 angles = progress.localEulerAngles();
  EXPECT_NEAR(angles.z, 90.0f, 0.05f);
  EXPECT_NEAR(angles.x, 0.0f, 0.05f);
  EXPECT_NEAR(angles.y, 0.0f, 0.05f);
  // Three more seconds bring the total to 360 degrees. Rounding can leave the angle just above 0
  // or just below 360, so both are accepted.
  frames(180, 1.0 / 60.0);  // past a full turn it reads back into [0, 360)
  const float z = progress.localEulerAngles().z;
  EXPECT_TRUE(z < 0.1f || z > 359.9f) << z;

  spinner.Progress = nullptr;
  frames(1, 1.0 / 60.0);  // nothing to turn: nothing happens
}

}  // namespace
}  // namespace game
