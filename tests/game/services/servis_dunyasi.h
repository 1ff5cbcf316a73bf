#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "game/services/analitik_baslatici.h"
#include "game/services/sosyal_baslatici.h"
#include "platform/analytics.h"
#include "platform/network.h"
#include "platform/social.h"
#include "tests/support/temp_folder.h"
#include "tests/support/types.h"

namespace game::test {

inline const engine::TypeRegistry& servisTurleri() {
  return korvalen::test::typesOnce([](engine::TypeRegistry& t) {
    AnalitikBaslatici::kaydet(t);
    SosyalBaslatici::kaydet(t);
  });
}

// A world with a trace in a file and the start-up services handed to it; frames advance by 1/60 s.
class ServisDunyasi {
 public:
  ServisDunyasi()
      : trace(std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_.path() / "trace.jsonl"))) {
    world.provide<engine::harness::Trace>(&trace);
    world.onTimeScale = [this](float scale) { trace.timescale(scale); };
  }

  // An object carrying a new T, created as a scene creates it.
  template <class T>
  T& yerlestir(const std::string& ad) {
    engine::GameObject& o = world.createObject(ad);
    T& c = o.addComponent<T>();
    world.initialise(o);
    return c;
  }

  void kare() {
    trace.setClock(world.time().unscaledTime + 1.0 / 60, world.time().frameCount + 1);
    world.frame(1.0 / 60);
  }

  // One field of the trace's events of one kind.
  std::vector<nlohmann::json> olaylar(const std::string& tur, const char* alan = "text") const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder_.path() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line);
      if (e["event"] == tur) out.push_back(e[alan]);
    }
    return out;
  }

 private:
  korvalen::test::TempFolder folder_;

 public:
  engine::harness::Trace trace;
  engine::World world{servisTurleri()};
};

}  // namespace game::test
