#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/korvalen/content_work.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/fonts.h"
#include "engine/render/pictures/picture_library.h"
#include "engine/render/pictures/world_pictures.h"
#include "engine/render/scene/render_scene.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_system.h"

namespace korvalen {

// The host's systems of one run, made after the world and gone before it. Each offers itself to
// the world as a service.
class EngineParts {
 public:
  // Content is read from `content`: animations/, and pictures/ and sounds/ through `work`, which
  // this waits for. Throws on broken content.
  EngineParts(engine::World& world, const std::filesystem::path& content, ContentWork work,
              engine::harness::Trace& trace, bool headless);
  // Makes its pictures and sounds itself.
  EngineParts(engine::World& world, const std::filesystem::path& content, engine::harness::Trace& trace, bool headless);
  ~EngineParts();

  // Before the world's frame: touches reach the interface first.
  void beforeFrame(const engine::Input& input, glm::ivec2 screen);
  void setScreenSize(glm::ivec2 screen);
  // Opens the sound card of a windowed run; until then it is silent. Before anything plays.
  // Gives the reason when a windowed run stays silent.
  std::optional<std::string> openSound();
  // Silent while the game is away from the player, and back.
  void pauseSound(bool paused);
  // After it, with the unscaled frame time.
  void afterFrame(double seconds);

  engine::render::RenderScene& renderScene() { return renderScene_; }
  engine::ui::UiSystem& ui() { return ui_; }
  engine::render::Fonts& fonts() { return *fonts_; }
  engine::render::pictures::PictureLibrary& pictures() { return pictures_; }
  engine::render::pictures::WorldPictures& worldPictures() { return worldPictures_; }
  engine::ui::DrawList& interfaceList() { return interface_; }

 private:
  engine::World& world_;
  bool headless_;
  std::unique_ptr<engine::render::Fonts> fonts_;
  engine::render::pictures::PictureLibrary pictures_;  // before the interface, which resolves into it
  engine::render::RenderScene renderScene_;
  engine::physics::PhysicsSystem physics_;
  engine::ui::UiSystem ui_;
  engine::render::pictures::WorldPictures worldPictures_;
  engine::anim::AnimationLibrary animations_;
  engine::anim::AnimationSystem animator_;
  engine::AudioDevice audio_;
  engine::ClipLibrary clips_;
  engine::ui::DrawList interface_;
};

}  // namespace korvalen
