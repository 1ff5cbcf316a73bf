/*
 * Reads a script into steps, checking each command word and its number of arguments against one
 * table. The values are not checked here: a word that should be a number fails when its step runs.
 * One bad line throws, so a script is accepted whole or not at all.
 */
#include "apps/korvalen-tools/editor/editor_script.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace editor {

namespace {

// Both bounds are inclusive: select, with 1 and 2, takes a name and perhaps a number.
struct Arity {
  size_t least;
  size_t most;
};

const std::map<std::string, Arity, std::less<>>& commands() {
  static const std::map<std::string, Arity, std::less<>> known{
      {"open", {1, 1}}, {"next", {0, 0}},   {"prev", {0, 0}},     {"select", {1, 2}},     {"drag", {4, 4}},
      {"grab", {3, 3}}, {"move", {3, 3}},   {"recolour", {1, 1}}, {"save", {0, 0}},       {"generate", {1, 1}},
      {"play", {0, 0}}, {"camera", {3, 3}}, {"wait", {1, 1}},     {"screenshot", {1, 1}}, {"quit", {0, 0}}};
  return known;
}

}  // namespace

std::vector<ScriptStep> readEditorScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot read the script", file.string()));
  std::vector<ScriptStep> steps;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // A # starts a comment even inside a word: "screenshot a#1.png" is read as "screenshot a".
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    ScriptStep step{number, {}, {}};
    if (!(words >> step.command)) continue;
    for (std::string w; words >> w;) step.args.push_back(w);
    const auto known = commands().find(step.command);
    if (known == commands().end())
      throw std::runtime_error(fmt::format("{}:{}: no command '{}'", file.string(), number, step.command));
    if (step.args.size() < known->second.least || step.args.size() > known->second.most)
      throw std::runtime_error(fmt::format("{}:{}: wrong arguments for '{}'", file.string(), number, step.command));
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace editor
