#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools level check FILE [--content DIR] | rewrite IN OUT
//
// `check` reads a level file and prints a summary: the number of objects, the templates and the
// parents they name, and the finish platform, with a warning for every element the reader skipped
// or left at 0. With a content folder (given, or the one the file sits in:
// DIR/Resources/BolumlerXML/BolumN.xml) it reads the templates and builds the game scene as the game
// does and runs the game's own level check on them: every template exists, every parent is an
// object of the scene or of an earlier record that stays in place, every pose and scale fits a
// course, and a normal or bonus level has a finish platform. `rewrite` reads a level file and writes
// it back in the level layout. `args` are the words after "level". Returns 0 done, 1 a broken level
// or a failed write, 2 bad usage.
int runLevelCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
