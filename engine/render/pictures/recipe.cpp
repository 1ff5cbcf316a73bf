/*
 * Reads a picture's JSON into a Recipe, a flat list of layers with their shapes, paints and
 * transforms worked out, and draws nothing itself. parseRecipe() first fills a Context with
 * palette, canvas size and house style, then parseLayers() walks the list and hands each entry to
 * parseLayer(), which reads its shape and paints or descends into a group. Transforms are passed
 * down as a parent matrix and multiplied on the way, so the results need no knowledge of the
 * nesting. Errors are thrown as RecipeError, and the enclosing levels catch them to add the layer
 * or part they occurred in.
 */
#include "engine/render/pictures/recipe.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

namespace engine::render::pictures {
namespace {

using nlohmann::json;

constexpr float kPi = 3.14159265358979f;

// What every shape and layer read needs: the colours by name and the picture's house style.
struct Context {
  // Points into the document being parsed and is null when it has no palette, so a Context must
  // not outlive that document.
  const json* palette = nullptr;
  // Side length of the square coordinate space; half of it is the default pivot for layers, groups
  // and repeats.
  float canvas = 100.0f;
  // The house look: a dark brown ink line and a soft shadow below.
  float outlineWidth = 4.0f;
  glm::vec4 outlineColor{0.17f, 0.1f, 0.07f, 1.0f};
  glm::vec4 shadowColor{0.1f, 0.05f, 0.02f, 0.3f};
  glm::vec2 shadowOffset{0.0f, 3.5f};
  float shadowBlur = 2.0f;
};

[[noreturn]] void fail(const std::string& what) { throw RecipeError(what); }

float number(const json& v, std::string_view what) {
  if (!v.is_number()) fail(fmt::format("'{}' must be a number", what));
  return v.get<float>();
}

float numberOr(const json& obj, const char* key, float fallback) {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : number(*it, key);
}

glm::vec2 vec2(const json& v, std::string_view what) {
  // A single number stands for both components, so a scale of 2 means [2, 2].
  if (v.is_number()) return glm::vec2(v.get<float>());
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    fail(fmt::format("'{}' must be [x, y]", what));
  return {v[0].get<float>(), v[1].get<float>()};
}

glm::vec2 vec2Or(const json& obj, const char* key, glm::vec2 fallback) {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : vec2(*it, key);
}

// The reference points into obj, so it is valid only as long as the document is.
const json& require(const json& obj, const char* key, std::string_view shape) {
  auto it = obj.find(key);
  if (it == obj.end()) fail(fmt::format("{} needs '{}'", shape, key));
  return *it;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Alpha is 1 unless a fourth component is given. Array components are taken as they are, without
// clamping to 0 to 1.
glm::vec4 color(const json& v, const Context& ctx, int depth = 0) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) c[static_cast<int>(i)] = number(v[i], "colour");
    return c;
  }
  if (!v.is_string()) fail("a colour is \"#rrggbb\", \"#rrggbbaa\", \"$name\" or [r, g, b, a]");
  const std::string s = v.get<std::string>();
  if (!s.empty() && s[0] == '$') {
    const json* palette = ctx.palette;
    auto it = palette ? palette->find(s.substr(1)) : json::const_iterator{};
    // Without a palette the iterator is only a placeholder, so the null test must come before the
    // comparison.
    if (!palette || it == palette->end()) fail(fmt::format("no colour '{}' in the palette", s));
    // A palette entry may name another entry. Nine such steps resolve and a tenth throws, which
    // ends a circle.
    if (depth > 8) fail(fmt::format("colour '{}' refers to itself", s));
    return color(*it, ctx, depth + 1);
  }
  if (s.size() != 7 && s.size() != 9) fail(fmt::format("bad colour '{}'", s));
  glm::vec4 c(1.0f);
  // Reads digit pairs at 1, 3, 5 and perhaps 7, and i / 2 turns those into channels 0 to 3.
  // "#ff8000" becomes about (1, 0.5, 0) with alpha 1.
  for (size_t i = 1; i < s.size(); i += 2) {
    const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0 || s[0] != '#') fail(fmt::format("bad colour '{}'", s));
    c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return c;
}

