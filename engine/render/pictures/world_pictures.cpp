/*
 * Puts library pictures into the world and hands them to the renderer. Enabled components list
 * themselves with the world's service, which describes each one for every camera of a frame. Raw
 * pointers are shared through that list, so a component must leave it when disabled.
 */
#include "engine/render/pictures/world_pictures.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/pictures/picture_library.h"

namespace engine::render::pictures {

void PictureRenderer::onEnable() {
  // Without the service at this moment, the component stays unlisted until enabled again.
  scene_ = world().service<WorldPictures>();
  if (scene_) scene_->renderers.push_back(this);
}

void PictureRenderer::onDisable() {
  // Looked up again: the service may have gone before the objects at shutdown.
  if (scene_ && world().service<WorldPictures>() == scene_) std::erase(scene_->renderers, this);
  scene_ = nullptr;
}

void PictureRenderer::setPicture(std::string name) { picture = std::move(name); }

WorldPicture PictureRenderer::describe(const PictureLibrary& library) {
  // The generation catches a changed library, the name a changed picture. A failed lookup is
  // remembered too, as an empty texture.
  if (resolvedWith_ != library.generation() || resolvedName_ != picture) {
    const PictureEntry* entry = library.find(picture);
    texture_ = entry ? entry->texture : TextureId{};
    resolvedName_ = picture;
    resolvedWith_ = library.generation();
  }
  WorldPicture p;
  p.texture = texture_;
  p.world = gameObject().localToWorld();
  p.size = size;
  p.tint = tint;
  p.billboard = billboard;
  return p;
}

WorldPictures::WorldPictures(World& world, const PictureLibrary& library) : world_(world), library_(library) {
  world_.provide<WorldPictures>(this);
}

// Withdrawing the service lets a later onDisable see that the list is gone.
WorldPictures::~WorldPictures() { world_.provide<WorldPictures>(nullptr); }

void WorldPictures::collect(FrameDesc& frame) {
  for (size_t i = 0; i < frame.cameraCount(); ++i) {
    CameraDesc& desc = frame.camera(i);
    for (PictureRenderer* r : renderers) desc.pictures.push_back(r->describe(library_));
  }
}

void registerPictureTypes(TypeRegistry& types) {
  types.add<PictureRenderer>("Picture")
      .field("picture", &PictureRenderer::picture)
      .field("size", &PictureRenderer::size)
      .field("tint", &PictureRenderer::tint)
      .field("billboard", &PictureRenderer::billboard);
}

}  // namespace engine::render::pictures
