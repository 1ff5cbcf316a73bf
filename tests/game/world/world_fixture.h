#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/render/scene/render_components.h"
#include "engine/store/store.h"
#include "tests/game/services/ses_kurulumu.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game::test {

inline const engine::TypeRegistry& worldTypes() { return korvalen::test::gameTypes(); }

// A bare world with a store in a fresh folder and sound on a silent device; objects are built by
// code, frames are 1/60 s.
class WorldFixture : public ::testing::Test {
 protected:
  explicit WorldFixture(std::uint64_t seed = 11) {
    store = std::make_unique<engine::Store>(folder_.path());
    trace = std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_ / "trace.jsonl"));
    world = std::make_unique<engine::World>(worldTypes(), seed);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
    ses.provide(*world);
  }
  ~WorldFixture() override {
    world.reset();
    store.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->frame(1.0 / 60);
      ses.advance(1.0 / 60);
    }
  }

  // The trace's events of one kind so far (every line is flushed as it is written).
  std::vector<nlohmann::json> events(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line);
      if (e["event"] == kind) out.push_back(std::move(e));
    }
    return out;
  }

 private:
  korvalen::test::TempFolder folder_;  // first made, last gone: the store and trace close before it goes

 protected:
  std::unique_ptr<engine::Store> store;
  engine::harness::Trace trace;
  SesKurulumu ses;  // before the world: its sources hold on to the device
  std::unique_ptr<engine::World> world;
};

}  // namespace game::test
