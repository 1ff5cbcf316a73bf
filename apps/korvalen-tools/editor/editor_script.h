#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// One step of an editor script: a command word and its arguments, run in file order, one a frame.
//   open N | next | prev | select NAME [K] | drag X1 Y1 X2 Y2 | grab NAME DX DY | move X Y Z |
//   recolour G|random | save | generate SEED | play | camera X Y Z | wait FRAMES |
//   screenshot FILE.png | quit
// Coordinates of `drag` are window pixels from the top-left, as a mouse gives them; `grab` drags
// from the middle of the first object named NAME on the screen by DX, DY pixels.
struct ScriptStep {
  int line = 0;
  std::string command;
  std::vector<std::string> args;
};

// Reads a script; throws std::runtime_error naming the file and line of a step it does not know or
// whose arguments are wrong. Blank lines and # comments are skipped.
std::vector<ScriptStep> readEditorScript(const std::filesystem::path& file);

}  // namespace editor
