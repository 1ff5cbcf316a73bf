#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools editor [--level N] [--content DIR] [--data-dir DIR] [--game PATH] [--script FILE]
//                       [--size WxH]
//
// Opens the level editor's window on level N (default 1). Templates and scenes come from the
// content folder (default: the source tree's); level files are read from and saved to
// DIR/Resources/BolumlerXML of the data folder, by default the content folder itself, so that the
// editor edits the shipped levels. --game names the game program that plays a level (default: the
// one built beside this program). A script runs editor steps one a frame and ends the editor when
// done (see editor/editor_script.h). Returns 0, 1 when the editor could not start or a step
// failed, 2 bad usage.
int runEditorCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
