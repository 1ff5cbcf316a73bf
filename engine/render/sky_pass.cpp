/*
 * Draws the sky behind the world in two steps: a screen-wide grid coloured at its vertices, then a
 * small blended quad for the sun's disc and halo. The constructor builds both programs and their
 * geometry once, so it needs a current OpenGL context. Each draw turns the camera and sky settings
 * into uniforms and hands the same rotation, field of view and sun direction to drawSun, which
 * keeps the disc centred on the grid's glow. Both steps test the depth buffer without writing it,
 * so pixels the world already covers stay as they are.
 */
#include "engine/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shaders.h"

namespace engine::render {

namespace {

// Rows are dense because the gradient bends sharply at the horizon.
constexpr int kColumns = 12;
// The grid has 13 x 65 = 845 vertices; finer settings must stay within 65536, the reach of the
// 16-bit indices.
constexpr int kRows = 64;

}  // namespace

SkyPass::SkyPass() {
  program_ = gl::buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  sunProgram_ = gl::buildProgram("sun", shaders::kSunVertex, shaders::kSunFragment);
  const GLuint p = program_.get();
  sky_.cameraRotation = glGetUniformLocation(p, "u_cameraRotation");
  sky_.tanHalfFov = glGetUniformLocation(p, "u_tanHalfFov");
  sky_.top = glGetUniformLocation(p, "u_top");
  sky_.horizon = glGetUniformLocation(p, "u_horizon");
  sky_.bottom = glGetUniformLocation(p, "u_bottom");
  sky_.curve = glGetUniformLocation(p, "u_curve");
  sky_.sunDirection = glGetUniformLocation(p, "u_sunDirection");
  sky_.sunColor = glGetUniformLocation(p, "u_sunColor");
  sky_.glow = glGetUniformLocation(p, "u_glow");
  const GLuint s = sunProgram_.get();
  sun_.cameraRotation = glGetUniformLocation(s, "u_cameraRotation");
  sun_.tanHalfFov = glGetUniformLocation(s, "u_tanHalfFov");
  sun_.sunDirection = glGetUniformLocation(s, "u_sunDirection");
  sun_.sunColor = glGetUniformLocation(s, "u_sunColor");
  sun_.sun = glGetUniformLocation(s, "u_sun");

  std::vector<glm::vec2> vertices;
  // Both loops include their upper bound, since n cells need n + 1 lines of vertices to span -1 to
  // 1.
  for (int row = 0; row <= kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      vertices.emplace_back(-1.0f + 2.0f * static_cast<float>(column) / kColumns,
                            -1.0f + 2.0f * static_cast<float>(row) / kRows);
    }
  }
  std::vector<std::uint16_t> indices;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Vertices lie row by row from the bottom left, 13 to a row, so at(1, 0) is 13.
      const auto at = [](int r, int c) { return static_cast<std::uint16_t>(r * (kColumns + 1) + c); };
      for (const std::uint16_t i : {at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row, column),
                                    at(row + 1, column + 1), at(row + 1, column)}) {
        indices.push_back(i);
      }
    }
  }
  gridIndexCount_ = static_cast<GLsizei>(indices.size());
  grid_ = gl::makeBuffer();
  gridIndices_ = gl::makeBuffer();
  gridArray_ = gl::makeVertexArray();
  glBindVertexArray(gridArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, grid_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec2)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  // The vertex array records the index buffer binding, so this has to happen while gridArray_ is
  // bound; draw then binds only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIndices_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);

  sunQuad_ = gl::makeBuffer();
  sunArray_ = gl::makeVertexArray();
  glBindVertexArray(sunArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, sunQuad_.get());
  // Room for four corners only; drawSun fills it anew whenever the sun is in view.
  glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(glm::vec2), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
}

