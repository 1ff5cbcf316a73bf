/*
 * Picks the user's data folder from the environment and creates it on request. The choice is made
 * by a function that takes both values as arguments, so it can be run without touching the
 * environment.
 */
#include "engine/store/data_folder.h"

#include "engine/store/store_error.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr const char* appFolder = "korvalen";

// Unset (null) and empty values both count as not absolute.
bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::filesystem::path defaultDataFolder(const char* xdgDataHome, const char* home) {
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (isAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / appFolder;
  // A home of "/home/user" gives "/home/user/.local/share/" plus appFolder.
  if (isAbsolute(home)) return std::filesystem::path(home) / ".local" / "share" / appFolder;
  throw StoreError("no user data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
}

std::filesystem::path defaultDataFolder() {
  return defaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void createDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // Makes missing parents too, and a folder that already exists is no error.
  std::filesystem::create_directories(folder, error);
  if (error) throw StoreError(fmt::format("cannot create data folder {}: {}", folder, error.message()));
}

std::filesystem::path createDefaultDataFolder() {
  auto folder = defaultDataFolder();
  createDataFolder(folder);
  return folder;
}

}  // namespace engine
