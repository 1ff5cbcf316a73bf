#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace engine::anim {

// The clips and controllers of the content by name, shared read-only by every animator: fifty
// coins with the same spin hold one controller. A world service (world.provide), read while
// content loads.
class AnimationLibrary {
 public:
  // Adds the clips and controllers of one document: {"clips": {...}, "controllers": {...}}.
  // `where` names it in messages. Throws AnimationError.
  void add(const nlohmann::json& document, const std::string& where);
  // Reads every *.json of a folder: first all their clips, then all their controllers, so that a
  // controller may play clips of any file. Throws AnimationError naming the file.
  void loadFolder(const std::filesystem::path& folder);

  std::shared_ptr<const Clip> clip(std::string_view name) const;              // null when none
  std::shared_ptr<const Controller> controller(std::string_view name) const;  // null when none

  // A controller written in place in a template: equal data gives the one shared controller, so
  // every copy of the template plays the same.
  std::shared_ptr<const Controller> intern(const nlohmann::json& data);

  size_t clipCount() const { return clips_.size(); }
  size_t controllerCount() const { return controllers_.size(); }

 private:
  void addClips(const nlohmann::json& document, const std::string& where);
  void addControllers(const nlohmann::json& document, const std::string& where);
  Controller::ClipLookup lookup() const;

  struct Interned {
    nlohmann::json data;
    std::shared_ptr<const Controller> controller;
  };

  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const Controller>, std::less<>> controllers_;
  std::unordered_map<size_t, std::vector<Interned>> interned_;
};

}  // namespace engine::anim
