#pragma once

#include <filesystem>

namespace engine {

// The user's data folder of the game: $XDG_DATA_HOME/korvalen, or ~/.local/share/korvalen when
// XDG_DATA_HOME is unset or not absolute. Throws StoreError when neither variable gives a folder.
std::filesystem::path defaultDataFolder();

// The same rule over given values (null for an unset variable).
std::filesystem::path defaultDataFolder(const char* xdgDataHome, const char* home);

// The folder, created with its parents when missing. Throws StoreError when it cannot be, or when
// the path names something that is not a folder.
void createDataFolder(const std::filesystem::path& folder);

// The default folder, created as createDataFolder does.
std::filesystem::path createDefaultDataFolder();

}  // namespace engine
