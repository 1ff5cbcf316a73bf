/*
 * Builds the systems of one run around a world, connects them to each other and to the trace, and
 * withdraws them at the end. Construction waits for the pictures and clips being made elsewhere.
 * In each frame beforeFrame() passes on the screen size and input, the host runs the world, and
 * afterFrame() moves the sound on.
 */
#include "apps/korvalen/engine_parts.h"

#include <spdlog/spdlog.h>

namespace korvalen {
namespace {

namespace fs = std::filesystem;

engine::AudioSettings audioSettings(bool headless) {
  engine::AudioSettings s;
  s.headless = headless;
  s.cardLater = true;
  return s;
}

}  // namespace

EngineParts::EngineParts(engine::World& world, const fs::path& content, engine::harness::Trace& trace, bool headless)
    : EngineParts(world, content, ContentWork(content), trace, headless) {}

EngineParts::EngineParts(engine::World& world, const fs::path& content, ContentWork work, engine::harness::Trace& trace,
                         bool headless)
    : world_(world),
      headless_(headless),
      fonts_(std::make_unique<engine::render::Fonts>()),
      renderScene_(world),
      physics_(world),
      ui_(world),
      worldPictures_(world, pictures_),
      animator_(world),
      audio_(audioSettings(headless)),
      clips_(work.takeClips()) {
  // A broken sound file is only logged and the run goes on, while a broken picture file throws
  // from takePictures() below.
  for (const auto& error : clips_.errors()) spdlog::error("{}", error);
  if (fs::is_directory(content / "animations")) animations_.loadFolder(content / "animations");
  // Assigned into the existing member, the same object worldPictures_ was given at construction.
  pictures_ = work.takePictures();
  if (headless) pictures_.releasePixels();
  ui_.setPictureResolver(pictures_.resolver<engine::ui::PictureInfo>());
  // Offered only after the loads that can throw: a constructor that throws runs no destructor, so
  // nothing would withdraw these pointers.
  world_.provide<engine::anim::AnimationLibrary>(&animations_);
  world_.provide<engine::AudioDevice>(&audio_);
  world_.provide<engine::ClipLibrary>(&clips_);

  ui_.setTextMeasurer([this](std::string_view text, float size, bool bold) {
    const auto measured =
        fonts_->measure(text, size, bold ? engine::render::FontFace::Bold : engine::render::FontFace::Regular);
    return glm::vec2(measured.width, measured.height);
  });
  // Both observers hold the trace by reference, so it must outlive the interface.
  ui_.observer.visibility = [&trace](const engine::GameObject& o, bool visible) { trace.ui(o.name(), visible); };
  ui_.observer.text = [&trace](const engine::GameObject& o, std::string_view text) { trace.text(o.name(), text); };
  // The trace's sounds come from the sound manager, named by the operation that started them.
}

// The world outlives these parts, so its pointers to them are cleared before the members go.
EngineParts::~EngineParts() {
  world_.provide<engine::anim::AnimationLibrary>(nullptr);
  world_.provide<engine::AudioDevice>(nullptr);
  world_.provide<engine::ClipLibrary>(nullptr);
}

void EngineParts::beforeFrame(const engine::Input& input, glm::ivec2 screen) {
  setScreenSize(screen);
  ui_.handleInput(input);
}

void EngineParts::setScreenSize(glm::ivec2 screen) {
  renderScene_.setScreenSize(screen);
  ui_.setScreenSize(glm::vec2(screen));
}

std::optional<std::string> EngineParts::openSound() {
  // With a card already open, a second call changes nothing.
  if (!audio_.isSilent()) return std::nullopt;
  audio_.timeByFrames();
  audio_.openCard();
  if (audio_.isSilent() && !headless_) return audio_.silentReason();
  return std::nullopt;
}

void EngineParts::pauseSound(bool paused) {
  if (paused) {
    audio_.pause();
  } else {
    audio_.resume();
  }
}

void EngineParts::afterFrame(double seconds) { audio_.update(seconds); }

}  // namespace korvalen
