/*
 * Picks a command by the first argument and hands the remaining ones to its runner with the
 * standard streams. The runner's result becomes the exit code; a missing or unknown command prints
 * the usage to standard error and exits with 2.
 */
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "apps/korvalen-tools/editor/editor_command.h"
#include "apps/korvalen-tools/level_command.h"
#include "apps/korvalen-tools/prefs_command.h"
#include "apps/korvalen-tools/sound_command.h"

namespace {

constexpr const char* kUsage =
    "usage: korvalen-tools <command> ...\n"
    "  prefs [--data-dir DIR] list | get KEY | set KEY int|text VALUE | clear\n"
    "  level check FILE [--content DIR] | rewrite IN OUT\n"
    "  sound [--content DIR] list | render OUT_DIR [NAME...]\n"
    "  editor [--level N] [--content DIR] [--data-dir DIR] [--game PATH] [--script FILE] [--size WxH]\n";

}  // namespace

int main(int argc, char** argv) {
  // Drops the program's name. The views point into argv, which lasts as long as main.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string_view command = args.front();
  // With only a command given this is an empty span, valid because `args` is known to hold a word.
  const std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
  if (command == "prefs") return runPrefsCommand(rest, std::cout, std::cerr);
  if (command == "level") return runLevelCommand(rest, std::cout, std::cerr);
  if (command == "sound") return runSoundCommand(rest, std::cout, std::cerr);
  if (command == "editor") return runEditorCommand(rest, std::cout, std::cerr);
  std::cerr << "korvalen-tools: unknown command '" << command << "'\n" << kUsage;
  return 2;
}
