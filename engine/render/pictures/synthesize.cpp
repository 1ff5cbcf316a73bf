/*
 * Rasterises a recipe on the CPU, working from signed distances. Each layer is cut down to a box
 * of pixels, then walked in small tiles that are skipped, filled flat or worked out pixel by
 * pixel. Distances are computed in picture units and scaled to pixels just before they become
 * coverage. Colours arrive with straight alpha, are blended premultiplied into a float canvas, and
 * are turned back to straight 8-bit RGBA at the end. Bounding circles must be filled before
 * distances are asked for if combined shapes are to skip far parts.
 */
#include "engine/render/pictures/synthesize.h"

#include <algorithm>
#include <cmath>

namespace engine::render::pictures {
namespace {

constexpr float kPi = 3.14159265358979f;

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the line through a and b and clamps to the ends. len is the squared length; when
// a equals b it is 0, and h = 0 leaves the plain distance to a.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len = glm::dot(ba, ba);
  const float h = len > 0.0f ? glm::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign starts
// positive (outside) and flips at each edge crossed by a horizontal ray from p, so either winding
// works. At least one point is needed.
float polygon(const std::vector<glm::vec2>& v, glm::vec2 p) {
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One comparison includes equality and the other does not, so where the outline passes through
    // a corner level with p, only one of the two edges counts.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = cross(e, w)> 0.0f;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// First-order estimate: how far p is off the unit circle after scaling, divided by the local
// slope. With radii (20, 10) and p = (40, 0), k0 = 2 and k1 = 0.1 give 20, which is exact;
// elsewhere it can be off. At the centre k1 is 0, so the smaller radius stands in.
float ellipse(glm::vec2 p, glm::vec2 r) {
  const float k0 = glm::length(p / r);
  const float k1 = glm::length(p / (r * r));
  return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, r.y);
}

// Brings the angle of p into the turn that begins at start, so sweeps past 360 work: with start
// 300 and end 400, a point at 20 degrees becomes 380 and lies within. Expects start <= end.
float arc(const Shape& s, glm::vec2 p) {
  const glm::vec2 q = p - s.center;
  float a = std::atan2(q.y, q.x) * 180.0f / kPi;
  while (a < s.start) a += 360.0f;
  while (a > s.start + 360.0f) a -= 360.0f;
  if (a <= s.end) return std::abs(glm::length(q) - s.radii.x) - s.width * 0.5f;
  auto at = [&](float deg) {
    const float r = deg * kPi / 180.0f;
    return s.center + s.radii.x * glm::vec2(std::cos(r), std::sin(r));
  };
  // Beyond the sweep the nearer end point counts, less half the width, which gives the stroke
  // round caps.
  return std::min(glm::length(p - at(s.start)), glm::length(p - at(s.end))) - s.width * 0.5f;
}

// Works in the shape's own units and leaves out the growth by corner for everything but rects.
// Combined kinds are handled in distance and do not come here.
float ownDistance(const Shape& s, glm::vec2 p) {
  switch (s.kind) {
    case Shape::Kind::Circle: return glm::length(p - s.center) - s.radii.x;
    case Shape::Kind::Ellipse: return ellipse(p - s.center, s.radii);
    case Shape::Kind::Rect: {
      // q is measured from the rectangle shrunk by the corner radius. For half size (20, 10) and
      // corner 4, the sharp corner gives q = (4, 4) and a distance of 5.66 - 4 = 1.66, so it lies
      // outside the rounded edge.
      const glm::vec2 q = glm::abs(p - s.center) - s.radii + s.corner;
      return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - s.corner;
    }
    case Shape::Kind::Ring: return std::abs(glm::length(p - s.center) - s.radii.x) - s.width * 0.5f;
    case Shape::Kind::Polygon: return polygon(s.points, p);
    // Nearest of the segments, thickened by half the width, so ends and joints come out round.
    case Shape::Kind::Line: {
      float d = 1e9f;
      for (size_t i = 1; i < s.points.size(); ++i) d = std::min(d, segment(p, s.points[i - 1], s.points[i]));
      return d - s.width * 0.5f;
    }
    case Shape::Kind::Arc: return arc(s, p);
    default: return 0.0f;
  }
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// The box, in picture units, that holds every point of the shape closer than `margin`.
void bounds(const Shape& s, glm::vec2& lo, glm::vec2& hi) {
  if (!s.parts.empty()) {
    bounds(s.parts[0], lo, hi);
    if (s.kind != Shape::Kind::Union) return;  // a difference or overlap stays inside its first part
    for (size_t i = 1; i < s.parts.size(); ++i) {
      glm::vec2 l, h;
      bounds(s.parts[i], l, h);
      lo = glm::min(lo, l);
      hi = glm::max(hi, h);
    }
    return;
  }
  glm::vec2 a, b;
  if (s.kind == Shape::Kind::Polygon || s.kind == Shape::Kind::Line) {
    a = b = s.points[0];
    for (glm::vec2 p : s.points) {
      a = glm::min(a, p);
      b = glm::max(b, p);
    }
  } else {
    // The box uses both radii, while the distance of a circle, ring or arc reads only x, so y must
    // be set for those kinds too.
    a = s.center - s.radii;
    b = s.center + s.radii;
  }
  // Strokes reach half their width past the path, and a corner radius grows other shapes outwards.
  // A rect's corner is rounded within its size and adds nothing.
  const float grow = s.width * 0.5f + std::max(s.corner, 0.0f) * (s.kind == Shape::Kind::Rect ? 0.0f : 1.0f);
  a -= grow;
  b += grow;
  // A turned box is no longer axis-aligned, so all four corners are mapped back and boxed again.
  // The result may be larger than the shape but does not cut it. toLocal must be invertible.
  const glm::mat3 toPicture = glm::inverse(s.toLocal);
  const glm::vec2 corners[4] = {apply(toPicture, a), apply(toPicture, {b.x, a.y}), apply(toPicture, {a.x, b.y}),
                                apply(toPicture, b)};
  lo = hi = corners[0];
  for (glm::vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
}

glm::vec4 paintAt(const Paint& paint, glm::vec2 p) {
  if (paint.kind == Paint::Kind::Solid) return paint.colors[0];
  float t;
  if (paint.kind == Paint::Kind::Linear) {
    const glm::vec2 d = paint.to - paint.from;
    const float len = glm::dot(d, d);
    t = len > 0.0f ? glm::dot(p - paint.from, d) / len : 0.0f;
  } else {
    t = glm::length(p - paint.from) / paint.to.x;
  }
  // Spreads t over the gaps between stops. With three colours and t = 1, scaled is 2 and i is held
  // at 1, so the mix ends exactly on the last colour. Gradients need at least two colours, as
  // size() - 2 is unsigned.
  const float scaled = glm::clamp(t, 0.0f, 1.0f) * static_cast<float>(paint.colors.size() - 1);
  const size_t i = std::min(static_cast<size_t>(scaled), paint.colors.size() - 2);
  return glm::mix(paint.colors[i], paint.colors[i + 1], scaled - static_cast<float>(i));
}

// Premultiplied "over".
void over(glm::vec4& dst, glm::vec4 color, float coverage) {
  const float a = color.a * coverage;
  if (a <= 0.0f) return;
  // dst is already multiplied by its alpha, color is not. Red at a = 0.25 over opaque blue gives
  // (0.25, 0, 0.75, 1).
  dst = glm::vec4(glm::vec3(color) * a, a) + dst * (1.0f - a);
}

// A ramp one pixel wide across the edge: full at -0.5, half at 0, none at 0.5.
float coverage(float distancePixels) { return glm::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

}  // namespace

// Recurses because distance tests the circles of nested parts. A shape left unprepared keeps its
// huge default radius and is merely slower, but one changed afterwards has a stale circle and may
// lose parts.
void prepare(Shape& shape) {
  for (Shape& part : shape.parts) prepare(part);
  glm::vec2 lo, hi;
  bounds(shape, lo, hi);
  shape.boundCenter = (lo + hi) * 0.5f;
  shape.boundRadius = glm::length(hi - lo) * 0.5f;
}

// Combined kinds recurse with the point still in picture units; each simple shape maps it through
// its own toLocal and scales the result back by unit, so parts with different transforms can be
// compared.
float distance(const Shape& s, glm::vec2 p) {
  switch (s.kind) {
    case Shape::Kind::Union: {
      float d = 1e9f;
      for (const Shape& part : s.parts) {
        if (glm::length(p - part.boundCenter) - part.boundRadius >= d) continue;  // cannot be nearer
        d = std::min(d, distance(part, p));
      }
      return d;
    }
    case Shape::Kind::Subtract: {
      float d = distance(s.parts[0], p);
      for (size_t i = 1; i < s.parts.size(); ++i) {
        const Shape& cut = s.parts[i];
        // A cut matters only if its distance is below -d. For a point 5 inside (d = -5) and a cut
        // at least 7 away, max(-5, -7) changes nothing.
        if (glm::length(p - cut.boundCenter) - cut.boundRadius >= -d) continue;  // cannot cut here
        d = std::max(d, -distance(cut, p));
      }
      return d;
    }
    case Shape::Kind::Intersect: {
      float d = -1e9f;
      for (const Shape& part : s.parts) d = std::max(d, distance(part, p));
      return d;
    }
    default: {
      const float own = ownDistance(s, apply(s.toLocal, p)) * s.unit;
      // Subtracting the corner moves the edge outwards: with corner 3, a point 2 outside the bare
      // shape reads -1. A rect has already used its corner in ownDistance.
      return s.kind == Shape::Kind::Rect ? own : own - s.corner * s.unit;
    }
  }
}

// Takes its own copy of the recipe, since prepare writes into the shapes.
Image synthesize(Recipe recipe) {
  for (Layer& layer : recipe.layers) {
    prepare(layer.shape);
    if (layer.clipped) prepare(layer.clip);
  }
  const int w = recipe.width, h = recipe.height;
  std::vector<glm::vec4> canvas(static_cast<size_t>(w) * static_cast<size_t>(h), glm::vec4(0.0f));
  // Picture units per pixel; the canvas spans the shorter side, centred on the longer one.
  const float unitsPerPixel = recipe.canvas / static_cast<float>(std::min(w, h));
  // For 200x100 pixels and canvas 100, a pixel is one unit and origin is (50, 0), so pixel column
  // 50 is picture x = 0. Shapes reaching past the canvas still show in the side bands.
  const glm::vec2 origin = (glm::vec2(w, h) * unitsPerPixel - recipe.canvas) * 0.5f;
  const float pixelsPerUnit = 1.0f / unitsPerPixel;

  for (const Layer& layer : recipe.layers) {
    glm::vec2 lo, hi;
    bounds(layer.shape, lo, hi);
    // The outline straddles the edge, so half of it lies outside; one more pixel leaves room for
    // anti-aliasing.
    float margin = layer.outlineWidth * 0.5f + unitsPerPixel;
    if (layer.shadowed) {
      const glm::vec2 slo = lo + layer.shadowOffset - layer.shadowBlur,
                      shi = hi + layer.shadowOffset + layer.shadowBlur;
      lo = glm::min(lo, slo);
      hi = glm::max(hi, shi);
    }
    if (layer.clipped && !layer.shadowed) {
      glm::vec2 clo, chi;
      bounds(layer.clip, clo, chi);
      lo = glm::max(lo, clo - margin);
      hi = glm::min(hi, chi + margin);
    }
    lo -= margin;
    hi += margin;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x + origin.x) * pixelsPerUnit)));
    const int y0 = std::max(0, static_cast<int>(std::floor((lo.y + origin.y) * pixelsPerUnit)));
    const int x1 = std::min(w, static_cast<int>(std::ceil((hi.x + origin.x) * pixelsPerUnit)) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil((hi.y + origin.y) * pixelsPerUnit)) + 1);
    const float outlineHalf = layer.outlineWidth * 0.5f * pixelsPerUnit;
    // At least one pixel, which keeps a hard shadow anti-aliased and the division by blur defined.
    const float blur = std::max(layer.shadowBlur * pixelsPerUnit, 1.0f);

