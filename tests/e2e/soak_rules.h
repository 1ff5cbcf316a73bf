#pragma once

// Random touch play of a level and the rule every such run must keep: the attempt ends in a
// result panel within the run, at full speed. Shared by the suite's few seeds and the long soak
// under bench/.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace soak {

// Seconds of play a run may take before its attempt must have ended.
inline constexpr double kRunSeconds = 150;

// The numbers of the levels a content folder ships, in order: its level files below the game's
// wrap (`sonBolumNo`), which only levels proved finishable are below.
inline std::vector<int> shippedLevels(const std::filesystem::path& content) {
  std::ifstream in(content / "scenes/Oyun.json");
  const std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  const int wrap = std::regex_search(scene, m, std::regex(R"("sonBolumNo"\s*:\s*(\d+))")) ? std::stoi(m[1].str()) : 0;
  std::vector<int> levels;
  for (const auto& entry : std::filesystem::directory_iterator(content / "Resources/BolumlerXML")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".xml" && name.starts_with("Bolum")) {
      try {
        const int n = std::stoi(name.substr(5));
        if (wrap == 0 || n < wrap) levels.push_back(n);
      } catch (const std::exception&) {}
    }
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// Taps and holds at random rhythms from the opening of the game scene until `until`: mostly
// short taps, now and then a finger held past a knife's deadline. A pit holds the chef until its
// throw button is pressed, so each touch also presses that button (a no-op while it is hidden).
inline std::string touchScript(std::uint32_t seed, double until = kRunSeconds) {
  std::mt19937 random(seed);
  auto between = [&random](double a, double b) { return a + (b - a) * (static_cast<double>(random()) / 4294967296.0); };
  std::string script;
  for (double t = 3.0; t < until;) {
    const double hold = between(0, 1) < 0.8 ? between(0.03, 0.6) : between(0.6, 3.0);
    script += fmt::format("{:.3f} touch down\n{:.3f} touch up\n{:.3f} press Firlat\n", t, t + hold, t + hold);
    t += hold + between(0.05, 2.5);
  }
  return script;
}

inline std::vector<std::string> gameArguments(const std::string& dataDir, const std::string& script,
                                              const std::string& trace, std::uint32_t seed) {
  return {"--headless",
          "--seconds",
          fmt::format("{}", kRunSeconds),
          "--seed",
          std::to_string(seed),
          "--data-dir",
          dataDir,
          "--script",
          script,
          "--trace",
          trace,
          "--clock",
          "2026-12-23T10:00:00"};
}

struct Verdict {
  bool ok = false;
  std::string why;      // what went wrong, or how it ended
  double end = -1;      // when the first result panel opened
  bool lesson = false;  // the run went through the flip lesson
};

// A run keeps the rule when its first result panel opens within the run, no time scale other
// than 1 holds at that moment, and nothing reported an error.
inline Verdict judge(const std::vector<nlohmann::json>& events) {
  Verdict v;
  double scale = 1;
  for (const auto& e : events) {
    const auto& kind = e["event"];
    if (kind == "error") {
      v.why = "error: " + e.value("text", "");
      return v;
    }
    if (kind == "timescale") {
      scale = e["value"].get<double>();
      v.lesson = v.lesson || scale == 0;
    }
    if (kind == "ui" && e["visible"] == true && (e["name"] == "kaybetmePaneli" || e["name"] == "kazanmaPaneli")) {
      v.end = e["t"].get<double>();
      v.ok = scale == 1;
      v.why = v.ok ? e["name"].get<std::string>()
                   : fmt::format("{} opened at time scale {}", e["name"].get<std::string>(), scale);
      return v;
    }
  }
  v.why = fmt::format("no result panel within {} s (time scale {})", kRunSeconds, scale);
  return v;
}

}  // namespace soak
