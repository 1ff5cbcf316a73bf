/*
 * Turns a span of box instances into a few instanced draws. prepare() sorts box indices into three
 * lists and copies the instances behind them into GPU buffers. The draw methods then read only
 * those buffers and their counts, so prepare() must run for a camera before its boxes or shadow
 * casters are drawn. drawList() is the exception, as it uploads its own boxes on each call. The
 * four batches share one mesh and one index buffer, and each has its own vertex array and instance
 * buffer. The constructor and every drawing step need a current GL context.
 */
#include "engine/render/box_pass.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/shaders.h"

namespace engine::render {

namespace {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// The +X, +Y and +Z faces of the unit cube; the vertex shader mirrors them to the sides that face
// the viewer. Culling stays off, so winding does not matter.
struct CubeMesh {
  std::array<MeshVertex, 12> vertices{};
  std::array<std::uint8_t, 18> indices{};
  CubeMesh() {
    // The two axes of a face follow its normal in cyclic order: face 0 has normal X and spans Y
    // and Z, face 2 has normal Z and spans X and Y. Corner 0 of face 0 is thus 0.5 * (1, -1, -1),
    // which is (0.5, -0.5, -0.5).
    const std::array<glm::vec3, 3> normals = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    for (std::size_t f = 0; f < 3; ++f) {
      const glm::vec3 n = normals[f];
      const glm::vec3 a = normals[(f + 1) % 3];
      const glm::vec3 b = normals[(f + 2) % 3];
      const std::array<glm::vec2, 4> corners = {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)};
      for (std::size_t c = 0; c < 4; ++c) {
        vertices[f * 4 + c] = {0.5f * (n + a * corners[c].x + b * corners[c].y), n};
      }
      const std::array<std::uint8_t, 6> quad = {0, 1, 2, 0, 2, 3};
      for (std::size_t i = 0; i < 6; ++i) {
        // Each face has four vertices of its own, so face 1 uses 4, 5, 6 and 4, 6, 7. The highest
        // index is 11, which is why a byte per index is enough; drawBatch() names the same type
        // and the total of 18.
        indices[f * 6 + i] = static_cast<std::uint8_t>(f * 4 + quad[i]);
      }
    }
  }
};

// Instances lie in the buffer exactly as in memory. setUp() reads six vec4s from the start of each
// one, so BoxInstance must begin with matrix, colour and material in that order, without gaps.
constexpr GLsizei kStride = sizeof(BoxInstance);

}  // namespace

// A uniform that the linked variant does not use gets location -1, and GL ignores writes to -1.
// That lets applyLighting() set the same uniforms on both variants without asking which one has
// them.
BoxPass::Program BoxPass::load(std::string_view defines) {
  Program r;
  r.program = gl::buildProgram("box", shaders::kBoxVertex, shaders::kBoxFragment, defines);
  const GLuint p = r.program.get();
  r.viewProjection = glGetUniformLocation(p, "u_viewProjection");
  r.cameraPosition = glGetUniformLocation(p, "u_cameraPosition");
  r.viewer = glGetUniformLocation(p, "u_viewer");
  r.toLight = glGetUniformLocation(p, "u_toLight");
  r.lightColor = glGetUniformLocation(p, "u_lightColor");
  r.ambientSky = glGetUniformLocation(p, "u_ambientSky");
  r.ambientGround = glGetUniformLocation(p, "u_ambientGround");
  r.verticalShade = glGetUniformLocation(p, "u_verticalShade");
  r.shadowMatrix = glGetUniformLocation(p, "u_shadowMatrix");
  r.shadowNormalOffset = glGetUniformLocation(p, "u_shadowNormalOffset");
  r.fog = glGetUniformLocation(p, "u_fog");
  r.shadowMap = glGetUniformLocation(p, "u_shadowMap");
  r.shadowTexel = glGetUniformLocation(p, "u_shadowTexel");
  r.shadowStrength = glGetUniformLocation(p, "u_shadowStrength");
  r.fogColor = glGetUniformLocation(p, "u_fogColor");
  r.atFarPlane = glGetUniformLocation(p, "u_atFarPlane");
  return r;
}

BoxPass::BoxPass(bool softShadows) {
  lit_ = load("");
  shadowed_ = load(softShadows ? "#define SHADOWS\n#define SOFT_SHADOWS\n" : "#define SHADOWS\n");
  shadowProgram_ = gl::buildProgram("box shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  lightViewProjection_ = glGetUniformLocation(shadowProgram_.get(), "u_lightViewProjection");
  lightDirection_ = glGetUniformLocation(shadowProgram_.get(), "u_lightDirection");

  const CubeMesh cube;
  mesh_ = gl::makeBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, mesh_.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof(cube.vertices), cube.vertices.data(), GL_STATIC_DRAW);
  indices_ = gl::makeBuffer();
  // setUp() stores the name of indices_ in each vertex array, so that buffer has to exist by now.
  // Its contents may follow later, because the vertex arrays refer to the buffer and not to its
  // data.
  for (Batch* batch : {&opaque_, &translucent_, &casters_, &list_}) setUp(*batch);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(cube.indices), cube.indices.data(), GL_STATIC_DRAW);
  // The element buffer binding belongs to the bound vertex array. Unbinding here keeps a later
  // bind elsewhere from replacing the indices of list_, the last batch set up.
  glBindVertexArray(0);
}

