/*
 * Turns interface commands into quads and draws them in list order, merged into batches. draw()
 * first walks the commands while push() appends six vertices per quad to one stream and extends or
 * starts a batch; only then is the stream uploaded and each batch drawn from its own range. Solid,
 * picture and glyph quads share one vertex layout and carry their mode per vertex, so they can sit
 * in the same batch. The vertices, batches and clips are members that draw() resets, so push() is
 * meaningful only within it.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/pack_color.h"
#include "engine/render/shaders.h"

namespace engine::render {

namespace {

// Written to the third shape parameter of every vertex. push() compares it for exact equality,
// which holds because these constants are stored unchanged.
constexpr float kSolid = 0.0f;
constexpr float kPicture = 1.0f;
constexpr float kGlyph = 2.0f;

template <typename T>
void attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized, sizeof(T), reinterpret_cast<const void*>(offset));
}

}  // namespace

UiPass::Program UiPass::load(std::string_view defines) {
  Program r;
  r.program = gl::buildProgram("interface", shaders::kUiVertex, shaders::kUiFragment, defines);
  r.targetSize = glGetUniformLocation(r.program.get(), "u_targetSize");
  r.image = glGetUniformLocation(r.program.get(), "u_image");
  r.glyphs = glGetUniformLocation(r.program.get(), "u_glyphs");
  return r;
}

// Needs a current GL context. The buffer is bound before the attributes are described because each
// glVertexAttribPointer call records the GL_ARRAY_BUFFER bound at that moment in the vertex array.
UiPass::UiPass() {
  plain_ = load("");
  radial_ = load("#define RADIAL\n");

  buffer_ = gl::makeBuffer();
  vertexArray_ = gl::makeVertexArray();
  glBindVertexArray(vertexArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  attribute<Vertex>(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
  attribute<Vertex>(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
  attribute<Vertex>(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
  attribute<Vertex>(3, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, half));
  attribute<Vertex>(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, shape));
  attribute<Vertex>(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, fill));
  // Four normalized bytes reach the shader as floats from 0 to 1, so 255 arrives as 1.0.
  attribute<Vertex>(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
  glBindVertexArray(0);
}

// The texture matters only for picture quads; solid and glyph quads pass 0 and fit into a batch
// whatever picture it holds.
void UiPass::push(const Quad& q, GLuint texture) {
  const bool needsTexture = q.shapeParams.z == kPicture;
  const bool radial = q.fill.w > 0.5f;
  // Clips are compared by index, not by rectangle, so setting the same rectangle again still
  // starts a batch. A change between the plain and radial programs also splits. A batch whose
  // texture is still 0 adopts the first picture that arrives: solid, picture A, text, picture A is
  // one batch, and a following picture B opens the second.
  const bool startNew = batches_.empty() || batches_.back().clip != clip_ || batches_.back().radial != radial ||
                        (needsTexture && batches_.back().texture != 0 && batches_.back().texture != texture);
  if (startNew) batches_.push_back({static_cast<GLint>(vertices_.size()), 0, 0, clip_, radial});
  if (needsTexture) batches_.back().texture = texture;

  // Taken from the full shape, not the drawn area, so a cut quad keeps its corners where the whole
  // one has them. With a shape 80 wide and only its left half drawn, local x runs from -40 to 0
  // rather than from -20 to 20.
  const glm::vec2 centre(q.shape.x + q.shape.width * 0.5f, q.shape.y + q.shape.height * 0.5f);
  const glm::vec2 half(q.shape.width * 0.5f, q.shape.height * 0.5f);
  const auto corner = [&](float x, float y, float u, float v) {
    return Vertex{{x, y}, {u, v}, glm::vec2(x, y) - centre, half, q.shapeParams, q.fill, q.color};
  };
  const Rect& a = q.area;
  const Vertex v[4] = {corner(a.x, a.y, q.uv.x, q.uv.y), corner(a.x + a.width, a.y, q.uv.z, q.uv.y),
                       corner(a.x + a.width, a.y + a.height, q.uv.z, q.uv.w),
                       corner(a.x, a.y + a.height, q.uv.x, q.uv.w)};
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
  batches_.back().count += 6;
}

void UiPass::addImage(const UiImage& image, const TextureTable& textures) {
  GLuint texture = 0;
  if (image.texture) {
    texture = textures.name(image.texture);
    if (texture == 0) return;  // a stale handle draws nothing rather than another picture
  }
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // Only a filled image vanishes at 0; with FillMode::None the amount is ignored.
  if (image.fill != FillMode::None && amount <= 0.0f) return;

  Quad q;
  q.shape = image.rect;
  q.area = image.rect;
  q.uv = image.uv;
  q.shapeParams = {image.radius, 0.0f, texture != 0 ? kPicture : kSolid, 0.0f};
  q.color = packColor(image.tint);
  const Rect& r = image.rect;
  const glm::vec4& uv = image.uv;
  // Area and texture coordinates shrink by the same share, so the picture is cut rather than
  // squeezed. For x 0, width 200, u from 0 to 1 and amount 0.25 filled from the right, the area
  // starts at 150 with width 50 and u runs from 0.75 to 1.
  if (image.fill == FillMode::Horizontal) {
    const bool fromRight = image.fillOrigin >= 0.5f;
    q.area.width = r.width * amount;
    if (fromRight) q.area.x = r.x + r.width - q.area.width;
    const float du = (uv.z - uv.x) * amount;
    q.uv.x = fromRight ? uv.z - du : uv.x;
    q.uv.z = fromRight ? uv.z : uv.x + du;
  } else if (image.fill == FillMode::Vertical) {
    // An origin of 0.5 or more grows down from the top edge; anything less grows up from the
    // bottom.
    const bool fromTop = image.fillOrigin >= 0.5f;
    q.area.height = r.height * amount;
    if (!fromTop) q.area.y = r.y + r.height - q.area.height;
    const float dv = (uv.w - uv.y) * amount;
    q.uv.y = fromTop ? uv.y : uv.w - dv;
    q.uv.w = fromTop ? uv.y + dv : uv.w;
  } else if (image.fill == FillMode::Radial && amount < 1.0f) {
    q.fill = {amount, image.fillOrigin, image.clockwise ? 1.0f : -1.0f, 1.0f};
  }
  push(q, texture);
}

void UiPass::addText(const UiList& list, const UiText& text, GlyphAtlas& atlas, Fonts& fonts, FrameStats& stats) {
  const std::string_view chars = list.textOf(text.text);
  if (chars.empty()) return;
  const int size = Fonts::pixelSize(text.size);
  // The layout is computed once into the reused placed_ and emitted up to twice, for the shadow
  // and for the text.
  fonts.layout(chars, static_cast<float>(size), text.face, text.align, placed_);
  const auto emit = [&](glm::vec2 origin, std::uint32_t color) {
    for (const PlacedGlyph& g : placed_) {
      const AtlasGlyph* a = atlas.glyph(text.face, size, g.codePoint);
      if (a == nullptr) continue;
      // Whole pixels keep small text sharp.
      const float x = std::round(origin.x + g.x + a->x);
      const float y = std::round(origin.y + g.lineTop + a->y);
      Quad q;
      q.area = q.shape = Rect{x, y, a->width, a->height};
      q.uv = {a->u0, a->v0, a->u1, a->v1};
      q.shapeParams = {0.0f, 0.0f, kGlyph, 0.0f};
      q.color = color;
      push(q, 0);
      // Shadow glyphs count too, so shadowed text adds twice its drawn glyphs.
      ++stats.glyphs;
    }
  };
  // The shadow goes into the stream first, so the text covers it.
  if (text.shadowColor.a > 0.0f) emit(text.position + text.shadowOffset, packColor(text.shadowColor));
  emit(text.position, packColor(text.color));
}

void UiPass::draw(const UiList& list, glm::ivec2 targetSize, const TextureTable& textures, GlyphAtlas& atlas,
                  Fonts& fonts, FrameStats& stats) {
  vertices_.clear();
  batches_.clear();
  clips_.clear();
  clip_ = -1;
  for (const UiCommand& command : list.commands()) {
    if (const auto* rect = std::get_if<UiRect>(&command)) {
      Quad q;
      q.area = q.shape = rect->rect;
      q.shapeParams = {rect->radius, rect->border, kSolid, 0.0f};
      q.color = packColor(rect->color);
      push(q, 0);
    } else if (const auto* image = std::get_if<UiImage>(&command)) {
      addImage(*image, textures);
    } else if (const auto* text = std::get_if<UiText>(&command)) {
      addText(list, *text, atlas, fonts, stats);
    } else if (const auto* clip = std::get_if<UiClip>(&command)) {
      // A new clip replaces the current one; clips neither nest nor intersect. Switching off
      // returns to no clip at all, not to an earlier rectangle.
      if (clip->enabled) {
        clips_.push_back(clip->rect);
        clip_ = static_cast<int>(clips_.size()) - 1;
      } else {
        clip_ = -1;
      }
    }
  }
  if (vertices_.empty()) return;

  // Uniform values belong to each program object, so both get them here and the batch loop can
  // switch programs without setting them again.
  for (const Program* p : {&plain_, &radial_}) {
    glUseProgram(p->program.get());
    glUniform2f(p->targetSize, static_cast<float>(targetSize.x), static_cast<float>(targetSize.y));
    glUniform1i(p->image, 0);
    glUniform1i(p->glyphs, 1);
  }
  // Matches the program the loop above left in use, radial_ being its last; changing that order
  // means changing this value.
  bool radial = true;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas.texture());
  // Unit 0 is made active last so that the per-batch texture binds below land there and leave the
  // atlas on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colours are premultiplied, so the source is added unscaled: half-transparent white, stored as
  // 0.5, over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, targetSize.x, targetSize.y);
  for (const Batch& batch : batches_) {
    if (batch.clip >= 0) {
      const Rect& c = clips_[static_cast<std::size_t>(batch.clip)];
      // Edges are rounded outwards so that a partly covered pixel is kept: x 10.4 with width 5.2
      // becomes 10 to 16.
      const int x0 = static_cast<int>(std::floor(c.x));
      const int y0 = static_cast<int>(std::floor(c.y));
      const int x1 = static_cast<int>(std::ceil(c.x + c.width));
      const int y1 = static_cast<int>(std::ceil(c.y + c.height));
      glEnable(GL_SCISSOR_TEST);
      // GL counts scissor rows from the bottom while clips count from the top: in a target 960
      // high, a clip from y 100 to 150 starts at 810. A negative size would be a GL error and
      // leave the previous scissor in force, hence the clamp to 0.
      glScissor(x0, targetSize.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (batch.radial != radial) {
      radial = batch.radial;
      glUseProgram((radial ? radial_ : plain_).program.get());
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  stats.uiBatches += static_cast<int>(batches_.size());
}

}  // namespace engine::render
