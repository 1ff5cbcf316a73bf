#pragma once

// Small owners of GL objects and the shader program helper. Only the renderer's own files include
// this: nothing outside the backend needs GL.

#include <epoxy/gl.h>

#include <string_view>
#include <utility>

namespace engine::render::gl {

// Owns one GL name; `Delete` frees it.
template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : name_(name) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_ != 0) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

void deleteBuffer(GLuint name);
void deleteVertexArray(GLuint name);
void deleteTexture(GLuint name);
void deleteFramebuffer(GLuint name);
void deleteRenderbuffer(GLuint name);
void deleteProgram(GLuint name);

using Buffer = Handle<deleteBuffer>;
using VertexArray = Handle<deleteVertexArray>;
using Texture = Handle<deleteTexture>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;
using Program = Handle<deleteProgram>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();

// Compiles and links a program from sources written without a #version line; the header for
// desktop GL 3.3 or GLES 3.0 goes in front, then `defines` (e.g. "#define SHADOWS\n"). Throws
// std::runtime_error with the driver's log.
Program buildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string_view defines = {});

}  // namespace engine::render::gl