// glVertexAttribPointer captures whichever array buffer is bound at the call, so the mesh is bound
// for attributes 0 and 1 and the instance buffer for 2 to 7. upload() may reallocate the instance
// storage later without a new set-up, since the buffer keeps its name.
void BoxPass::setUp(Batch& batch) {
  batch.instances = gl::makeBuffer();
  batch.vertexArray = gl::makeVertexArray();
  glBindVertexArray(batch.vertexArray.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  glBindBuffer(GL_ARRAY_BUFFER, mesh_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(sizeof(glm::vec3)));
  glBindBuffer(GL_ARRAY_BUFFER, batch.instances.get());
  for (GLuint i = 0; i < 6; ++i) {  // four matrix columns, colour, material
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
    // A divisor of 1 advances these attributes once per box instead of once per vertex.
    glVertexAttribDivisor(2 + i, 1);
  }
}

// Copies the boxes named by `order`, in that order, so that instance i is boxes[order[i]]. An
// empty order only sets the count to zero, which makes the draw methods skip the batch.
void BoxPass::upload(Batch& batch, std::span<const BoxInstance> boxes, std::span<const std::uint32_t> order) {
  batch.count = static_cast<GLsizei>(order.size());
  if (order.empty()) return;
  const auto bytes = static_cast<GLsizeiptr>(order.size() * sizeof(BoxInstance));
  glBindBuffer(GL_ARRAY_BUFFER, batch.instances.get());
  // Orphan last frame's storage so the driver never waits for draws still using it.
  batch.capacity = std::max(batch.capacity, bytes);
  // Capacity grows but does not shrink: after 100 boxes, a frame with 40 still allocates room for
  // 100 and maps only the first 40.
  glBufferData(GL_ARRAY_BUFFER, batch.capacity, nullptr, GL_STREAM_DRAW);
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  // Without a mapping the new storage holds undefined data, so the batch is emptied and not drawn.
  if (mapped == nullptr) {
    batch.count = 0;
    return;
  }
  auto* out = static_cast<BoxInstance*>(mapped);
  for (std::size_t i = 0; i < order.size(); ++i) std::memcpy(&out[i], &boxes[order[i]], sizeof(BoxInstance));
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

void BoxPass::prepare(std::span<const BoxInstance> boxes, const glm::mat4& viewProjection, glm::vec3 eye,
                      glm::vec3 forward, const ShadowVolume* shadow, bool sortOpaque) {
  opaqueOrder_.clear();
  translucentOrder_.clear();
  casterOrder_.clear();
  const Frustum view(viewProjection);
  // The identity matrix is only a filler; without a shadow volume the caster test stops before it
  // looks at this frustum.
  const Frustum light(shadow != nullptr ? shadow->viewProjection : glm::mat4(1.0f));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const BoxInstance& box = boxes[i];
    const glm::vec3 centre(box.world[3]);
    const float radius = boxBoundingRadius(box.world);
    const auto index = static_cast<std::uint32_t>(i);
    // A fully transparent box is dropped here for every list, so it casts no shadow either.
    if (box.color.a <= 0.0f) continue;
    const bool seen = view.intersectsSphere(centre, radius);
    if (seen) (box.color.a < 0.999f ? translucentOrder_ : opaqueOrder_).push_back(index);
    // Translucent boxes can be casters too. A box the camera sees needs no sweep test, since its
    // shadow starts within or next to the view.
    if (shadow != nullptr && box.material.castShadow > 0.5f && light.intersectsSphere(centre, radius) &&
        (seen || view.intersectsSweptSphere(centre, radius, shadow->sweep))) {
      casterOrder_.push_back(index);
    }
  }

  // Depth is measured along the view direction, not as distance from the eye. For far-to-near
  // order it is negated: depths 2 and 5 become -2 and -5, and the ascending sort puts -5 first.
  // Equal depths fall back to the box index, so their order does not flicker between frames.
  const auto sortBy = [&](std::vector<std::uint32_t>& order, bool nearFirst) {
    sortKeys_.clear();
    for (std::uint32_t i : order) {
      const float depth = glm::dot(glm::vec3(boxes[i].world[3]) - eye, forward);
      sortKeys_.emplace_back(nearFirst ? depth : -depth, i);
    }
    std::sort(sortKeys_.begin(), sortKeys_.end());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = sortKeys_[k].second;
  };
  // Near boxes first lets the depth test skip shading hidden pixels.
  if (sortOpaque) sortBy(opaqueOrder_, true);
  // This sort is not optional: blending depends on the order, and translucent boxes write no depth
  // that could correct it.
  sortBy(translucentOrder_, false);

  // Empty lists are uploaded as well, because that resets the counts left by the previous camera.
  upload(opaque_, boxes, opaqueOrder_);
  upload(translucent_, boxes, translucentOrder_);
  upload(casters_, boxes, casterOrder_);
}

void BoxPass::drawBatch(const Batch& batch, FrameStats& stats) {
  if (batch.count == 0) return;
  glBindVertexArray(batch.vertexArray.get());
  glDrawElementsInstanced(GL_TRIANGLES, 18, GL_UNSIGNED_BYTE, nullptr, batch.count);
  ++stats.drawCalls;
}

// Draws into whatever framebuffer and viewport are bound, so the caller sets up the shadow map
// first. The matrix should be the one prepare() culled the casters with.
void BoxPass::drawShadowCasters(const glm::mat4& lightViewProjection, glm::vec3 lightDirection, FrameStats& stats) {
  if (casters_.count == 0) return;
  glUseProgram(shadowProgram_.get());
  glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glUniform3fv(lightDirection_, 1, glm::value_ptr(lightDirection));
  glDisable(GL_CULL_FACE);
  drawBatch(casters_, stats);
  stats.shadowCasters += casters_.count;
}

// Leaves the chosen program in use for the draw that follows. The shadow texture and its settings
// are touched only when shadows are on.
void BoxPass::applyLighting(const BoxLighting& l) {
  const Program& at = l.shadowsOn ? shadowed_ : lit_;
  glUseProgram(at.program.get());
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(l.viewProjection));
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(l.cameraPosition));
  glUniform4fv(at.viewer, 1, glm::value_ptr(l.viewer));
  glUniform3fv(at.toLight, 1, glm::value_ptr(l.toLight));
  glUniform3fv(at.lightColor, 1, glm::value_ptr(l.lightColor));
  glUniform3fv(at.ambientSky, 1, glm::value_ptr(l.ambientSky));
  glUniform3fv(at.ambientGround, 1, glm::value_ptr(l.ambientGround));
  glUniform1f(at.verticalShade, l.verticalShade);
  glUniform3fv(at.fog, 1, glm::value_ptr(l.fog));
  glUniform3fv(at.fogColor, 1, glm::value_ptr(l.fogColor));
  glUniform1i(at.atFarPlane, l.atFarPlane ? 1 : 0);
  glUniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, glm::value_ptr(l.shadowMatrix));
  glUniform1f(at.shadowNormalOffset, l.shadowNormalOffset);
  if (l.shadowsOn) {
    glUniform2fv(at.shadowTexel, 1, glm::value_ptr(l.shadowTexel));
    glUniform1f(at.shadowStrength, l.shadowStrength);
    // The sampler takes the number of a texture unit, so this 2 must match GL_TEXTURE2 below. Unit
    // 0 is made active again afterwards so that later texture binds do not land on the shadow
    // map's unit.
    glUniform1i(at.shadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, l.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_CULL_FACE);
}

