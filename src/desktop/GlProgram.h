#pragma once
// A linked OpenGL shader program. Compilation and link errors are logged with the shader's
// label; a program that failed is invalid and draws nothing rather than stopping the game.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace gw::desktop {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(std::string_view label, std::string_view vertexSource,
              std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }

    // Uniform setters; unknown names are ignored (the driver may optimise a uniform away).
    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const Vec2& v);
    void Set(const char* name, const Vec3& v);
    void Set(const char* name, const Vec4& v);
    void Set(const char* name, const glm::mat4& m);
    // Arrays: `count` elements from `v` into the uniform array `name` (its first element).
    void Set(const char* name, const Vec3* v, int count);
    void Set(const char* name, const Vec4* v, int count);

  private:
    GLint Location(const char* name);
    void Release();

    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace gw::desktop
