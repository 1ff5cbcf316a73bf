/*
 * Converts between the tightly packed RGBA image and image files through SDL surfaces. Both
 * directions report failure through the return value and fill the error text only if the caller
 * passed a string for it.
 */
#include "engine/render/image.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

namespace engine::render {

bool savePng(const Image& image, const std::string& path, std::string* error) {
  // The buffer must hold at least 4 bytes a pixel, 24 for a 2 by 3 image, because SDL reads that
  // much without knowing the vector's size.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error != nullptr) *error = "empty image";
    return false;
  }
  // The surface borrows the image's pixels instead of copying them, so the image must outlive it,
  // and freeing the surface leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok && error != nullptr) *error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

std::optional<Image> loadPng(const std::string& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    if (error != nullptr) *error = IMG_GetError();
    return std::nullopt;
  }
  // Brings whatever pixel format the file had, such as palette or RGB, to bytes in R, G, B, A
  // order.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    return std::nullopt;
  }
  Image image;
  image.width = surface->w;
  image.height = surface->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < image.height; ++y) {
    // Surface rows may be padded, so pitch can exceed width * 4; copying row by row drops the
    // padding.
    std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch, image.width * 4,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4);
  }
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace engine::render
