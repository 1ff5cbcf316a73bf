#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools prefs [--data-dir DIR] list | get KEY | set KEY int|text VALUE | clear
//
// `args` are the words after "prefs". Without --data-dir the user's data folder is used, and made
// when missing; a given folder must exist. `list` prints one entry a line as kind, key and value
// separated by tabs, with tab, newline, carriage return and backslash escaped; `get` prints the
// value as it stands. Returns the exit code: 0 done, 1 failed (missing key, store error), 2 bad usage.
int runPrefsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
