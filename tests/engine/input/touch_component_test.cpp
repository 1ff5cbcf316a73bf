#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "tests/support/types.h"

namespace engine {
namespace {

// A component that reads the first touch every frame, as the game's touch reader does.
class TouchReader : public Component {
 public:
  std::vector<TouchPhase> seen;
  void update() override {
    const Input* input = world().service<Input>();
    if (input && input->touchCount() > 0) seen.push_back(input->touch(0).phase);
  }
};

TEST(TouchInComponents, AComponentSeesBeganStationaryEndedInOrder) {
  World world(korvalen::test::typesOnce([](TypeRegistry& t) { t.add<TouchReader>("TouchReader"); }));
  Input input;
  world.provide<Input>(&input);
  auto& reader = world.spawn("okuyucu").addComponent<TouchReader>();
  // The host's frame: phases advance, script and window events arrive, then the world runs.
  const auto frame = [&](auto&& events) {
    input.beginFrame();
    events();
    world.frame(1.0 / 60);
  };
  frame([] {});
  frame([&] { input.fingerDown(0); });
  frame([] {});
  frame([] {});
  frame([&] { input.fingerUp(0); });
  frame([] {});
  EXPECT_EQ(reader.seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary,
                                                  TouchPhase::Ended}));
}

}  // namespace
}  // namespace engine
