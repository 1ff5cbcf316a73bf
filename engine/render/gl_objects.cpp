/*
 * Creates and deletes GL objects for the owning handles and builds shader programs from source
 * text. A build compiles the vertex stage, then the fragment stage, each with a header chosen for
 * the current context, and links the two. Failures surface as exceptions carrying the driver's
 * log, and the GL names made so far are released on the way out. A GL context must be current for
 * all of this.
 */
#include "engine/render/gl_objects.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace engine::render::gl {

// These wrappers give Handle a plain function to take as its template argument; epoxy's GL entry
// points are function pointers resolved at run time, which cannot serve as one.
void deleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void deleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void deleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void deleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void deleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void deleteProgram(GLuint name) { glDeleteProgram(name); }

Buffer makeBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return Buffer(name);
}

VertexArray makeVertexArray() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return VertexArray(name);
}

Texture makeTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return Texture(name);
}

Framebuffer makeFramebuffer() {
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  return Framebuffer(name);
}

Renderbuffer makeRenderbuffer() {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  return Renderbuffer(name);
}

namespace {

std::string header(GLenum stage) {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  std::string text = "#version 300 es\n";
  // GLES fragment shaders have no default precision for float or sampler2DShadow, so without these
  // lines sources that use them would not compile.
  text += stage == GL_FRAGMENT_SHADER ? "precision highp float;\nprecision highp sampler2D;\n"
                                        "precision highp sampler2DShadow;\n"
                                      : "precision highp float;\n";
  return text;
}

GLuint compile(std::string_view name, GLenum stage, std::string_view source, std::string_view defines) {
  // The #version line must come first in a shader, so the header precedes the defines, and the
  // defines precede the source that tests them.
  const std::string text = header(stage) + std::string(defines) + std::string(source);
  const GLuint shader = glCreateShader(stage);
  const char* data = text.c_str();
  glShaderSource(shader, 1, &data, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating NUL and is 0 when there is no log; the minimum of
    // 1 keeps the buffer non-empty.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(
        fmt::format("{} {} shader: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
  }
  return shader;
}

}  // namespace

Program buildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string_view defines) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource, defines);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
  } catch (...) {
    // The vertex shader is still a bare name without an owner, so it has to be freed by hand
    // before the exception travels on.
    glDeleteShader(vs);
    throw;
  }
  // From here the handle owns the program, so the throw after a failed link deletes it too.
  Program program(glCreateProgram());
  glAttachShader(program.get(), vs);
  glAttachShader(program.get(), fs);
  glLinkProgram(program.get());
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (ok == 0) {
    GLint length = 0;
    glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program.get(), length, nullptr, log.data());
    throw std::runtime_error(fmt::format("{} program link: {}", name, log));
  }
  return program;
}

}  // namespace engine::render::gl
