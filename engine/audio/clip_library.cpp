/*
 * Builds a name-to-clip map by reading the JSON files of a folder and rendering each patch up
 * front, so lookups later only copy a shared handle. Problems are collected as messages while
 * loading goes on with the next file or clip.
 */
#include "engine/audio/clip_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/audio/sound_file.h"
#include "engine/audio/synthesizer.h"

namespace engine {

ClipLibrary ClipLibrary::load(const std::filesystem::path& folder, int sampleRate) {
  ClipLibrary library;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A folder that cannot be opened gives an end iterator, so the loop above is skipped and the
  // reason is reported here.
  if (error) {
    library.errors_.push_back(fmt::format("{}: {}", folder.string(), error.message()));
    return library;
  }
  // Directory order is unspecified; sorting makes it repeatable which file wins when two define
  // the same clip, since the first definition stays.
  std::sort(files.begin(), files.end());

  const Synthesizer synthesizer(sampleRate);
  for (const auto& file : files) {
    std::vector<SoundPatch> patches;
    try {
      patches = readSoundFile(file);
    } catch (const SoundFileError& failure) {
      library.errors_.push_back(failure.what());
      continue;
    }
    for (const SoundPatch& patch : patches) {
      if (library.clips_.contains(patch.name)) {
        library.errors_.push_back(fmt::format("{}: clip \"{}\" is already defined", file.string(), patch.name));
        continue;
      }
      library.clips_.emplace(patch.name, std::make_shared<const AudioClip>(synthesizer.render(patch)));
    }
  }
  return library;
}

ClipHandle ClipLibrary::find(std::string_view name) const {
  const auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second;
}

ClipHandle ClipLibrary::at(std::string_view name) const {
  ClipHandle clip = find(name);
  if (!clip) throw std::out_of_range(fmt::format("no sound clip \"{}\"", name));
  return clip;
}

std::vector<ClipHandle> ClipLibrary::variants(std::string_view base) const {
  std::vector<std::pair<int, ClipHandle>> numbered;
  const std::string prefix = fmt::format("{}_", base);
  // The map is sorted, so names sharing the prefix lie side by side, starting at lower_bound.
  for (auto it = clips_.lower_bound(prefix); it != clips_.end() && it->first.starts_with(prefix); ++it) {
    const std::string_view digits = std::string_view(it->first).substr(prefix.size());
    int number = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must fill the rest of the name: "step_2" counts, "step_2b" and "step_" do not.
    if (failure == std::errc{} && end == digits.data() + digits.size() && !digits.empty())
      numbered.emplace_back(number, it->second);
  }
  // By text "step_10" comes before "step_2", so the numbers are compared instead.
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ClipHandle> clips;
  for (auto& [number, clip] : numbered) clips.push_back(std::move(clip));
  return clips;
}

}  // namespace engine
