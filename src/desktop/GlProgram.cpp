/*
 * Compiles and links a vertex and fragment shader pair, then sets uniforms by name through a cache
 * of their locations. A failure at either stage leaves the id at zero, which valid() reports. The
 * Set overloads write to whichever program is in use, so Use has to be called on this one first.
 */
#include "desktop/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

GLuint Compile(std::string_view label, GLenum type, std::string_view source) {
    const GLuint shader = glCreateShader(type);
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // At least one zeroed byte keeps the text terminated even when the driver reports an empty
        // log.
        std::vector<char> log(static_cast<size_t>(std::max(logLength, 1)));
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        Log::Error("Shader {} ({}) failed to compile: {}", label,
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view label, std::string_view vertexSource,
                     std::string_view fragmentSource) {
    // Both stages are compiled before either is checked, so errors in both are logged in one run.
    const GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint logLength = 0;
            glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &logLength);
            std::vector<char> log(static_cast<size_t>(std::max(logLength, 1)));
            glGetProgramInfoLog(id_, logLength, nullptr, log.data());
            Log::Error("Shader {} failed to link: {}", label, log.data());
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // GL keeps an attached shader alive until its program is deleted, so a linked program is
    // unaffected.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    Release();
}

GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0)), locations_(std::move(o.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = std::exchange(o.id_, 0);
        locations_ = std::move(o.locations_);
    }
    return *this;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program and mean nothing for another.
    locations_.clear();
}

// A missing uniform is cached too, as -1, so the driver is asked only once per name. GL silently
// ignores writes to location -1.
GLint GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = id_ ? glGetUniformLocation(id_, name) : -1;
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, float v) {
    glUniform1f(Location(name), v);
}
void GlProgram::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void GlProgram::Set(const char* name, const Vec2& v) {
    glUniform2f(Location(name), v.x, v.y);
}
void GlProgram::Set(const char* name, const Vec3& v) {
    glUniform3f(Location(name), v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, const Vec4& v) {
    glUniform4f(Location(name), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* name, const Vec3* v, int count) {
    // An empty array is skipped before v[0] is touched, so `v` may then be null.
    if (count > 0) glUniform3fv(Location(name), count, glm::value_ptr(v[0]));
}
void GlProgram::Set(const char* name, const Vec4* v, int count) {
    if (count > 0) glUniform4fv(Location(name), count, glm::value_ptr(v[0]));
}
void GlProgram::Set(const char* name, const glm::mat4& m) {
    // glm stores matrices column by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace gw::desktop
