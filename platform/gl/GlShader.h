#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gl/Gl.h"

namespace platform {

// A linked program with cached uniform locations. Sources are written within GLSL ES 3.00 and get
// the desktop or ES header prepended, then the variant's defines ("#define PAINTED\n...").
class GlShader {
 public:
  GlShader() = default;
  GlShader(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
           std::string_view defines = {});
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  GlShader(GlShader&& o) noexcept;
  GlShader& operator=(GlShader&& o) noexcept;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);
  GLuint Program() const { return program_; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform
