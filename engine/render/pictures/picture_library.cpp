/*
 * Turns JSON descriptions into pixel images kept by name, and later into textures. Text is parsed
 * to JSON, merged over its base when it comes from a folder, read by parseRecipe() and drawn by
 * synthesize(); the result is stored with its size. upload() then fills in the texture ids from
 * the stored pixels, so it has to run before releasePixels() if textures are wanted. The
 * generation counter moves with each stored picture and each upload.
 */
#include "engine/render/pictures/picture_library.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/pictures/recipe.h"
#include "engine/render/pictures/synthesize.h"
#include "engine/render/renderer.h"

namespace engine::render::pictures {
namespace {

using nlohmann::json;

// The file's own keys over its base's; palettes merge colour by colour.
json withBase(const std::string& name, const std::map<std::string, json>& docs, int depth = 0) {
  const json& doc = docs.at(name);
  auto base = doc.find("base");
  if (base == doc.end()) return doc;
  if (!base->is_string()) throw RecipeError("'base' must be a picture name");
  const std::string baseName = base->get<std::string>();
  if (!docs.contains(baseName)) throw RecipeError(fmt::format("no base picture '{}'", baseName));
  // The depth limit is what stops a circle: nine links from file to base resolve, and a tenth
  // throws.
  if (depth > 8) throw RecipeError("'base' pictures refer to one another in a circle");
  // The base is resolved completely first, so along a chain the file nearest the requested one
  // wins.
  json merged = withBase(baseName, docs, depth + 1);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "base") continue;
    if (it.key() == "palette" && merged.contains("palette") && it->is_object()) {
      // If the base has colours a and b and this file gives b and c, the result has a from the
      // base and b and c from here. Other keys, 'layers' included, replace the base's value whole.
      for (auto c = it->begin(); c != it->end(); ++c) merged["palette"][c.key()] = *c;
    } else {
      merged[it.key()] = *it;
    }
  }
  return merged;
}

}  // namespace

// Parses the whole folder before drawing anything, so a base may sort after the files that use it.
// A file that fails to parse leaves the library as it was; a recipe that fails leaves the pictures
// stored before it in place.
void PictureLibrary::loadFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw PictureFileError(fmt::format("{}: not a folder of pictures", folder.string()));
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  std::map<std::string, json> docs;
  std::map<std::string, std::string> paths;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw PictureFileError(fmt::format("{}: cannot be read", path.string()));
    // These arguments make a bad parse return a discarded value instead of throwing, and let the
    // files contain comments.
    json doc = json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded()) throw PictureFileError(fmt::format("{}: not valid JSON", path.string()));
    docs[path.stem().string()] = std::move(doc);
    paths[path.stem().string()] = path.string();
  }
  for (const auto& [name, doc] : docs) {
    try {
      Stored s;
      s.pixels = synthesize(parseRecipe(withBase(name, docs)));
      s.entry.size = glm::vec2(s.pixels.width, s.pixels.height);
      // Replacing an entry of the same name also clears its texture id, so the next upload() makes
      // a texture from the new pixels.
      entries_.insert_or_assign(name, std::move(s));
      ++generation_;
    } catch (const RecipeError& e) {
      throw PictureFileError(fmt::format("{}: {}", paths[name], e.what()));
    }
  }
}

void PictureLibrary::add(std::string name, std::string_view text, std::string_view source) {
  // Holds its own copy of the name, because the name is moved into the map while errors may still
  // need it.
  const std::string where = source.empty() ? name : std::string(source);
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) throw PictureFileError(fmt::format("{}: not valid JSON", where));
  try {
    Stored s;
    s.pixels = synthesize(parseRecipe(doc));
    s.entry.size = glm::vec2(s.pixels.width, s.pixels.height);
    entries_.insert_or_assign(std::move(name), std::move(s));
    ++generation_;
  } catch (const RecipeError& e) {
    throw PictureFileError(fmt::format("{}: {}", where, e.what()));
  }
}

void PictureLibrary::upload(Renderer& renderer) {
  for (auto& [name, s] : entries_) {
    // Skips pictures that already have a texture, so repeated calls create only what is new, and
    // those whose pixels were released.
    if (s.entry.texture || s.pixels.rgba.empty()) continue;
    s.entry.texture = renderer.createTexture(s.pixels.width, s.pixels.height, s.pixels.rgba);
  }
  ++generation_;
}

void PictureLibrary::releasePixels() {
  for (auto& [name, s] : entries_) s.pixels = Image{};
}

// Looks up by string_view without building a string. The pointer survives the adding of other
// pictures, as the map does not move its elements.
const PictureEntry* PictureLibrary::find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second.entry;
}

const Image* PictureLibrary::image(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second.pixels;
}

std::vector<std::string> PictureLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : entries_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

Image PictureLibrary::contactSheet(int cell, int columns) const {
  const std::vector<std::string> list = names();
  // Rounds up: 13 pictures in 6 columns need 3 rows. The column count must be positive.
  const int rows = std::max(1, (static_cast<int>(list.size()) + columns - 1) / columns);
  Image sheet;
  sheet.width = cell * columns;
  sheet.height = cell * rows;
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      const std::uint8_t g = ((x / 16 + y / 16) % 2) ? 200 : 230;
      std::uint8_t* p =
          &sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  for (size_t i = 0; i < list.size(); ++i) {
    const Image& img = *image(list[i]);
    if (img.rgba.empty()) continue;
    const int cx = static_cast<int>(i) % columns * cell, cy = static_cast<int>(i) / columns * cell;
    // Fits the longer side to the cell and keeps the proportions. A 256 by 128 picture in a 128
    // pixel cell has step 2, so rows from 64 down fall outside it and keep the checkered ground.
    const float step = static_cast<float>(std::max(img.width, img.height)) / static_cast<float>(cell);
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const int sx = static_cast<int>((static_cast<float>(x) + 0.5f) * step);
        const int sy = static_cast<int>((static_cast<float>(y) + 0.5f) * step);
        if (sx >= img.width || sy >= img.height) continue;
        const glm::u8vec4 c = img.at(sx, sy);
        std::uint8_t* p =
            &sheet.rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(cx + x)) *
                        4];
        // Colour 100 with alpha 128 over ground 230 gives 164. The sheet's own alpha stays 255.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((c[k] * c.a + p[k] * (255 - c.a)) / 255);
      }
  }
  return sheet;
}

}  // namespace engine::render::pictures
