/*
 * Lists, reads, sets and clears the game's stored preferences. Leading options are taken off
 * first, then the command is looked up in a table that fixes its operand count, and the value for
 * set is parsed. All this comes before the store is opened, so bad usage leaves the data folder
 * alone. Store errors are caught in one place and return 1.
 */
#include "apps/korvalen-tools/prefs_command.h"

#include "engine/store/data_folder.h"
#include "engine/store/store.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools prefs [--data-dir DIR] list\n"
    "       korvalen-tools prefs [--data-dir DIR] get KEY\n"
    "       korvalen-tools prefs [--data-dir DIR] set KEY int|text VALUE\n"
    "       korvalen-tools prefs [--data-dir DIR] clear\n"
    "DIR is the game's data folder; by default the user's, $XDG_DATA_HOME/korvalen or\n"
    "~/.local/share/korvalen.\n";

// One row of the command table; `takes` completes the message for a wrong count, as in "get takes
// one KEY".
struct CommandShape {
  std::string_view name;
  std::size_t operands;
  std::string_view takes;
};

// A new row also needs its own branch in runPrefsCommand: the last branch there is clear, so a
// command without one would delete every entry.
constexpr CommandShape commands[] = {
    {"list", 0, "no arguments"},
    {"get", 1, "one KEY"},
    {"set", 3, "KEY, a kind (int or text) and VALUE"},
    {"clear", 0, "no arguments"},
};

int usageError(std::ostream& err, std::string_view message) {
  err << "prefs: " << message << "\n" << usage;
  return exitUsage;
}

// One entry a line, whatever the text holds.
std::string escaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // The backslash is doubled so that a real tab, shown as \t, differs from a stored backslash
      // followed by t.
      case '\\': result += "\\\\"; break;
      case '\t': result += "\\t"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      default: result += c;
    }
  }
  return result;
}

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping short of the end means trailing text, so "12x" is refused, as is 2147483648, which
  // does not fit an int.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Prints three fields split by tabs: kind, key and value. Escaping keeps tabs and line breaks
// inside a text from adding fields or lines.
void list(const engine::Store& store, std::ostream& out) {
  for (const auto& entry : store.entries()) {
    if (const int* number = std::get_if<int>(&entry.value))
      out << "int\t" << escaped(entry.key) << "\t" << *number << "\n";
    else
      out << "text\t" << escaped(entry.key) << "\t" << escaped(std::get<std::string>(entry.value)) << "\n";
  }
}

int get(const engine::Store& store, std::string_view key, std::ostream& out, std::ostream& err) {
  const auto value = store.get(key);
  if (!value) {
    // An empty result covers both a missing key and a value that cannot be read; hasKey tells them
    // apart.
    err << "prefs: " << (store.hasKey(key) ? "the value is broken: \"" : "no such key: \"") << key << "\"\n";
    return exitFailed;
  }
  // The text is printed as stored, not escaped as in list, with one line break added.
  if (const int* number = std::get_if<int>(&*value))
    out << *number << "\n";
  else
    out << std::get<std::string>(*value) << "\n";
  return 0;
}

}  // namespace

int runPrefsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> folder;
  // Only words before the command are options, so a negative value, as in "set KEY int -5", is
  // left for the operands.
  while (!args.empty() && args.front().starts_with("-")) {
    const std::string_view option = args.front();
    if (option == "-h" || option == "--help") {
      out << usage;
      return 0;
    }
    if (option != "--data-dir") return usageError(err, "unknown option \"" + std::string(option) + "\"");
    if (args.size() < 2) return usageError(err, "--data-dir needs a folder");
    folder = std::filesystem::path(args[1]);
    args = args.subspan(2);
  }
  if (args.empty()) return usageError(err, "no command given");

  const std::string_view command = args.front();
  const auto operands = args.subspan(1);
  const auto shape =
      std::find_if(std::begin(commands), std::end(commands), [&](const CommandShape& c) { return c.name == command; });
  if (shape == std::end(commands)) return usageError(err, "unknown command \"" + std::string(command) + "\"");
  // From here on the operand indexes used below are within bounds.
  if (operands.size() != shape->operands)
    return usageError(err, std::string(command) + " takes " + std::string(shape->takes));

  std::optional<int> parsedInt;
  if (command == "set") {
    if (operands[1] == "int") {
      parsedInt = parseInt(operands[2]);
      if (!parsedInt)
        return usageError(err,
                          "\"" + std::string(operands[2]) + "\" is not a whole number from -2147483648 to 2147483647");
    } else if (operands[1] != "text") {
      return usageError(err, "the kind must be int or text, not \"" + std::string(operands[1]) + "\"");
    }
  }

  try {
    // The default folder is asked for only when none was given.
    engine::Store store(folder ? *folder : engine::createDefaultDataFolder());
    if (command == "list") {
      list(store, out);
    } else if (command == "get") {
      return get(store, operands[0], out, err);
    } else if (command == "set") {
      // Filled only for the kind int, so it also tells which setter to use; "5" given as text
      // stays a string.
      if (parsedInt)
        store.setInt(operands[0], *parsedInt);
      else
        store.setString(operands[0], operands[2]);
    } else {
      store.deleteAll();
    }
  } catch (const engine::StoreError& error) {
    err << "prefs: " << error.what() << "\n";
    return exitFailed;
  }
  return 0;
}
