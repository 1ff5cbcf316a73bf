#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl_objects.h"

namespace engine::render {

// The offscreen picture every frame is drawn into: the same on a visible window, a hidden one or
// a test, so read-back never depends on what the window system shows. With samples > 1 it is
// multisampled and resolved into a plain copy after the frame.
class RenderTarget {
 public:
  void resize(glm::ivec2 size, int samples);
  glm::ivec2 size() const { return size_; }
  GLuint drawFramebuffer() const { return draw_.get(); }
  // The finished picture, single-sampled; valid after resolve().
  GLuint resolvedFramebuffer() const { return samples_ > 1 ? resolved_.get() : draw_.get(); }
  void resolve();

 private:
  glm::ivec2 size_{0};
  int samples_ = 0;
  gl::Framebuffer draw_;
  gl::Renderbuffer color_;
  gl::Renderbuffer depth_;
  gl::Framebuffer resolved_;
  gl::Renderbuffer resolvedColor_;
};

// A depth texture seen from the directional light, read with hardware comparison.
class ShadowMap {
 public:
  void resize(int size);
  int size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_.get(); }
  GLuint texture() const { return texture_.get(); }

 private:
  int size_ = 0;
  gl::Framebuffer framebuffer_;
  gl::Texture texture_;
};

}  // namespace engine::render
