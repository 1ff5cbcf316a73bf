/*
 * Lists the content's sound clips with their levels, or writes them out as WAV files. The words
 * are checked in full before the library loads, so bad usage never waits for the clips. Problems
 * met while loading go to the error stream but stop nothing: the clips that did load are still
 * listed or rendered, and the exit code becomes 1 at the end.
 */
#include "apps/korvalen-tools/sound_command.h"

#include <fmt/format.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/wav_file.h"

namespace {

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools sound [--content DIR] list\n"
    "       korvalen-tools sound [--content DIR] render OUT_DIR [NAME...]\n"
    "DIR is the content folder (default ./content); its sounds/ holds the parameter files.\n";

int usageError(std::ostream& err, std::string_view message) {
  err << "sound: " << message << "\n" << usage;
  return exitUsage;
}

void list(const engine::ClipLibrary& library, std::ostream& out) {
  for (const auto& [name, clip] : library.clips()) {
    const engine::ClipLevels levels = engine::measureLevels(clip->samples());
    out << fmt::format("{}\t{:.3f}\t{:.1f}\t{:.1f}\n", name, clip->duration(), engine::toDecibels(levels.peak),
                       engine::toDecibels(levels.rms));
  }
}

// Keeps going past an unknown name or a failed write, so one call reports every problem; the
// result is false if there was at least one. A name given twice is written twice to the same file.
bool render(const engine::ClipLibrary& library, const std::filesystem::path& folder,
            std::span<const std::string_view> names, std::ostream& out, std::ostream& err) {
  std::vector<engine::ClipHandle> clips;
  bool ok = true;
  if (names.empty()) {
    for (const auto& [name, clip] : library.clips()) clips.push_back(clip);
  }
  for (std::string_view name : names) {
    if (engine::ClipHandle clip = library.find(name)) {
      clips.push_back(std::move(clip));
    } else {
      err << "sound: no clip \"" << name << "\"\n";
      ok = false;
    }
  }
  // Taking an error_code keeps a failure here from throwing; a folder that already exists is no
  // error.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const engine::ClipHandle& clip : clips) {
    const std::filesystem::path file = folder / (clip->name() + ".wav");
    try {
      engine::writeWav(*clip, file);
      out << file.string() << "\n";
    } catch (const std::runtime_error& failure) {
      err << "sound: " << failure.what() << "\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int runSoundCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::filesystem::path content = "content";
  // Counts only as the first word and with a value after it: a lone "--content" falls through and
  // is reported as an unknown command.
  if (args.size() >= 2 && args[0] == "--content") {
    content = std::filesystem::path(args[1]);
    args = args.subspan(2);
  }
  if (args.empty()) return usageError(err, "missing command");
  const std::string_view command = args[0];
  if (command != "list" && command != "render") return usageError(err, fmt::format("unknown command \"{}\"", command));
  if (command == "list" && args.size() != 1) return usageError(err, "list takes no arguments");
  // Two words, as in "render out", are enough: the names are then empty, which render() takes as
  // every clip.
  if (command == "render" && args.size() < 2) return usageError(err, "render needs an output folder");

  const engine::ClipLibrary library = engine::ClipLibrary::load(content / "sounds");
  for (const std::string& problem : library.errors()) err << "sound: " << problem << "\n";
  bool ok = library.errors().empty();
  if (command == "list") {
    list(library, out);
  } else {
    // render() stands left of the && so that it runs even when loading had errors.
    ok = render(library, std::filesystem::path(args[1]), args.subspan(2), out, err) && ok;
  }
  return ok ? 0 : exitFailed;
}
