#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools level solve FILE|N... | --all  [--content DIR] [--out SCRIPT] [--jobs J] [--budget PLAYS]
//                                                [--seed S] [--unsolved FILE] [--game PROGRAM] [--quiet]
//   searches touch scripts, played headless in this program's worker processes at full speed, until
//   one ends the level in the win panel, plays it once more in the game program (when there is
//   one; a script the game does not win with is searched again with the next seed) and writes it:
//   to SCRIPT for one level, otherwise to the content's Resources/Cozumler/Bolum<N>.txt. A level
//   with no script found within the budget is named with the reason; the exit code is then 1.
// korvalen-tools level replay N... | --all  [--content DIR] [--game PROGRAM] [--jobs J]
//   plays each level's solution in the game program (default: the korvalen beside this program),
//   headless, and checks that the win panel opens and the lose panel never does. Exit 1 when any
//   solution is missing or does not win.
// korvalen-tools level difficulty [--content DIR] [--rhythms R] [--jobs J] [--csv FILE] [--chart FILE]
//   plays R random rhythms of each shipped level and writes the share that win, beside the plays
//   the solver needed, as CSV and as a chart.
//
// `command` is solve, replay, difficulty or solve-worker (the worker processes' own); `args` the
// words after it. Returns the exit code: 0 done, 1 unsolved or failed, 2 bad usage.
int runSolveCommand(std::string_view command, std::span<const std::string_view> args, std::ostream& out,
                    std::ostream& err);

// Whether `command` is one of those.
bool isSolveCommand(std::string_view command);
