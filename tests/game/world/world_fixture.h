#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/render/scene/render_components.h"
#include "engine/store/store.h"
#include "engine/types/engine_types.h"
#include "game/game_types.h"

namespace game::test {

inline const engine::TypeRegistry& worldTypes() {
  static const engine::TypeRegistry types = [] {
    engine::TypeRegistry t;
    engine::registerEngineTypes(t);
    registerGameTypes(t);
    return t;
  }();
  return types;
}

// A bare world with a store in a fresh folder; objects are built by code, frames are 1/60 s.
class WorldFixture : public ::testing::Test {
 protected:
  explicit WorldFixture(std::uint64_t seed = 11) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "korvalen-world-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store = std::make_unique<engine::Store>(folder_);
    trace = std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_ / "trace.jsonl"));
    world = std::make_unique<engine::World>(worldTypes(), seed);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
  }
  ~WorldFixture() override {
    world.reset();
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60);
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

  std::unique_ptr<engine::Store> store;
  engine::harness::Trace trace;
  std::unique_ptr<engine::World> world;

 private:
  std::filesystem::path folder_;
};

}  // namespace game::test
