#pragma once

// A picture described as layered vector shapes, read from JSON. Coordinates are in picture units:
// the square [0, canvas]^2 (canvas 100 by default), y down, whatever the size in pixels. Angles
// are degrees, clockwise on screen. Every shape's own transform is folded in while reading, so
// drawing needs no lookups.
//
//   {"size": 128 | [w, h], "canvas": 100,
//    "palette": {"gold": "#ffc928", ...},                 colours: "#rrggbb[aa]", "$name", [r, g, b, a]
//    "style": {"outline": {"color", "width"}, "shadow": {"color", "offset", "blur"}},
//    "layers": [layer, ...]}
//   layer: a shape plus "fill" (colour | {"linear": {from, to, colors}} | {"radial": {center,
//          radius, colors}}), "outline" (true: the style's | {color, width}), "shadow" (true |
//          {...}), "opacity", "clip" (a shape the layer stays inside);
//          or {"group": [layer, ...]} with a transform for all of them.
//   shape: "circle" {center, radius}, "ellipse" {center, radii}, "rect" {center, size, corner},
//          "ring" {center, radius, width}, "polygon" {points} or {center, radius, sides, angle},
//          "star" {center, points, radius, inner, angle}, "line" {points, width},
//          "arc" {center, radius, width, start, end}, "union" / "subtract" / "intersect" {parts};
//          any shape: "round" (grows and rounds it), "offset", "scale", "rotate", "origin"
//          (default its centre), "repeat" {count, rotate, offset, origin}.

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine::render::pictures {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Shape {
  enum class Kind { Circle, Ellipse, Rect, Ring, Polygon, Line, Arc, Union, Subtract, Intersect };
  Kind kind = Kind::Circle;
  glm::vec2 center{0.0f};
  glm::vec2 radii{0.0f};  // circle and ring: x; ellipse: both; rect: half the size
  float corner = 0.0f;    // rect corner radius; grows any other shape by this much, rounding it
  float width = 0.0f;     // ring, line and arc: stroke width
  float start = 0.0f;     // arc, degrees
  float end = 0.0f;
  std::vector<glm::vec2> points;  // polygon corners, line points
  std::vector<Shape> parts;       // union, subtract (first minus the rest), intersect
  glm::mat3 toLocal{1.0f};        // picture units -> this shape's own units
  float unit = 1.0f;              // picture units per own unit
  // A circle (picture units) holding the whole shape: a cheap lower bound of its distance.
  glm::vec2 boundCenter{0.0f};
  float boundRadius = 1e9f;
};

struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  std::vector<glm::vec4> colors{glm::vec4(1.0f)};  // stops spaced evenly, straight alpha
  glm::vec2 from{0.0f};                            // linear start, radial centre
  glm::vec2 to{0.0f};                              // linear end; radial: x is the radius
};

struct Layer {
  Shape shape;
  bool filled = false;
  Paint fill;
  glm::mat3 paintToLocal{1.0f};  // gradients follow the layer's transform
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f};
  bool shadowed = false;
  glm::vec4 shadowColor{0.0f};
  glm::vec2 shadowOffset{0.0f};
  float shadowBlur = 0.0f;
  float opacity = 1.0f;
  bool clipped = false;
  Shape clip;  // the layer shows only inside this shape
};

struct Recipe {
  int width = 128;
  int height = 128;
  float canvas = 100.0f;
  std::vector<Layer> layers;
};

// Throws RecipeError saying where the fault is ("layer 3: unknown shape 'circel'").
Recipe parseRecipe(const nlohmann::json& doc);

}  // namespace engine::render::pictures