// offset, then rotate and scale about the origin.
glm::mat3 transformOf(const json& obj, glm::vec2 origin) {
  const glm::vec2 offset = vec2Or(obj, "offset", glm::vec2(0.0f));
  const glm::vec2 scale = vec2Or(obj, "scale", glm::vec2(1.0f));
  const float angle = numberOr(obj, "rotate", 0.0f) * kPi / 180.0f;
  // An 'origin' in the object overrides the pivot the caller suggests, which is usually the
  // shape's centre.
  origin = vec2Or(obj, "origin", origin);
  const float c = std::cos(angle), s = std::sin(angle);
  // Columns: x axis, y axis, translation. y points down, so a positive angle turns clockwise.
  const glm::mat3 rs(c * scale.x, s * scale.x, 0.0f, -s * scale.y, c * scale.y, 0.0f, 0.0f, 0.0f, 1.0f);
  // Chosen so that the pivot itself moves by offset alone. With pivot (50, 50) and a rotation of
  // 90, the point (60, 50) goes to (50, 60).
  const glm::vec2 t = offset + origin - glm::vec2(rs * glm::vec3(origin, 0.0f));
  glm::mat3 m = rs;
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

std::vector<glm::vec2> pointList(const json& v, std::string_view shape) {
  if (!v.is_array() || v.size() < 2) fail(fmt::format("{} needs at least two points", shape));
  std::vector<glm::vec2> out;
  for (const json& p : v) out.push_back(vec2(p, "points"));
  return out;
}

// A positive inner radius makes a star by alternating outer and inner corners: count 5 gives 10
// points, 36 degrees apart. A count of zero or less gives an empty list, which parseSingle() then
// refuses for having too few corners.
std::vector<glm::vec2> regularPoints(glm::vec2 c, int count, float outer, float inner, float angle) {
  if (count > 256) fail("at most 256 corners");
  std::vector<glm::vec2> out;
  const bool star = inner > 0.0f;
  const int n = star ? count * 2 : count;
  for (int i = 0; i < n; ++i) {
    const float r = (star && i % 2 == 1) ? inner : outer;
    const float a = (angle + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
    out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

// Declared early because combined shapes parse their parts through it, while it calls
// parseSingle() in turn.
Shape parseShape(const json& obj, const glm::mat3& parent, const Context& ctx);

// A shape without its repeat: its geometry and its own transform on top of the parent's.
Shape parseSingle(const json& obj, const glm::mat3& parent, const Context& ctx) {
  auto kindIt = obj.find("shape");
  if (kindIt == obj.end() || !kindIt->is_string()) fail("a layer needs a 'shape' or a 'group'");
  const std::string kind = kindIt->get<std::string>();
  // Only the pivot falls back to the middle of the canvas; kinds that need a centre still demand
  // one through center() below.
  const glm::vec2 origin = vec2Or(obj, "center", glm::vec2(ctx.canvas * 0.5f));
  // The shape's own transform applies first and the parent's after it. The inverse stored next
  // takes a picture point back into the shape's coordinates.
  const glm::mat3 toPicture = parent * transformOf(obj, origin);

  Shape s;
  s.toLocal = glm::inverse(toPicture);
  // The square root of the determinant is the mean scale, the length in picture units of one local
  // unit. A scale of [2, 8] gives 4.
  s.unit = std::sqrt(std::abs(toPicture[0][0] * toPicture[1][1] - toPicture[1][0] * toPicture[0][1]));
  s.corner = numberOr(obj, "round", 0.0f);
  auto center = [&] { return vec2(require(obj, "center", kind), "center"); };
  auto radius = [&] { return number(require(obj, "radius", kind), "radius"); };
  if (kind == "circle") {
    s.kind = Shape::Kind::Circle;
    s.center = center();
    s.radii = glm::vec2(radius());
  } else if (kind == "ellipse") {
    s.kind = Shape::Kind::Ellipse;
    s.center = center();
    s.radii = vec2(require(obj, "radii", kind), "radii");
  } else if (kind == "rect") {
    s.kind = Shape::Kind::Rect;
    s.center = center();
    s.radii = vec2(require(obj, "size", kind), "size") * 0.5f;
    // Replaces any 'round' value read above. The radius cannot exceed half the shorter side, so a
    // 40 by 20 rect asking for 15 gets 10.
    s.corner = glm::min(numberOr(obj, "corner", 0.0f), glm::min(s.radii.x, s.radii.y));
  } else if (kind == "ring") {
    s.kind = Shape::Kind::Ring;
    s.center = center();
    s.radii = glm::vec2(radius());
    s.width = number(require(obj, "width", kind), "width");
  } else if (kind == "polygon" && obj.contains("sides")) {
    s.kind = Shape::Kind::Polygon;
    s.points = regularPoints(center(), static_cast<int>(number(obj["sides"], "sides")), radius(), 0.0f,
                             numberOr(obj, "angle", -90.0f));
  } else if (kind == "polygon") {
    s.kind = Shape::Kind::Polygon;
    s.points = pointList(require(obj, "points", kind), kind);
  } else if (kind == "star") {
    s.kind = Shape::Kind::Polygon;
    // For a star 'points' is the number of tips, whereas polygon and line take a list of
    // coordinates under the same key.
    s.points = regularPoints(center(), static_cast<int>(number(require(obj, "points", kind), "points")), radius(),
                             number(require(obj, "inner", kind), "inner"), numberOr(obj, "angle", -90.0f));
  } else if (kind == "line") {
    s.kind = Shape::Kind::Line;
    s.points = pointList(require(obj, "points", kind), kind);
    s.width = number(require(obj, "width", kind), "width");
  } else if (kind == "arc") {
    s.kind = Shape::Kind::Arc;
    s.center = center();
    s.radii = glm::vec2(radius());
    s.width = number(require(obj, "width", kind), "width");
    s.start = number(require(obj, "start", kind), "start");
    s.end = number(require(obj, "end", kind), "end");
    // Keeps start no greater than end. Angles are not wrapped: 300 to 60 is stored as 60 to 300.
    if (s.end < s.start) std::swap(s.start, s.end);
  } else if (kind == "union" || kind == "subtract" || kind == "intersect") {
    s.kind = kind == "union" ? Shape::Kind::Union : kind == "subtract" ? Shape::Kind::Subtract : Shape::Kind::Intersect;
    const json& parts = require(obj, "parts", kind);
    if (!parts.is_array() || parts.empty()) fail(fmt::format("{} needs a list of 'parts'", kind));
    for (size_t i = 0; i < parts.size(); ++i) {
      try {
        // Parts receive this shape's full transform as their parent, so it is already contained in
        // each of them.
        s.parts.push_back(parseShape(parts[i], toPicture, ctx));
      } catch (const RecipeError& e) {
        fail(fmt::format("part {}: {}", i + 1, e.what()));
      }
    }
    // The combined shape therefore works in picture coordinates; keeping its own matrix would
    // apply the transform twice.
    s.toLocal = glm::mat3(1.0f);
    s.unit = 1.0f;
  } else {
    fail(fmt::format("unknown shape '{}'", kind));
  }
  // Catches what the earlier checks let through, such as a polygon with two listed points or one
  // with two sides.
  if (s.kind == Shape::Kind::Polygon && s.points.size() < 3) fail(fmt::format("{} needs at least three corners", kind));
  if (s.radii.x < 0 || s.radii.y < 0 || s.width < 0) fail(fmt::format("{} has a negative size", kind));
  return s;
}

// "repeat": {"count": n, "rotate": degrees, "offset": [x, y]} makes n copies, each turned and
// moved one step further: gear teeth, rays, rows of rivets.
Shape parseShape(const json& obj, const glm::mat3& parent, const Context& ctx) {
  if (!obj.is_object()) fail("a shape is an object");
  auto rep = obj.find("repeat");
  if (rep == obj.end()) return parseSingle(obj, parent, ctx);
  const int count = static_cast<int>(number(require(*rep, "count", "repeat"), "count"));
  if (count < 1 || count > 256) fail("'repeat' count must be 1 to 256");
  // Copies turn about the repeat's own 'origin' if given, else about the shape's centre, else
  // about the middle of the canvas.
  const glm::vec2 origin = vec2Or(*rep, "origin", vec2Or(obj, "center", glm::vec2(ctx.canvas * 0.5f)));
  const glm::mat3 step = transformOf(*rep, origin);
  Shape all;
  all.kind = Shape::Kind::Union;
  glm::mat3 m(1.0f);
  for (int i = 0; i < count; ++i) {
    // The first copy is made with the identity and stays where the shape was drawn. With count 12
    // and rotate 30 the last one is turned by 330 degrees. The step comes after the shape's own
    // transform, so its offset is not affected by the shape's rotation or scale.
    all.parts.push_back(parseSingle(obj, parent * m, ctx));
    m = step * m;
  }
  return all;
}

Paint parsePaint(const json& v, const Context& ctx) {
  Paint p;
  // Anything that is not an object is read as a plain colour, so a wrong type is reported by
  // color().
  if (!v.is_object()) {
    p.colors = {color(v, ctx)};
    return p;
  }
  auto stops = [&](const json& g) {
    const json& list = require(g, "colors", "a gradient");
    if (!list.is_array() || list.size() < 2) fail("a gradient needs two or more 'colors'");
    std::vector<glm::vec4> out;
    for (const json& c : list) out.push_back(color(c, ctx));
    return out;
  };
  // If both keys are present, 'linear' wins and 'radial' is not read.
  if (auto it = v.find("linear"); it != v.end()) {
    p.kind = Paint::Kind::Linear;
    p.colors = stops(*it);
    p.from = vec2(require(*it, "from", "linear"), "from");
    p.to = vec2(require(*it, "to", "linear"), "to");
  } else if (auto r = v.find("radial"); r != v.end()) {
    p.kind = Paint::Kind::Radial;
    p.colors = stops(*r);
    p.from = vec2(require(*r, "center", "radial"), "center");
    // The radius is stored in both components of p.to, which for a linear gradient holds the end
    // point.
    p.to = glm::vec2(number(require(*r, "radius", "radial"), "radius"));
    if (p.to.x <= 0.0f) fail("a radial gradient needs a positive radius");
  } else {
    fail("a fill is a colour, {\"linear\": ...} or {\"radial\": ...}");
  }
  return p;
}

// Declared early because a group sends its nested list back through it.
void parseLayers(const json& list, const glm::mat3& parent, const Context& ctx, std::vector<Layer>& out,
                 const std::string& where);

void parseLayer(const json& obj, const glm::mat3& parent, const Context& ctx, std::vector<Layer>& out,
                const std::string& where) {
  if (!obj.is_object()) fail("a layer is an object");
  if (auto g = obj.find("group"); g != obj.end()) {
    // A group leaves no entry of its own: its layers join the same flat list with the group's
    // transform folded into their parent matrix. Besides that transform, no other key of the group
    // is read.
    parseLayers(*g, parent * transformOf(obj, glm::vec2(ctx.canvas * 0.5f)), ctx, out, where);
    return;
  }
  Layer layer;
  layer.shape = parseShape(obj, parent, ctx);
  // Paint follows the layer's own transform but not its 'repeat', so a gradient runs once across
  // all the copies instead of starting anew in each.
  layer.paintToLocal = glm::inverse(parent * transformOf(obj, vec2Or(obj, "center", glm::vec2(ctx.canvas * 0.5f))));
  if (auto f = obj.find("fill"); f != obj.end()) {
    layer.filled = true;
    layer.fill = parsePaint(*f, ctx);
  }
  if (auto o = obj.find("outline"); o != obj.end()) {
    // Here true takes the house line, and false leaves the layer's initial outline values alone.
    if (o->is_boolean()) {
      if (o->get<bool>()) {
        layer.outlineWidth = ctx.outlineWidth;
        layer.outlineColor = ctx.outlineColor;
      }
    } else if (o->is_object()) {
      layer.outlineWidth = numberOr(*o, "width", ctx.outlineWidth);
      layer.outlineColor = o->contains("color") ? color((*o)["color"], ctx) : ctx.outlineColor;
    } else {
      fail("'outline' is true, false or {\"color\": ..., \"width\": ...}");
    }
  }
  if (auto s = obj.find("shadow"); s != obj.end()) {
    // The house shadow is filled in first, so an object needs to give only the values that differ.
    layer.shadowColor = ctx.shadowColor;
    layer.shadowOffset = ctx.shadowOffset;
    layer.shadowBlur = ctx.shadowBlur;
    if (s->is_boolean()) {
      layer.shadowed = s->get<bool>();
    } else if (s->is_object()) {
      layer.shadowed = true;
      if (s->contains("color")) layer.shadowColor = color((*s)["color"], ctx);
      layer.shadowOffset = vec2Or(*s, "offset", layer.shadowOffset);
      layer.shadowBlur = numberOr(*s, "blur", layer.shadowBlur);
    } else {
      fail("'shadow' is true, false or {\"color\": ..., \"offset\": ..., \"blur\": ...}");
    }
  }
  layer.opacity = glm::clamp(numberOr(obj, "opacity", 1.0f), 0.0f, 1.0f);
  if (auto c = obj.find("clip"); c != obj.end()) {
    layer.clipped = true;
    try {
      // The clip gets the parent's matrix, not the layer's own. Turning or moving a layer leaves
      // its clip in place, while an enclosing group carries both along.
      layer.clip = parseShape(*c, parent, ctx);
    } catch (const RecipeError& e) {
      fail(fmt::format("clip: {}", e.what()));
    }
  }
  // Refuses a layer that would show nothing; an outline of width 0 counts as none.
  if (!layer.filled && layer.outlineWidth <= 0.0f && !layer.shadowed)
    fail("a layer needs a 'fill', an 'outline' or a 'shadow'");
  out.push_back(std::move(layer));
}

void parseLayers(const json& list, const glm::mat3& parent, const Context& ctx, std::vector<Layer>& out,
                 const std::string& where) {
  if (!list.is_array()) fail(fmt::format("{}'layers' must be a list", where));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string here = fmt::format("{}layer {}", where, i + 1);
    try {
      parseLayer(list[i], parent, ctx, out, here + ".");
    } catch (const RecipeError& e) {
      const std::string what = e.what();
      if (what.rfind("layer ", 0) == 0) throw;  // an inner layer already says where it is
      fail(fmt::format("{}: {}", here, what));
    }
  }
}

}  // namespace

// The order of reading matters: the palette comes first because style and layer colours may name
// its entries, and canvas and style must be set before the layers that take defaults from them.
// Only 'layers' is required.
Recipe parseRecipe(const json& doc) {
  if (!doc.is_object()) fail("a picture is a JSON object");
  Recipe r;
  Context ctx;
  if (auto p = doc.find("palette"); p != doc.end()) {
    if (!p->is_object()) fail("'palette' must be an object of colours");
    ctx.palette = &*p;
  }
  if (auto s = doc.find("size"); s != doc.end()) {
    // A single number gives a square picture. Fractions are cut off before the range check, so
    // 64.9 becomes 64 and 0.5 is refused.
    const glm::vec2 size = vec2(*s, "size");
    r.width = static_cast<int>(size.x);
    r.height = static_cast<int>(size.y);
    if (r.width < 1 || r.height < 1 || r.width > 2048 || r.height > 2048) fail("'size' must be 1 to 2048 pixels");
  }
  r.canvas = numberOr(doc, "canvas", 100.0f);
  if (r.canvas <= 0.0f) fail("'canvas' must be positive");
  ctx.canvas = r.canvas;
  if (auto st = doc.find("style"); st != doc.end()) {
    if (auto o = st->find("outline"); o != st->end()) {
      // Each style value replaces just its own default; a style that gives only a width keeps the
      // house colour.
      ctx.outlineWidth = numberOr(*o, "width", ctx.outlineWidth);
      if (o->contains("color")) ctx.outlineColor = color((*o)["color"], ctx);
    }
    if (auto s = st->find("shadow"); s != st->end()) {
      if (s->contains("color")) ctx.shadowColor = color((*s)["color"], ctx);
      ctx.shadowOffset = vec2Or(*s, "offset", ctx.shadowOffset);
      ctx.shadowBlur = numberOr(*s, "blur", ctx.shadowBlur);
    }
  }
  auto layers = doc.find("layers");
  if (layers == doc.end()) fail("a picture needs 'layers'");
  parseLayers(*layers, glm::mat3(1.0f), ctx, r.layers, "");
  // Tested on the flattened result, so a list holding nothing but empty groups is refused as well.
  if (r.layers.empty()) fail("a picture needs at least one layer");
  return r;
}

}  // namespace engine::render::pictures
