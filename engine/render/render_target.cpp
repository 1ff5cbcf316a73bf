/*
 * Builds the framebuffers that frames and shadows are drawn into. Both kinds rebuild their GL
 * objects only when the requested size or sample count differs, so resize can be called every
 * frame. A multisampled target has a second, single-sampled framebuffer, which resolve fills once
 * drawing is done. Resizing leaves framebuffer bindings changed, so callers must bind what they
 * need afterwards.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace engine::render {

namespace {

// Checks whatever is bound to GL_FRAMEBUFFER, so it must follow the bind and the attachments.
void checkComplete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error(fmt::format("{} framebuffer incomplete: 0x{:x}", what, status));
  }
}

void storage(GLuint renderbuffer, int samples, GLenum format, glm::ivec2 size) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  }
}

}  // namespace

void RenderTarget::resize(glm::ivec2 size, int samples) {
  // Zero-sized attachments would make the framebuffer incomplete.
  size = glm::max(size, glm::ivec2(1));
  if (samples > 1) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  // 0 and 1 both mean no multisampling; storing them alike avoids a rebuild when a caller switches
  // between them.
  samples = samples > 1 ? samples : 0;
  if (size == size_ && samples == samples_ && draw_) return;
  size_ = size;
  samples_ = samples;

  draw_ = gl::makeFramebuffer();
  color_ = gl::makeRenderbuffer();
  depth_ = gl::makeRenderbuffer();
  storage(color_.get(), samples, GL_RGBA8, size);
  storage(depth_.get(), samples, GL_DEPTH24_STENCIL8, size);
  glBindFramebuffer(GL_FRAMEBUFFER, draw_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  checkComplete("frame");

  // Dropped first, so that going from 4 samples to none leaves no unused copy behind.
  resolved_.reset();
  resolvedColor_.reset();
  if (samples > 1) {
    resolved_ = gl::makeFramebuffer();
    resolvedColor_ = gl::makeRenderbuffer();
    storage(resolvedColor_.get(), 0, GL_RGBA8, size);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_.get());
    checkComplete("resolve");
  }
}

void RenderTarget::resolve() {
  if (samples_ <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
  // Resolving needs equal rectangles on both sides. Only colour is copied, as the resolved
  // framebuffer has no depth.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void ShadowMap::resize(int size) {
  if (size == size_ && texture_) return;
  size_ = size;
  texture_ = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Together with the comparison mode below, linear filtering can blend the results of
  // neighbouring depth tests, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  framebuffer_ = gl::makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.get(), 0);
  // With no colour attachment, drawing and reading colour must be turned off, or desktop GL may
  // report the framebuffer incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  checkComplete("shadow");
}

}  // namespace engine::render
