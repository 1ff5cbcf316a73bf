#pragma once

// The content folder a level is played from. The shipped folder serves its shipped levels; a level
// past the last shipped one (which the game would wrap back to level 1) or a level file from
// elsewhere is played from a folder of links to the shipped content with its own level set and a
// game scene that does not wrap.

#include <filesystem>
#include <optional>

namespace solver {

// `sonBolumNo` of a content folder's game scene: one past the last shipped level; 0 when unknown.
int endOfLevels(const std::filesystem::path& content);

// The number of a level file named "Bolum<N>.xml".
std::optional<int> levelNumberOf(const std::filesystem::path& file);

class PlayContent {
 public:
  // Level `level` of `content`.
  PlayContent(const std::filesystem::path& content, int level);
  // `file` played as level `level`, beside the templates and scenes of `content`.
  PlayContent(const std::filesystem::path& content, const std::filesystem::path& file, int level);
  ~PlayContent();
  PlayContent(const PlayContent&) = delete;
  PlayContent& operator=(const PlayContent&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  void link(const std::filesystem::path& content, const std::filesystem::path* file, int level);

  std::filesystem::path dir_;
  std::filesystem::path made_;  // the folder of links, when one was made
};

}  // namespace solver
