/*
 * Compiles a vertex and a fragment body into one linked GL program and looks up its uniforms by
 * name. Both stages get the same header and defines, so a variant agrees across them. Compile and
 * link failures throw with the driver's log. A current GL context is needed throughout, up to the
 * destruction of a built program.
 */
#include "platform/gl/GlShader.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

namespace {
#ifdef __EMSCRIPTEN__
const char* const kHeader = "#version 300 es\n";
#else
// Desktop GLSL 3.30 accepts (and ignores) the precision statements the ES bodies carry.
const char* const kHeader = "#version 330 core\n";
#endif

GLuint Compile(GLenum kind, std::string_view name, std::string_view defines, std::string_view body) {
  // GLSL wants #version ahead of all other code, so the defines can only follow the header.
  const std::string source = std::string(kHeader) + std::string(defines) + std::string(body);
  const GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + std::string(name) + ": " + log);
  }
  return s;
}
}  // namespace

GlShader::GlShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                   std::string_view defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, name, defines, vertexBody);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, name, defines, fragmentBody);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Bindings take effect at link time, so they come before it; fixed slots let one vertex layout
  // serve every program built here. Names a shader lacks are ignored.
  glBindAttribLocation(program_, 0, "aPosition");
  glBindAttribLocation(program_, 1, "aNormal");
  glBindAttribLocation(program_, 2, "aUv");
  glBindAttribLocation(program_, 3, "aColor");
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    throw std::runtime_error("shader " + std::string(name) + " link: " + log);
  }
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

// The source keeps program 0, which its destructor skips.
GlShader::GlShader(GlShader&& o) noexcept : program_(std::exchange(o.program_, 0)), uniforms_(std::move(o.uniforms_)) {}

GlShader& GlShader::operator=(GlShader&& o) noexcept {
  if (this != &o) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(o.program_, 0);
    uniforms_ = std::move(o.uniforms_);
  }
  return *this;
}

GLint GlShader::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  // A missing uniform's -1 is cached too; glUniform calls ignore that location.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace platform
