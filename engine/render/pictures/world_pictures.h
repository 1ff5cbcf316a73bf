#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/frame.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace engine::render::pictures {

class PictureLibrary;
class WorldPictures;

// A picture in the world (an emoji over a cut box): the library's picture `picture`, `size`
// world units large before the object's scale, facing the camera when `billboard`.
class PictureRenderer : public Component {
 public:
  std::string picture;
  glm::vec2 size{1.0f};
  glm::vec4 tint{1.0f};
  bool billboard = true;

  void onEnable() override;
  void onDisable() override;

  void setPicture(std::string name);
  const std::string& getPicture() const { return picture; }
  glm::vec4 getColor() const { return tint; }
  void setColor(glm::vec4 c) { tint = c; }

  // The picture as the renderer draws it; looks the name up again only when it or the library
  // changed.
  WorldPicture describe(const PictureLibrary& library);

 private:
  WorldPictures* scene_ = nullptr;
  std::string resolvedName_;
  std::uint64_t resolvedWith_ = 0;
  TextureId texture_{};
};

// The world's pictures, added to the frame after the rest of the scene: a service components
// find through World::service<WorldPictures>().
class WorldPictures {
 public:
  WorldPictures(World& world, const PictureLibrary& library);
  ~WorldPictures();
  WorldPictures(const WorldPictures&) = delete;
  WorldPictures& operator=(const WorldPictures&) = delete;

  // Adds every enabled picture to every camera of `frame`.
  void collect(FrameDesc& frame);

  std::vector<PictureRenderer*> renderers;

 private:
  World& world_;
  const PictureLibrary& library_;
};

void registerPictureTypes(TypeRegistry& types);

}  // namespace engine::render::pictures