// Sets all the depth, blend and cull state it needs, then puts back depth writes and GL_LESS. The
// depth test stays on, and blending and culling stay off, for whatever is drawn next.
void SkyPass::draw(const Camera& camera, float aspect, const Sky& sky, const DirectionalLight& light,
                   FrameStats& stats) {
  const glm::mat3 rotation = glm::mat3_cast(camera.rotation);
  // An orthographic camera still sees the sky as a perspective one of the usual field would.
  const float fov = camera.orthographic ? 60.0f : std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  // The clamp above keeps this tangent finite and above zero, which matters because drawSun
  // divides by it.
  const float tanY = std::tan(glm::radians(fov) * 0.5f);
  const glm::vec2 tanHalf(tanY * aspect, tanY);
  glm::vec3 sunDirection = sky.sunDirection;
  // A sky without its own sun direction takes the reverse of the light's, pointing back to where
  // the light comes from. If that is zero too, the sun stands straight up, so normalize never sees
  // a zero vector.
  if (glm::dot(sunDirection, sunDirection) < 1e-8f) sunDirection = -light.direction;
  sunDirection = glm::dot(sunDirection, sunDirection) < 1e-8f ? glm::vec3(0, 1, 0) : glm::normalize(sunDirection);

  glUseProgram(program_.get());
  glUniformMatrix3fv(sky_.cameraRotation, 1, GL_FALSE, glm::value_ptr(rotation));
  glUniform2fv(sky_.tanHalfFov, 1, glm::value_ptr(tanHalf));
  glUniform3fv(sky_.top, 1, glm::value_ptr(sky.top));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(sky.horizon));
  glUniform3fv(sky_.bottom, 1, glm::value_ptr(sky.bottom));
  // An exponent above zero keeps the shader's pow defined at the horizon, where its base is 0.
  glUniform1f(sky_.curve, std::max(sky.curve, 0.05f));
  glUniform3fv(sky_.sunDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(sky_.sunColor, 1, glm::value_ptr(sky.sunColor));
  glUniform1f(sky_.glow, std::max(sky.sunGlow, 0.0f));
  glEnable(GL_DEPTH_TEST);
  // The sky's vertices land at depth exactly 1, which GL_LESS would reject against a depth buffer
  // cleared to 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gridArray_.get());
  glDrawElements(GL_TRIANGLES, gridIndexCount_, GL_UNSIGNED_SHORT, nullptr);
  ++stats.drawCalls;

  // A size of zero or less drops the disc and its tight halo; the broad glow in the grid remains.
  if (sky.sunSize > 0.0f) drawSun(sunDirection, rotation, tanHalf, sky, stats);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Relies on the depth state set by draw. Both early returns come before any GL call, so a sun out
// of view costs no draw call and changes no state.
void SkyPass::drawSun(glm::vec3 sunDirection, const glm::mat3& rotation, glm::vec2 tanHalf, const Sky& sky,
                      FrameStats& stats) {
  // The transpose of a rotation is its inverse, so this takes the sun into camera space, where +z
  // is forward.
  const glm::vec3 local = glm::transpose(rotation) * sunDirection;
  if (local.z <= 0.05f) return;  // behind or beside the camera
  // The reverse of the shader's step from screen to direction. With a 60 degree field and the sun
  // 30 degrees above the view axis, local is (0, 0.5, 0.866), and 0.577 / 0.577 puts the centre at
  // y = 1, the top edge.
  const glm::vec2 centre = glm::vec2(local) / local.z / tanHalf;
  // The cap keeps the angle in reach at 37 degrees or less, well short of where the tangent runs
  // away.
  const float radius = glm::radians(std::min(sky.sunSize, 30.0f));
  // Large enough for the disc and the halo, which fades out within about six degrees.
  const float reach = std::tan(radius + glm::radians(7.0f)) / local.z;
  // Dividing by tanHalf turns the reach into screen units on each axis, and 1.2 adds a margin.
  const glm::vec2 half = glm::vec2(reach) / tanHalf * 1.2f;
  if (std::abs(centre.x) > 1.0f + half.x || std::abs(centre.y) > 1.0f + half.y) return;
  const glm::vec2 quad[4] = {centre + glm::vec2(-half.x, -half.y), centre + glm::vec2(half.x, -half.y),
                             centre + glm::vec2(-half.x, half.y), centre + glm::vec2(half.x, half.y)};
  // The shader compares cosines, so the softness is a share of 1 - cos(radius) and shrinks with
  // the disc. The floor keeps it above zero, as smoothstep is undefined when its two edges meet.
  const glm::vec3 sun(std::cos(radius), std::max(1.0f - std::cos(radius), 1e-6f) * 0.15f, std::max(sky.sunGlow, 0.0f));

  glUseProgram(sunProgram_.get());
  glUniformMatrix3fv(sun_.cameraRotation, 1, GL_FALSE, glm::value_ptr(rotation));
  glUniform2fv(sun_.tanHalfFov, 1, glm::value_ptr(tanHalf));
  glUniform3fv(sun_.sunDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(sun_.sunColor, 1, glm::value_ptr(sky.sunColor));
  glUniform3fv(sun_.sun, 1, glm::value_ptr(sun));
  glBindVertexArray(sunArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, sunQuad_.get());
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
  glEnable(GL_BLEND);
  // The shader's alpha is the disc alone: where it is 1 the sun replaces the sky, and where it is
  // 0 the halo is simply added.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  glDisable(GL_BLEND);
}

}  // namespace engine::render
