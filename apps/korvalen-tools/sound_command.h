#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools sound [--content DIR] list | render OUT_DIR [NAME...]
//
// `args` are the words after "sound". DIR is the content folder whose sounds/ holds the parameter
// files (default: ./content). `list` prints one clip a line: name, duration in seconds, peak and
// RMS level in dBFS, separated by tabs. `render` writes NAME.wav into OUT_DIR for the named clips,
// or for every clip when none is named. Returns the exit code: 0 done, 1 failed (broken parameter
// file, unknown clip, unwritable file), 2 bad usage.
int runSoundCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
