/*
 * Turns a camera's trails, pictures and texts into triangles in one CPU vertex list, then uploads
 * that list and draws it with a single program. draw() empties the lists and runs the three add
 * steps, which place corners in world space and hand them to quad(); quad() also decides where a
 * new draw call must begin. The order of the add calls is the blend order, so later quads cover
 * earlier ones. The vertex, batch and glyph lists are members reused from call to call, and both
 * construction and drawing need a current GL context.
 */
#include "engine/render/overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/pack_color.h"
#include "engine/render/shaders.h"

namespace engine::render {

namespace {

// The mode travels with each vertex as a float attribute, so trails, pictures and glyphs can share
// one draw call. Picture mode is the one that makes quad() look at the texture.
constexpr float kPictureMode = 0.0f;
constexpr float kGlyphMode = 1.0f;
constexpr float kPlainMode = 2.0f;

// World text is rasterized at twice its nominal size so it stays crisp up close.
int worldRasterSize(float fontSize) { return Fonts::pixelSize(std::clamp(fontSize * 2.0f, 16.0f, 128.0f)); }

}  // namespace

// The attribute layout is recorded once in the vertex array here, so draw() has only to bind it
// and refill the buffer.
OverlayPass::OverlayPass() {
  program_ = gl::buildProgram("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
  const GLuint p = program_.get();
  viewProjection_ = glGetUniformLocation(p, "u_viewProjection");
  cameraPosition_ = glGetUniformLocation(p, "u_cameraPosition");
  fog_ = glGetUniformLocation(p, "u_fog");
  fogColor_ = glGetUniformLocation(p, "u_fogColor");
  picture_ = glGetUniformLocation(p, "u_picture");
  glyphs_ = glGetUniformLocation(p, "u_glyphs");

  buffer_ = gl::makeBuffer();
  vertexArray_ = gl::makeVertexArray();
  glBindVertexArray(vertexArray_.get());
  // glVertexAttribPointer captures whichever buffer is bound at that moment, so this binding has
  // to precede the pointer calls.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalizes the four bytes, so a stored 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, mode)));
  glBindVertexArray(0);
}

// Appends two triangles and either extends the last batch or opens a new one. A batch with texture
// 0 holds no picture yet and can adopt the first one that comes. For example, a trail, a picture
// with texture 5 and a glyph share one batch; a picture with texture 7 then opens a second.
void OverlayPass::quad(const glm::vec3 (&c)[4], glm::vec4 uv, std::uint32_t color, float mode, GLuint texture) {
  // Corners run top-left, top-right, bottom-right, bottom-left; uv.y is the top row.
  const bool needsTexture = mode == kPictureMode;
  if (batches_.empty() || (needsTexture && batches_.back().texture != 0 && batches_.back().texture != texture)) {
    // The start is taken before the vertices are appended, so batches follow one another in the
    // list without gaps.
    batches_.push_back({static_cast<GLint>(vertices_.size()), 0, 0});
  }
  if (needsTexture) batches_.back().texture = texture;
  const Vertex v[4] = {{c[0], {uv.x, uv.y}, color, mode},
                       {c[1], {uv.z, uv.y}, color, mode},
                       {c[2], {uv.z, uv.w}, color, mode},
                       {c[3], {uv.x, uv.w}, color, mode}};
  // addTrail() patches colours by position in this corner order, so the two must change together.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
  batches_.back().count += 6;
}

// Builds a ribbon that faces the eye and narrows from full width at the first point to nothing at
// the last. A trail with fewer than two points, or whose range runs past the camera's point list,
// is skipped.
void OverlayPass::addTrail(const CameraDesc& desc, const Trail& trail, const OverlayView& view) {
  if (trail.pointCount < 2 || trail.firstPoint + trail.pointCount > desc.trailPoints.size()) {
    return;
  }
  const glm::vec3* points = desc.trailPoints.data() + trail.firstPoint;
  const std::uint32_t n = trail.pointCount;
  // The sideways direction is perpendicular to both the trail and the line of sight. Inner points
  // take their tangent from both neighbours, end points from one. When points coincide or the
  // trail runs straight at the eye the cross product vanishes, and view.up avoids dividing by
  // zero.
  const auto side = [&](std::uint32_t i) {
    const glm::vec3 ahead = points[std::min(i + 1, n - 1)];
    const glm::vec3 behind = points[i == 0 ? 0 : i - 1];
    const glm::vec3 tangent = ahead - behind;
    const glm::vec3 toEye = view.orthographic ? -view.forward : view.eye - points[i];
    glm::vec3 s = glm::cross(tangent, toEye);
    const float length = glm::length(s);
    return length > 1e-6f ? s / length : view.up;
  };
  glm::vec3 previousSide = side(0);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const glm::vec3 nextSide = side(i + 1);
    // With five points, segment 1 runs from t 0.25 to 0.5, so its half width shrinks from 0.375 to
    // 0.25 of the trail's width.
    const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const float w0 = 0.5f * trail.width * (1.0f - t0);
    const float w1 = 0.5f * trail.width * (1.0f - t1);
    const glm::vec3 corners[4] = {points[i] + previousSide * w0, points[i + 1] + nextSide * w1,
                                  points[i + 1] - nextSide * w1, points[i] - previousSide * w0};
    // Colour varies along the ribbon: split the quad's two ends by giving each its own colour.
    const std::uint32_t c0 = packColor(glm::mix(trail.headColor, trail.tailColor, t0));
    const std::uint32_t c1 = packColor(glm::mix(trail.headColor, trail.tailColor, t1));
    quad(corners, glm::vec4(0.0f), c0, kPlainMode, 0);
    // quad() has just appended exactly six vertices, so this points at the first of them. Entries
    // 0, 3 and 5 lie at the near end and keep c0.
    Vertex* last = vertices_.data() + vertices_.size() - 6;
    last[1].color = c1;  // corners[1]
    last[2].color = c1;  // corners[2]
    last[4].color = c1;  // corners[2] again
    previousSide = nextSide;
  }
}

void OverlayPass::addPicture(const WorldPicture& picture, const OverlayView& view, const TextureTable& textures) {
  const GLuint texture = textures.name(picture.texture);
  // Texture 0 also marks a batch without a picture, so a picture with no texture must not reach
  // quad().
  if (texture == 0) return;
  glm::vec3 corners[4];
  const glm::vec2 h = picture.size * 0.5f;
  // A billboard keeps the matrix's position and scale but drops its rotation. A picture 2 wide
  // with an x axis of length 3 reaches 3 units to each side along view.right.
  if (picture.billboard) {
    const glm::vec3 centre(picture.world[3]);
    const glm::vec3 right = view.right * (h.x * glm::length(glm::vec3(picture.world[0])));
    const glm::vec3 up = view.up * (h.y * glm::length(glm::vec3(picture.world[1])));
    corners[0] = centre - right + up;
    corners[1] = centre + right + up;
    corners[2] = centre + right - up;
    corners[3] = centre - right - up;
  } else {
    const auto at = [&](float x, float y) { return glm::vec3(picture.world * glm::vec4(x, y, 0.0f, 1.0f)); };
    corners[0] = at(-h.x, h.y);
    corners[1] = at(h.x, h.y);
    corners[2] = at(h.x, -h.y);
    corners[3] = at(-h.x, -h.y);
  }
  quad(corners, picture.uv, packColor(picture.tint), kPictureMode, texture);
}

void OverlayPass::addText(const CameraDesc& desc, const WorldText& text, const OverlayView& view, GlyphAtlas& atlas,
                          Fonts& fonts, FrameStats& stats) {
  const std::string_view chars = desc.textOf(text.text);
  if (chars.empty() || text.fontSize <= 0.0f) return;
  // The glyphs are laid out and fetched at this size, so everything up to the scale below is in
  // raster pixels.
  const int raster = worldRasterSize(text.fontSize);
  fonts.layout(chars, static_cast<float>(raster), text.face, text.align, placed_);
  if (placed_.empty()) return;
  const float lineHeight = fonts.lineHeight(static_cast<float>(raster), text.face);
  const float blockHeight = placed_.back().lineTop + lineHeight;
  // Makes one line fontSize * unitsPerPixel high whatever the raster size. With font size 20, 0.01
  // units per pixel and a 50 pixel line, the scale is 0.004 and the line is 0.2 units high.
  const float scale = text.fontSize * text.unitsPerPixel / lineHeight;
  glm::vec3 right = view.right, up = view.up;
  if (!text.billboard) {
    right = text.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    up = text.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  }
  // Emits the whole block once, moved by a shift in raster pixels. Layout y grows downwards, hence
  // the minus before up, and half the block height is taken off to centre it vertically on the
  // text's position.
  const auto emit = [&](glm::vec2 shift, std::uint32_t color) {
    for (const PlacedGlyph& g : placed_) {
      const AtlasGlyph* a = atlas.glyph(text.face, raster, g.codePoint);
      if (a == nullptr) continue;
      const float x0 = g.x + a->x + shift.x;
      const float y0 = g.lineTop + a->y - blockHeight * 0.5f + shift.y;
      const auto at = [&](float x, float y) { return text.position + right * (x * scale) - up * (y * scale); };
      const glm::vec3 corners[4] = {at(x0, y0), at(x0 + a->width, y0), at(x0 + a->width, y0 + a->height),
                                    at(x0, y0 + a->height)};
      quad(corners, {a->u0, a->v0, a->u1, a->v1}, color, kGlyphMode, 0);
      ++stats.glyphs;
    }
  };
  // The outline is eight shifted copies around a circle, emitted first so that the fill lands on
  // top. At raster size 40 the radius is 2.4 pixels; the 1.5 floor takes over below 25. Each copy
  // counts towards stats.glyphs.
  if (text.outline.a > 0.0f) {
    const float r = std::max(1.5f, static_cast<float>(raster) * 0.06f);
    const std::uint32_t outline = packColor(text.outline);
    for (int i = 0; i < 8; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
      emit({std::cos(angle) * r, std::sin(angle) * r}, outline);
    }
  }
  emit({0.0f, 0.0f}, packColor(text.color));
}

void OverlayPass::draw(const CameraDesc& desc, const OverlayView& view, const TextureTable& textures, GlyphAtlas& atlas,
                       Fonts& fonts, FrameStats& stats) {
  vertices_.clear();
  batches_.clear();
  for (const Trail& trail : desc.trails) addTrail(desc, trail, view);
  for (const WorldPicture& picture : desc.pictures) addPicture(picture, view, textures);
  for (const WorldText& text : desc.texts) addText(desc, text, view, atlas, fonts, stats);
  if (vertices_.empty()) return;

  glUseProgram(program_.get());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(view.eye));
  glUniform3fv(fog_, 1, glm::value_ptr(view.fog));
  glUniform3fv(fogColor_, 1, glm::value_ptr(view.fogColor));
  glUniform1i(picture_, 0);
  glUniform1i(glyphs_, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas.texture());
  // The batch loop binds picture textures to the active unit, so unit 0 must be active again or it
  // would replace the atlas on unit 1.
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(vertexArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // This blend adds the source colour unscaled, so the fragment output has to be already
  // multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Ribbons and rotated pictures can be seen from behind, where culling could drop them.
  glDisable(GL_CULL_FACE);
  for (const Batch& batch : batches_) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats.drawCalls;
  }
  // Clearing the depth buffer obeys this mask too, so leaving it off would stop a later depth
  // clear from working.
  glDepthMask(GL_TRUE);
}

}  // namespace engine::render
