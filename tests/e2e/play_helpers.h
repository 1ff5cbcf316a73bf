#pragma once

// Headless play of the game scene, and reading what happened from the trace.

#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "run_helpers.h"

namespace e2e {

// The game scene opens about 2.5 s into a run, after the loader's wait.
inline std::vector<nlohmann::json> playWithSeed(const RunFolder& f, const std::string& script, double seconds,
                                                unsigned seed, std::vector<std::string> extra = {}) {
  const auto s = f.write("s.txt", script);
  std::vector<std::string> args{"--headless",         "--seconds",  std::to_string(seconds),    "--seed",
                                std::to_string(seed), "--data-dir", f.data().string(),          "--script",
                                s.string(),           "--trace",    f.path("t.jsonl").string(), "--clock",
                                "2026-12-23T10:00:00"};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto o = run(KORVALEN_GAME, args, f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 0) << o.output;
  return readTrace(f.path("t.jsonl"));
}

inline std::vector<nlohmann::json> play(const RunFolder& f, const std::string& script, double seconds,
                                        std::vector<std::string> extra = {}) {
  return playWithSeed(f, script, seconds, 3, std::move(extra));
}

// The chef's transitions, knife actions and ends of the level, in order.
inline std::vector<std::string> story(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e["event"] == "state") out.push_back("state:" + e["to"].get<std::string>());
    if (e["event"] == "knife") out.push_back("knife:" + e["action"].get<std::string>());
    if (e["event"] == "death" || e["event"] == "finish" || e["event"] == "capture")
      out.push_back(e["event"].get<std::string>());
  }
  return out;
}

// The time of the first such event (with that action, when given), or -1.
inline double timeOf(const std::vector<nlohmann::json>& events, const std::string& event,
                     const std::string& action = "") {
  for (const auto& e : events) {
    if (e["event"] == event && (action.empty() || e.value("action", "") == action)) return e["t"].get<double>();
  }
  return -1;
}

inline int count(const std::vector<nlohmann::json>& events, const std::string& event) {
  int n = 0;
  for (const auto& e : events) n += e["event"] == event;
  return n;
}

// How often an interface object was shown.
inline int shown(const std::vector<nlohmann::json>& events, const std::string& name) {
  int n = 0;
  for (const auto& e : events) n += e["event"] == "ui" && e["name"] == name && e["visible"] == true;
  return n;
}

// How many clips whose name starts so began (a sound with several takes names each take).
inline int clipCount(const std::vector<nlohmann::json>& events, const std::string& prefix) {
  int n = 0;
  for (const auto& e : events) n += e["event"] == "sound" && e["clip"].get<std::string>().starts_with(prefix);
  return n;
}

// When an interface object was first shown, or -1.
inline double timeShown(const std::vector<nlohmann::json>& events, const std::string& name) {
  for (const auto& e : events) {
    if (e["event"] == "ui" && e["name"] == name && e["visible"] == true) return e["t"].get<double>();
  }
  return -1;
}

// The events after time t.
inline std::vector<nlohmann::json> after(const std::vector<nlohmann::json>& events, double t) {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e["t"].get<double>() > t) out.push_back(e);
  }
  return out;
}

// The value of the last write of a store key, or null.
inline nlohmann::json lastStored(const std::vector<nlohmann::json>& events, const std::string& key) {
  nlohmann::json value;
  for (const auto& e : events) {
    if (e["event"] == "store" && e["key"] == key) value = e["value"];
  }
  return value;
}

inline void setPref(const RunFolder& f, const std::string& key, int value) {
  const auto o =
      run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "set", key, "int", std::to_string(value)},
          f.path("tool.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
}

inline void setLevel(const RunFolder& f, int level) { setPref(f, "BölümNo", level); }

// A copy of the shipped content in the run folder, for tests that bring a course of their own.
inline fs::path copyContent(const RunFolder& f) {
  fs::copy(fs::path(__FILE__).parent_path() / "../../content", f.path("content"), fs::copy_options::recursive);
  return f.path("content");
}

// Play wraps past the last shipped level; a copy of the content that does not wrap, for tests that
// play a level number of their own.
inline void playLevelsPastTheLast(const RunFolder& f) {
  const auto scene = f.path("content/scenes/Oyun.json");
  f.write("content/scenes/Oyun.json",
          std::regex_replace(readText(scene), std::regex(R"("sonBolumNo": *\d+)"), R"("sonBolumNo": 0)"));
}

// A box template of two cubes side by side: placed above the chef's start, a growing knife lifts
// him through both at once.
inline constexpr const char* kIkiliKutu = R"({
  "name": "IkiliKutu", "tag": "Kutu", "components": [{"type": "BolumNesnesi"}, {"type": "DoganNesne"}],
  "children": [{"name": "Kup {i}", "tag": "Kutu", "repeat": [2, 1, 1], "step": [0.6, 1, 1], "position": [-0.3, 0, 0],
    "components": [{"type": "BoxRenderer", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true, "mass": 0.2},
                   {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "isTrigger": true}, {"type": "Kup"}]}]
})";

// One placed object of a level file.
struct Placed {
  std::string templateName;
  double x = 0, y = 0;
  std::string parent = "Platformlar";
};

// Writes level `number` of the copied content from placed objects.
inline void writeLevel(const RunFolder& f, int number, const std::vector<Placed>& objects) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><BolumXML><BolumNesneleri>";
  for (const auto& o : objects) {
    xml += fmt::format(
        R"(<BolumNesnesi Isim="{}"><Ebeveyn>{}</Ebeveyn><PozX>{}</PozX><PozY>{}</PozY><PozZ>0</PozZ>)"
        R"(<RotX>0</RotX><RotY>0</RotY><RotZ>0</RotZ><SkalaX>1</SkalaX><SkalaY>1</SkalaY><SkalaZ>1</SkalaZ></BolumNesnesi>)",
        o.templateName, o.parent, o.x, o.y);
  }
  f.write("content/Resources/BolumlerXML/Bolum" + std::to_string(number) + ".xml",
          xml + "</BolumNesneleri></BolumXML>");
}

}  // namespace e2e
