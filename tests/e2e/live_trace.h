#pragma once

// The trace of a run still going, for tests that act on a window as the game reaches a point.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace e2e {

// Waits up to `seconds` for a line of the trace that `seen` accepts; a line being written is left
// for the next look.
inline bool waitForTrace(const std::filesystem::path& trace, double seconds,
                         const std::function<bool(const nlohmann::json&)>& seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) break;
      if (seen(e)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The level shows: the loader's overlay has faded out after the game scene opened.
inline bool waitForLevel(const std::filesystem::path& trace, double seconds) {
  return waitForTrace(trace, seconds, [](const nlohmann::json& e) {
    return e["event"] == "log" && e["text"] == "SahneYuklemeYonetimi: the overlay has faded out";
  });
}

inline bool waitForKnife(const std::filesystem::path& trace, double seconds, int count) {
  int seen = 0;
  return waitForTrace(trace, seconds, [&](const nlohmann::json& e) {
    seen += e["event"] == "knife" && e["action"] == "spawn";
    return seen >= count;
  });
}

}  // namespace e2e
