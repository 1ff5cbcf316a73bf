/*
 * Builds a throwaway content folder for one level and runs the game on it as a child process.
 * PlaySession::start makes a temporary folder, fills it through makePlayContent, adds an empty
 * data folder and spawns the game. running polls the child without blocking, and the destructor
 * ends it before removing the folder. Existing content is linked rather than copied; the game
 * scene and the edited level are written as new files.
 */
#include "apps/korvalen-tools/editor/play_session.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace editor {

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Links every entry of `from` into `to`, except those named in `except`.
void linkEntries(const fs::path& from, const fs::path& to, std::initializer_list<std::string_view> except) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (std::find(except.begin(), except.end(), name) != except.end()) continue;
    // The target is absolute because a relative one would be resolved from the folder holding the
    // link, not from the working folder.
    fs::create_symlink(fs::absolute(entry.path()), to / name);
  }
}

// The game scene with its progress store set to open `level` whatever the stored number says.
std::string gameSceneOpening(const fs::path& scene, int level) {
  std::ifstream in(scene, std::ios::binary);
  // Throws on malformed JSON and accepts comments, which the dumped copy no longer has.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, true, true);
  for (auto& object : data["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"]) {
      if (component.value("type", "") != "OyunYonetimi") continue;
      component["testBolumu"] = true;
      component["bolumNumarasi"] = level;
      // The first matching component settles it; later ones keep their values.
      return data.dump(2);
    }
  }
  throw std::runtime_error(scene.string() + " has no OyunYonetimi to open the level with");
}

}  // namespace

void makePlayContent(const fs::path& content, const fs::path& into, int level, std::string_view levelXml) {
  const std::string file = fmt::format("Bolum{}.xml", level);
  // Folders that will receive a new file are left out here and made as real folders below. Writing
  // through a linked folder would land in the editor's own content.
  linkEntries(content, into, {"scenes", "Resources"});
  linkEntries(content / "scenes", into / "scenes", {"Oyun.json"});
  writeText(into / "scenes" / "Oyun.json", gameSceneOpening(content / "scenes" / "Oyun.json", level));
  if (fs::is_directory(content / "Resources")) linkEntries(content / "Resources", into / "Resources", {"BolumlerXML"});
  const fs::path levels = content / "Resources" / "BolumlerXML";
  if (fs::is_directory(levels)) {
    // For level 7 the existing Bolum7.xml is not linked, since writing levelXml through that link
    // would overwrite the original.
    linkEntries(levels, into / "Resources" / "BolumlerXML", {file});
  } else {
    fs::create_directories(into / "Resources" / "BolumlerXML");
  }
  writeText(into / "Resources" / "BolumlerXML" / file, levelXml);
}

std::unique_ptr<PlaySession> PlaySession::start(const fs::path& game, const fs::path& content, int level,
                                                std::string_view levelXml, std::string& error) {
  // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
  std::string pattern = (fs::temp_directory_path() / "korvalen-play-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder to play in";
    return nullptr;
  }
  const fs::path folder = pattern;
  // Failures from here on return through this, so that a half-filled folder is not left behind.
  const auto fail = [&](std::string why) -> std::unique_ptr<PlaySession> {
    error = std::move(why);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return nullptr;
  };
  if (!fs::exists(game)) return fail(fmt::format("no game at {} (give --game PATH)", game.string()));
  try {
    makePlayContent(content, folder / "content", level, levelXml);
    fs::create_directories(folder / "data");
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::vector<std::string> args{
      game.string(), "--content", (folder / "content").string(), "--data-dir", (folder / "data").string(),
      "--scene",     "Oyun"};
  // These pointers borrow from the strings in `args`, which must stay unchanged until the spawn;
  // the null marks the end of the list.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns its error code rather than setting errno. The child inherits the editor's
  // environment.
  if (const int e = ::posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv.data(), environ); e != 0) {
    return fail(fmt::format("cannot start {}: {}", game.string(), std::strerror(e)));
  }
  return std::unique_ptr<PlaySession>(new PlaySession(folder, pid));
}

bool PlaySession::running() {
  if (pid_ < 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // A normal exit with 3 gives 3; an end by signal or a failed wait gives -1.
  exitCode_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Once reaped, the process number may be reused, so it is forgotten: later calls return false at
  // once and the destructor signals nobody.
  pid_ = -1;
  return false;
}

PlaySession::~PlaySession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and keeps its folder in place until it has ended.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  // Removes the links themselves, not the files they point to.
  fs::remove_all(folder_, ignored);
}

}  // namespace editor
