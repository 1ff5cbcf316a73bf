#pragma once

#include <filesystem>
#include <optional>

namespace editor {

struct EditorOptions {
  int level = 1;
  std::filesystem::path content;  // templates and scenes to edit with
  std::filesystem::path dataDir;  // the level files: dataDir/Resources/BolumlerXML/BolumN.xml
  std::filesystem::path game;     // the game program, for playing a level
  std::optional<std::filesystem::path> script;
  int width = 1280;
  int height = 800;
};

// Opens the editor's window on the editing scene and runs it until the window is closed or the
// script quits. Returns the process exit code: 0, or non-zero when it could not start or a
// script step failed.
int runEditor(const EditorOptions& options);

}  // namespace editor
