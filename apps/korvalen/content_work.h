#pragma once

#include <filesystem>
#include <future>

#include "engine/audio/clip_library.h"
#include "engine/render/pictures/picture_library.h"

namespace korvalen {

// The content that takes long to make: pictures drawn and sound clips synthesized from their
// parameter files. Both are made on worker threads from construction on (plain CPU work, no GL),
// so that a windowed run has them by the time its window is open.
class ContentWork {
 public:
  // Starts on `content`/pictures and `content`/sounds; a missing folder gives an empty library.
  explicit ContentWork(const std::filesystem::path& content)
      : pictures_(std::async(std::launch::async,
                             [folder = content / "pictures"] {
                               engine::render::pictures::PictureLibrary pictures;
                               if (std::filesystem::is_directory(folder)) pictures.loadFolder(folder);
                               return pictures;
                             })),
        clips_(std::async(std::launch::async, [folder = content / "sounds"] {
          return std::filesystem::is_directory(folder) ? engine::ClipLibrary::load(folder) : engine::ClipLibrary{};
        })) {}

  // Libraries made before: a program that starts many runs of the same content makes them once.
  ContentWork(engine::render::pictures::PictureLibrary pictures, engine::ClipLibrary clips)
      : pictures_(std::async(std::launch::deferred, [p = std::move(pictures)]() mutable { return std::move(p); })),
        clips_(std::async(std::launch::deferred, [c = std::move(clips)]() mutable { return std::move(c); })) {}

  // Wait for their work; each is taken once. takePictures() throws PictureFileError for the first
  // bad picture file; the clips name their bad files in errors().
  engine::render::pictures::PictureLibrary takePictures() { return pictures_.get(); }
  engine::ClipLibrary takeClips() { return clips_.get(); }

 private:
  std::future<engine::render::pictures::PictureLibrary> pictures_;
  std::future<engine::ClipLibrary> clips_;
};

}  // namespace korvalen
