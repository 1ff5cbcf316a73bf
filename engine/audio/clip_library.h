#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Every clip of the game by name, synthesized from the parameter files of one folder when loaded.
// Look clips up while setting things up, not every frame.
class ClipLibrary {
 public:
  // Reads every *.json of `folder` in name order. A file that cannot be used is left out and
  // named in errors(); the other files still load.
  static ClipLibrary load(const std::filesystem::path& folder, int sampleRate = 44100);

  ClipHandle find(std::string_view name) const;  // nullptr when there is no such clip
  ClipHandle at(std::string_view name) const;    // throws std::out_of_range naming the clip
  // The numbered clips of one sound, "base_1", "base_2"... in number order.
  std::vector<ClipHandle> variants(std::string_view base) const;

  const std::map<std::string, ClipHandle, std::less<>>& clips() const { return clips_; }
  std::size_t size() const { return clips_.size(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::map<std::string, ClipHandle, std::less<>> clips_;
  std::vector<std::string> errors_;
};

}  // namespace engine
