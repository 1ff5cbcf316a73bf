/*
 * Turns JSON documents into shared clips and controllers and finds them again by name. A document
 * is checked for its shape first, then its clips are stored before its controllers are parsed,
 * because a controller resolves its clip names through lookup() against what the library already
 * holds. Controllers written in place bypass the name map and are kept by content instead.
 */
#include "engine/anim/animation_library.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "engine/anim/data_checks.h"

namespace engine::anim {
namespace fs = std::filesystem;
namespace {

// Null means the section is absent, which the callers treat as nothing to add. The pointer refers
// into `document` and lasts no longer than it does.
const nlohmann::json* section(const nlohmann::json& document, const char* key, const std::string& where) {
  const auto it = document.find(key);
  if (it == document.end()) return nullptr;
  if (!it->is_object()) throw AnimationError(fmt::format("{}: '{}' must map names to entries", where, key));
  return &*it;
}

void checkDocument(const nlohmann::json& document, const std::string& where) {
  if (!document.is_object()) throw AnimationError(where + ": expected {\"clips\": {...}, \"controllers\": {...}}");
  onlyKnownKeys(document, {"clips", "controllers"}, where);
}

}  // namespace

void AnimationLibrary::add(const nlohmann::json& document, const std::string& where) {
  checkDocument(document, where);
  addClips(document, where);
  addControllers(document, where);
}

void AnimationLibrary::loadFolder(const fs::path& folder) {
  // With an error code, a path that cannot be queried also ends in an AnimationError instead of a
  // filesystem exception.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw AnimationError(fmt::format("no animation folder '{}'", folder.string()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting fixes the load order, and so which file a duplicate
  // name is blamed on.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, nlohmann::json>> documents;
  for (const auto& file : files) {
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) throw AnimationError(where + ": cannot be read");
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) throw AnimationError(where + ": not valid JSON");
    checkDocument(document, where);
    documents.emplace_back(where, std::move(document));
  }
  // Adding starts only after each file has been read and checked, so an unreadable one leaves the
  // library as it was.
  for (const auto& [where, document] : documents) addClips(document, where);
  for (const auto& [where, document] : documents) addControllers(document, where);
}

void AnimationLibrary::addClips(const nlohmann::json& document, const std::string& where) {
  const nlohmann::json* clips = section(document, "clips", where);
  if (!clips) return;
  for (const auto& [name, data] : clips->items()) {
    if (clips_.contains(name)) throw AnimationError(fmt::format("{}: a second clip named '{}'", where, name));
    try {
      clips_.emplace(name, std::make_shared<const Clip>(parseClip(data, name)));
    } catch (const AnimationError& e) {
      throw AnimationError(fmt::format("{}: {}", where, e.what()));
    }
  }
}

void AnimationLibrary::addControllers(const nlohmann::json& document, const std::string& where) {
  const nlohmann::json* controllers = section(document, "controllers", where);
  if (!controllers) return;
  for (const auto& [name, data] : controllers->items()) {
    if (controllers_.contains(name))
      throw AnimationError(fmt::format("{}: a second controller named '{}'", where, name));
    try {
      controllers_.emplace(name, Controller::parse(data, name, lookup()));
    } catch (const AnimationError& e) {
      throw AnimationError(fmt::format("{}: {}", where, e.what()));
    }
  }
}

Controller::ClipLookup AnimationLibrary::lookup() const {
  return [this](std::string_view name) { return clip(name); };
}

std::shared_ptr<const Clip> AnimationLibrary::clip(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const Controller> AnimationLibrary::controller(std::string_view name) const {
  const auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

std::shared_ptr<const Controller> AnimationLibrary::intern(const nlohmann::json& data) {
  // The hash only picks the bucket; the comparison below decides, so different data with the same
  // hash stays apart.
  auto& bucket = interned_[std::hash<nlohmann::json>{}(data)];
  for (const auto& entry : bucket) {
    if (entry.data == data) return entry.controller;
  }
  auto controller = Controller::parse(data, "in place", lookup());
  bucket.push_back({data, controller});
  return controller;
}

}  // namespace engine::anim
