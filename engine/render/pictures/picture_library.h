#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/image.h"

namespace engine::render {
class Renderer;
}

namespace engine::render::pictures {

// A picture file that cannot be read or drawn; the message starts with the file's path.
struct PictureFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PictureEntry {
  TextureId texture{};  // none until uploaded, and never in headless runs
  glm::vec2 size{0.0f};
};

// Every picture of a folder, by file name without ".json". A file may name a "base" picture and
// take its layers, changing only what it gives (its palette is merged over the base's): three
// knives from one drawing. Names are looked up once when something starts showing a picture;
// drawing uses the texture ids.
class PictureLibrary {
 public:
  // Reads and draws every *.json of `folder`; throws PictureFileError on the first bad file.
  void loadFolder(const std::filesystem::path& folder);
  // Draws one picture from JSON text; `source` names it in errors.
  void add(std::string name, std::string_view json, std::string_view source = {});

  // Makes a texture of every picture not yet uploaded. The pixels stay for later uploads
  // (a new context) and for screenshots.
  void upload(Renderer& renderer);

  // Lets the pixels go and keeps the sizes and textures: a headless run needs no more.
  void releasePixels();

  const PictureEntry* find(std::string_view name) const;
  // Null for an unknown name; empty once the pixels are released.
  const Image* image(std::string_view name) const;
  std::vector<std::string> names() const;  // sorted
  size_t size() const { return entries_.size(); }
  // Changes whenever pictures are added or uploaded, so holders of ids know to look again.
  std::uint64_t generation() const { return generation_; }

  // name -> {texture id, size}; an unknown name gives {0, {0, 0}}. Fits UiSystem's resolver.
  template <class Info>
  std::function<Info(std::string_view)> resolver() const {
    return [this](std::string_view name) {
      const PictureEntry* e = find(name);
      return e ? Info{e->texture.value, e->size} : Info{};
    };
  }

  // All pictures side by side on a checkered ground, `cell` pixels each: for looking them over.
  Image contactSheet(int cell = 128, int columns = 6) const;

 private:
  struct Stored {
    PictureEntry entry;
    Image pixels;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Stored, Hash, std::equal_to<>> entries_;
  std::uint64_t generation_ = 1;
};

}  // namespace engine::render::pictures
