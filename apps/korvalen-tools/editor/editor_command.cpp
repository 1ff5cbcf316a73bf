/*
 * Turns the command line into editor options and opens the editor with them. Arguments are read as
 * pairs of option and value, a later pair replacing an earlier one of the same name. Bad usage
 * prints the reason with the usage text and returns 2 before a window is made.
 */
#include "apps/korvalen-tools/editor/editor_command.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "apps/korvalen-tools/editor/editor.h"

namespace {

namespace fs = std::filesystem;

constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools editor [--level N] [--content DIR] [--data-dir DIR] [--game PATH] [--script FILE] "
    "[--size WxH]\n";

int usageError(std::ostream& err, std::string_view message) {
  err << "editor: " << message << "\n" << usage;
  return exitUsage;
}

// The whole text has to be a number that fits an int: "12a", "+3" and an empty text give no value.
std::optional<int> whole(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The game beside this program: in the same folder once installed (bin/korvalen), or as the
// build lays it out (apps/korvalen/korvalen beside apps/korvalen-tools).
fs::path gameBesideUs() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without the link there is no folder to search from, so only the bare name is returned.
  if (ec) return "korvalen";
  if (fs::exists(self.parent_path() / "korvalen")) return self.parent_path() / "korvalen";
  return self.parent_path().parent_path() / "korvalen" / "korvalen";
}

}  // namespace

int runEditorCommand(std::span<const std::string_view> args, std::ostream&, std::ostream& err) {
  editor::EditorOptions options;
  options.content = fs::path(KORVALEN_SOURCE_DIR) / "content";
  options.game = gameBesideUs();
  std::optional<fs::path> dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Tested before the option's name, so a lone unknown word is also told it needs a value.
    if (i + 1 == args.size()) return usageError(err, std::string(a) + " needs a value");
    const std::string_view v = args[++i];
    if (a == "--level") {
      const auto n = whole(v);
      if (!n) return usageError(err, "--level takes a whole number");
      options.level = *n;
    } else if (a == "--content") {
      options.content = v;
    } else if (a == "--data-dir") {
      dataDir = fs::path(v);
    } else if (a == "--game") {
      options.game = v;
    } else if (a == "--script") {
      options.script = fs::path(v);
    } else if (a == "--size") {
      const auto x = v.find('x');
      // "1280x800" splits into 1280 and 800. With no x, the height is empty and the size is
      // refused.
      const auto w = whole(v.substr(0, x)), h = x == std::string_view::npos ? std::nullopt : whole(v.substr(x + 1));
      if (!w || !h || *w < 200 || *h < 200) return usageError(err, "--size takes WxH, each at least 200");
      options.width = *w;
      options.height = *h;
    } else {
      return usageError(err, "unknown option " + std::string(a));
    }
  }
  if (!fs::is_directory(options.content / "prefabs"))
    return usageError(err, "no content folder at " + options.content.string());
  // Settled after the loop, so the data folder follows --content wherever it stands among the
  // arguments.
  options.dataDir = dataDir.value_or(options.content);
  return editor::runEditor(options);
}
