/*
 * Turns a run into JSON Lines text and back. The writer puts a start object on the first line,
 * then one array per line whose first element names the entry, and a "frame" line closes the pass
 * made of the events before it. load walks the same lines, filling one pending pass until "frame"
 * or "end" moves it into the result. Both directions rely on the same names and field order, so a
 * change on one side has to be matched on the other.
 */
#include "engine/harness/recording.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

namespace engine::harness {
namespace {

using Kind = HostEvent::Kind;
using Json = nlohmann::json;

constexpr std::string_view kFormat = "korvalen-recording";
constexpr int kVersion = 1;

// Indexed by the numeric value of Kind, so the order must follow the enum: MouseDown is 0 and
// Close is 11. The words are stored in files, and renaming one makes existing recordings fail as
// an unknown entry.
constexpr std::array<std::string_view, 12> kKindNames = {
    "mouse_down", "mouse_move", "mouse_up", "touch_down", "touch_move", "touch_up",
    "key_down",   "key_up",     "pause",    "resume",     "screen",     "close",
};

std::string_view nameOf(Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The index found is the Kind itself: "pause" sits at 8, which is Kind::Pause. An empty result
// lets load report the entry as unknown.
std::optional<Kind> kindNamed(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

bool isTouch(Kind k) { return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp; }
// Touches count as pointers, so they carry a position after their device and finger.
bool isPointer(Kind k) { return k == Kind::MouseDown || k == Kind::MouseMove || k == Kind::MouseUp || isTouch(k); }

Json startLine(const RecordingStart& s) {
  Json store = Json::array();
  for (const auto& v : s.store) {
    // The visit keeps the JSON type, number or string, from which startFrom picks the variant's
    // alternative again.
    std::visit([&](const auto& value) { store.push_back(Json::array({v.key, value})); }, v.value);
  }
  Json line = Json::object();
  line["format"] = kFormat;
  line["version"] = kVersion;
  line["seed"] = s.seed;
  line["clock"] = s.clockTicks;
  line["zone"] = s.zoneOffsetSeconds;
  line["regulation"] = s.regulation;
  line["scene"] = s.scene;
  line["content"] = s.content;
  line["screen"] = Json::array({s.screenWidth, s.screenHeight});
  line["store"] = std::move(store);
  // Left out when there is no script; startFrom then leaves both script texts empty.
  if (!s.scriptSource.empty()) line["script"] = Json::object({{"source", s.scriptSource}, {"text", s.scriptText}});
  return line;
}

RecordingStart startFrom(const Json& line) {
  // value() throws on anything but an object, so the type is tested first. Faults here and in
  // eventFrom are thrown, and load adds the file and line number.
  if (!line.is_object() || line.value("format", "") != kFormat) throw std::runtime_error("not a recording");
  if (line.at("version") != kVersion) throw std::runtime_error("a recording of another version");
  RecordingStart s;
  s.seed = line.at("seed").get<std::uint64_t>();
  s.clockTicks = line.at("clock").get<std::int64_t>();
  s.zoneOffsetSeconds = line.at("zone").get<std::int64_t>();
  s.regulation = line.at("regulation").get<bool>();
  s.scene = line.at("scene").get<std::string>();
  s.content = line.at("content").get<std::string>();
  s.screenWidth = line.at("screen").at(0).get<int>();
  s.screenHeight = line.at("screen").at(1).get<int>();
  for (const auto& v : line.at("store")) {
    const auto& value = v.at(1);
    if (value.is_string()) {
      s.store.push_back({v.at(0).get<std::string>(), value.get<std::string>()});
    } else {
      s.store.push_back({v.at(0).get<std::string>(), value.get<int>()});
    }
  }
  if (const auto script = line.find("script"); script != line.end()) {
    s.scriptSource = script->at("source").get<std::string>();
    s.scriptText = script->at("text").get<std::string>();
  }
  return s;
}

HostEvent eventFrom(Kind kind, const Json& line) {
  HostEvent e;
  e.kind = kind;
  // Steps through the fields after the name. For ["touch_down",7,1,12.5,40] it takes device 7,
  // finger 1, x 12.5 and y 40, and ends at 5, the line's size.
  std::size_t at = 1;
  if (isTouch(kind)) {
    e.device = line.at(at++).get<std::int64_t>();
    e.finger = line.at(at++).get<std::int64_t>();
  }
  if (isPointer(kind) || kind == Kind::Screen) {
    e.x = line.at(at++).get<float>();
    e.y = line.at(at++).get<float>();
  }
  if (kind == Kind::Resume) e.seconds = line.at(at++).get<double>();
  // A missing field has already thrown in at(), so this leaves only lines of the exact length.
  if (line.size() != at) throw std::runtime_error("a line with more than its event");
  return e;
}

std::string cannotWrite(const std::filesystem::path& path, int why) {
  return fmt::format("cannot write recording '{}': {}", path.string(), std::generic_category().message(why));
}

}  // namespace

Result<Recording> Recording::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{ErrorKind::BadRecording, fmt::format("cannot read recording '{}'", file.string())};
  Recording r;
  RecordedFrame pass;
  int number = 0;
  try {
    for (std::string text; std::getline(in, text);) {
      ++number;
      // Throws on a line cut short, which the catch below turns into BadRecording.
      const Json line = Json::parse(text);
      if (number == 1) {
        r.start = startFrom(line);
        continue;
      }
      const std::string_view what = line.at(0).get_ref<const std::string&>();
      if (what == "frame") {
        pass.seconds = line.at(1).get<double>();
        r.frames.push_back(std::move(pass));
        // A moved-from optional still counts as set, so without this reset the next pass would
        // start with the old frame's seconds.
        pass = {};
      } else if (what == "end") {
        // Pushed even when it holds no events, and without seconds, since no frame closed it.
        // Lines after "end" are not read.
        r.frames.push_back(std::move(pass));
        return r;
      } else if (what == "script") {
        pass.scriptEvents.push_back(line.at(1).get<std::size_t>());
      } else if (what == "reachable") {
        // Answers go into one list for the whole run, not into the pass around them.
        r.reachable.push_back(line.at(1).get<bool>());
      } else if (const auto kind = kindNamed(what)) {
        pass.events.push_back(eventFrom(*kind, line));
      } else {
        throw std::runtime_error(fmt::format("unknown entry '{}'", what));
      }
    }
  } catch (const std::exception& e) {
    return Error{ErrorKind::BadRecording, fmt::format("{}:{}: {}", file.string(), number, e.what())};
  }
  if (number == 0) return Error{ErrorKind::BadRecording, fmt::format("{}: an empty recording", file.string())};
  // Killed before its end: what it holds of the last pass still reached the game.
  if (!pass.events.empty() || !pass.scriptEvents.empty()) r.frames.push_back(std::move(pass));
  return r;
}

Result<RecordingWriter> RecordingWriter::open(const std::filesystem::path& file, const RecordingStart& start) {
  FileHandle handle(std::fopen(file.c_str(), "wb"));
  if (!handle) return Error{ErrorKind::RecordingUnwritable, cannotWrite(file, errno)};
  RecordingWriter writer(std::move(handle), file);
  // dump escapes line breaks inside the script text, so the start stays on one line. Bytes that
  // are not UTF-8 become U+FFFD instead of making dump throw.
  const std::string line = startLine(start).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (std::fwrite(line.data(), 1, line.size(), writer.file_.get()) != line.size() ||
      std::fflush(writer.file_.get()) != 0) {
    return Error{ErrorKind::RecordingUnwritable, cannotWrite(file, errno)};
  }
  return writer;
}

// Call it straight after the failed write, while errno still tells why; the message is built
// before closing the file, which may change errno. With file_ empty the later calls do nothing, so
// the first error is the one kept.
void RecordingWriter::failed() {
  writeError_ = Error{ErrorKind::RecordingUnwritable, cannotWrite(path_, errno)};
  file_.reset();
}

// The lines of a pass are written with fmt alone: a frame allocates nothing for its recording.
void RecordingWriter::event(const HostEvent& e) {
  if (!file_) return;
  std::FILE* f = file_.get();
  const std::string_view name = nameOf(e.kind);
  int written = 0;
  if (isTouch(e.kind)) {
    // The name is a view, so its length is passed along. The bracket stays open for the fields
    // that follow.
    written = std::fprintf(f, "[\"%.*s\",%lld,%lld", static_cast<int>(name.size()), name.data(),
                           static_cast<long long>(e.device), static_cast<long long>(e.finger));
  } else {
    written = std::fprintf(f, "[\"%.*s\"", static_cast<int>(name.size()), name.data());
  }
  try {
    // fmt writes the shortest text that reads back as the same value, so positions and times
    // survive the round trip exactly.
    if (written >= 0 && (isPointer(e.kind) || e.kind == Kind::Screen)) fmt::print(f, ",{},{}", e.x, e.y);
    if (written >= 0 && e.kind == Kind::Resume) fmt::print(f, ",{}", e.seconds);
  } catch (const std::exception&) {
    written = -1;
  }
  if (written < 0 || std::fputs("]\n", f) < 0) failed();
}

void RecordingWriter::scriptEvent(std::size_t index) {
  if (file_ && std::fprintf(file_.get(), "[\"script\",%zu]\n", index) < 0) failed();
}

void RecordingWriter::reachable(bool answer) {
  if (file_ && std::fprintf(file_.get(), "[\"reachable\",%s]\n", answer ? "true" : "false") < 0) failed();
}

void RecordingWriter::frame(double seconds) {
  if (!file_) return;
  try {
    fmt::print(file_.get(), "[\"frame\",{}]\n", seconds);
  } catch (const std::exception&) {
    failed();
    return;
  }
  // The one flush of a pass: it also pushes out the event, script and reachable lines buffered
  // since the last frame.
  if (std::fflush(file_.get()) != 0) failed();
}

void RecordingWriter::end() {
  if (!file_) return;
  if (std::fputs("[\"end\"]\n", file_.get()) < 0 || std::fflush(file_.get()) != 0) failed();
}

}  // namespace engine::harness