    // A solid, opaque fill hides its own shadow wherever it covers a pixel fully.
    bool opaque = layer.filled && layer.opacity >= 1.0f && !layer.clipped;
    // A single translucent stop is enough to let the shadow show through a gradient.
    for (const glm::vec4& c : layer.fill.colors) opaque = opaque && c.a >= 1.0f;
    const bool inkOpaque =
        outlineHalf > 0.0f && layer.outlineColor.a >= 1.0f && layer.opacity >= 1.0f && !layer.clipped;
    constexpr float kFar = 1e9f;

    auto pointOf = [&](float x, float y) { return glm::vec2(x, y) * unitsPerPixel - origin; };
    auto full = [&](int x, int y) {
      const glm::vec2 p = pointOf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      glm::vec4& dst = canvas[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      const float d = distance(layer.shape, p) * pixelsPerUnit;
      // The shadow lies under the layer: where an opaque fill or the ink line covers the pixel
      // fully, it cannot show.
      const bool hidden = (opaque && d < -outlineHalf - 1.0f) || (inkOpaque && std::abs(d) < outlineHalf - 0.5f);
      if (layer.shadowed && !hidden) {
        const glm::vec2 q = p - layer.shadowOffset;
        float ds = distance(layer.shape, q);
        if (layer.clipped) ds = std::max(ds, distance(layer.clip, q));
        // The shadow is cast by the outlined shape, so it grows by the outer half of the line.
        ds = ds * pixelsPerUnit - outlineHalf;
        // Fades across blur pixels centred on the edge: for blur 4, full at -2, half at 0 and gone
        // at 2.
        if (ds < 0.5f * blur) over(dst, layer.shadowColor, glm::clamp(0.5f - ds / blur, 0.0f, 1.0f) * layer.opacity);
      }
      if (d - outlineHalf >= 0.5f) return;
      const float clip = layer.clipped ? coverage(distance(layer.clip, p) * pixelsPerUnit) : 1.0f;
      if (clip <= 0.0f) return;
      if (layer.filled)
        over(dst, paintAt(layer.fill, apply(layer.paintToLocal, p)), coverage(d) * clip * layer.opacity);
      if (outlineHalf > 0.0f) over(dst, layer.outlineColor, coverage(std::abs(d) - outlineHalf) * clip * layer.opacity);
    };

    // Tiles of 4x4 pixels, judged by the distance at their centre: distances never overstate
    // how far an edge is, so a tile far outside is skipped and one deep inside needs no edge
    // work. The reach is widened for the approximate ellipse.
    constexpr int kTile = 4;
    // Half a tile's diagonal is 2 * 1.415 = 2.83 pixels; widened by 1.5 and one pixel more, this
    // is about 5.2.
    const float reach = kTile * 0.5f * 1.415f * 1.5f + 1.0f;  // pixels
    for (int ty = y0; ty < y1; ty += kTile) {
      for (int tx = x0; tx < x1; tx += kTile) {
        const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
        const glm::vec2 c = pointOf(static_cast<float>(tx + ex) * 0.5f, static_cast<float>(ty + ey) * 0.5f);
        const float d = distance(layer.shape, c) * pixelsPerUnit;
        // Without a shadow this stays far away, so the shadow has no say in whether the tile is
        // skipped.
        float ds = kFar;
        if (layer.shadowed)
          ds = distance(layer.shape, c - layer.shadowOffset) * pixelsPerUnit - outlineHalf - 0.5f * blur;
        const bool clipOut = layer.clipped && distance(layer.clip, c) * pixelsPerUnit > reach + 0.5f;
        const bool shapeOut = d - outlineHalf > reach + 0.5f;
        if ((shapeOut || clipOut) && (ds > reach + 0.5f || (clipOut && layer.clipped))) continue;
        // The short path paints only the fill, so it needs a tile clear of the outline and of the
        // clip's edge. With a shadow it also needs an opaque fill, as a translucent one would let
        // the shadow through.
        const bool inside = d + outlineHalf < -reach - 0.5f && layer.filled && (!layer.shadowed || opaque) &&
                            (!layer.clipped || distance(layer.clip, c) * pixelsPerUnit < -reach - 0.5f);
        for (int y = ty; y < ey; ++y) {
          for (int x = tx; x < ex; ++x) {
            if (!inside) {
              full(x, y);
              continue;
            }
            const glm::vec2 p = pointOf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            over(canvas[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)],
                 paintAt(layer.fill, apply(layer.paintToLocal, p)), layer.opacity);
          }
        }
      }
    }
  }

  Image image;
  image.width = w;
  image.height = h;
  image.rgba.resize(canvas.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < canvas.size(); ++i) {
    const glm::vec4 c = canvas[i];
    // Undoes the premultiplication; untouched pixels have zero alpha and become transparent black.
    const glm::vec3 straight = c.a > 0.0f ? glm::vec3(c) / c.a : glm::vec3(0.0f);
    std::uint8_t* out = &image.rgba[i * 4];
    out[0] = byte(straight.r);
    out[1] = byte(straight.g);
    out[2] = byte(straight.b);
    out[3] = byte(c.a);
  }
  return image;
}

}  // namespace engine::render::pictures