void BoxPass::drawOpaque(const BoxLighting& lighting, FrameStats& stats) {
  if (opaque_.count == 0) return;
  applyLighting(lighting);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawBatch(opaque_, stats);
  stats.boxesDrawn += opaque_.count;
}

void BoxPass::drawTranslucent(const BoxLighting& lighting, FrameStats& stats) {
  if (translucent_.count == 0) return;
  applyLighting(lighting);
  glEnable(GL_BLEND);
  // This blend expects colours already multiplied by their alpha: at alpha 0.4 the shader's colour
  // is added as it is to 0.6 of what lies behind.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth writes are off so that one translucent box does not hide another; they come back on
  // below because the mask would also block later depth clears.
  glDepthMask(GL_FALSE);
  drawBatch(translucent_, stats);
  glDepthMask(GL_TRUE);
  stats.boxesDrawn += translucent_.count;
}

// The identity order keeps the caller's sequence, with no culling or sorting. The depth mask is
// left as the caller set it, and the boxes are not added to boxesDrawn.
void BoxPass::drawList(std::span<const BoxInstance> boxes, const BoxLighting& lighting, FrameStats& stats) {
  listOrder_.resize(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) listOrder_[i] = static_cast<std::uint32_t>(i);
  upload(list_, boxes, listOrder_);
  if (list_.count == 0) return;
  applyLighting(lighting);
  glDisable(GL_BLEND);
  drawBatch(list_, stats);
}

}  // namespace engine::render
