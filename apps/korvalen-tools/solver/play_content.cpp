/*
 * Decides which folder a level is played from and, where the given content will not do as it
 * stands, builds a temporary folder of symbolic links in its place. The constructors make that
 * choice, link() fills the folder and points dir_ at it, and the destructor takes it away again,
 * so a PlayContent must outlive each play that reads from its dir().
 */
#include "apps/korvalen-tools/solver/play_content.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace solver {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error, which endOfLevels then
// reports as 0.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Matches the key together with its number, so link() can replace the whole pair, while
// endOfLevels reads the digits from group 1.
const std::regex kEnd(R"("sonBolumNo"\s*:\s*(\d+))");

}  // namespace

int endOfLevels(const fs::path& content) {
  const std::string scene = readText(content / "scenes/Oyun.json");
  std::smatch m;
  return std::regex_search(scene, m, kEnd) ? std::stoi(m[1].str()) : 0;
}

// The digits must fill the rest of the stem and make at least 1: "Bolum12.xml" gives 12, while
// "Bolum.xml", "Bolum0.xml" and "Bolum12a.xml" give none.
std::optional<int> levelNumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (!stem.starts_with("Bolum") || file.extension() != ".xml") return std::nullopt;
  int number = 0;
  const char* first = stem.data() + 5;
  const char* last = stem.data() + stem.size();
  auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last || first == last || number < 1) return std::nullopt;
  return number;
}

// With an end of 31, level 30 is played from the content folder itself and level 31 from links. An
// unknown end of 0 also leaves the folder as it is.
PlayContent::PlayContent(const fs::path& content, int level) : dir_(content) {
  const int end = endOfLevels(content);
  if (end > 0 && level >= end) link(content, nullptr, level);
}

PlayContent::PlayContent(const fs::path& content, const fs::path& file, int level) : dir_(content) {
  link(content, &file, level);
}

// An empty made_ means dir_ is the caller's own folder, which must stay. remove_all deletes links
// without following them, and the error_code form keeps a failed removal from throwing out of a
// destructor.
PlayContent::~PlayContent() {
  if (made_.empty()) return;
  std::error_code ignored;
  fs::remove_all(made_, ignored);
}

void PlayContent::link(const fs::path& content, const fs::path* file, int level) {
  // mkdtemp writes the chosen name over the six X's in place, so pattern must be a writable string
  // and holds the real path afterwards.
  std::string pattern = (fs::temp_directory_path() / "korvalen-content-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
  made_ = pattern;
  // Link targets must be absolute: a relative one would be looked up from the folder that holds
  // the link.
  const fs::path source = fs::absolute(content);
  for (const auto& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    // These two become real folders below, because something inside each can differ from the
    // source; the others are linked whole.
    if (name != "scenes" && name != "Resources") fs::create_directory_symlink(entry.path(), made_ / name);
  }
  fs::create_directories(made_ / "scenes");
  for (const auto& entry : fs::directory_iterator(source / "scenes")) {
    if (entry.path().filename() == "Oyun.json") {
      std::ofstream(made_ / "scenes/Oyun.json", std::ios::binary)
          << std::regex_replace(readText(entry.path()), kEnd, R"("sonBolumNo": 0)");
    } else {
      fs::create_symlink(entry.path(), made_ / "scenes" / entry.path().filename());
    }
  }
  fs::create_directories(made_ / "Resources/BolumlerXML");
  for (const auto& entry : fs::directory_iterator(source / "Resources")) {
    if (entry.path().filename() != "BolumlerXML")
      fs::create_symlink(entry.path(), made_ / "Resources" / entry.path().filename());
  }
  const std::string own = "Bolum" + std::to_string(level) + ".xml";
  for (const auto& entry : fs::directory_iterator(source / "Resources/BolumlerXML")) {
    // The source's own file of this number is passed over, or the link to the replacement below
    // would fail on a name already taken.
    if (file && entry.path().filename() == own) continue;
    fs::create_symlink(entry.path(), made_ / "Resources/BolumlerXML" / entry.path().filename());
  }
  if (file) fs::create_symlink(fs::absolute(*file), made_ / "Resources/BolumlerXML" / own);
  dir_ = made_;
}

}  // namespace solver
