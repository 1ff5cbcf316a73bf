#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace editor {

// The game playing one level from the editor, in a process of its own. It reads a content folder
// of its own that shows the editor's content with `levelXml` as level `level` and its game scene
// set to open that level, and keeps its store in a fresh data folder: neither the level files nor
// the player's progress are touched. Both folders go when the session does.
class PlaySession {
 public:
  // Starts `game`; none, with `error` saying why, when it cannot.
  static std::unique_ptr<PlaySession> start(const std::filesystem::path& game, const std::filesystem::path& content,
                                            int level, std::string_view levelXml, std::string& error);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Whether the game still runs; once it has ended, its exit status is in exitCode().
  bool running();
  int exitCode() const { return exitCode_; }

 private:
  PlaySession(std::filesystem::path folder, pid_t pid) : folder_(std::move(folder)), pid_(pid) {}

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int exitCode_ = 0;
};

// The content folder described above, made at `into` from links to `content`'s files.
void makePlayContent(const std::filesystem::path& content, const std::filesystem::path& into, int level,
                     std::string_view levelXml);

}  // namespace editor
