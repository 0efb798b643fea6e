/*
 * Allocates an OpenGL framebuffer with a colour texture and a depth-stencil renderbuffer, and
 * copies its picture back to memory. Ensure has to succeed before Bind or ReadPixels has a target
 * to work on. Between calls the GL names and the stored size are either all set or all zero. The
 * GL context must be current throughout, the destructor included.
 */
#include "desktop/Framebuffer.h"

#include <cstring>

#include "engine/core/Log.h"

namespace gw::desktop {

Framebuffer::~Framebuffer() {
    Release();
}

void Framebuffer::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Zeroed names and sizes make a second Release harmless and force the next Ensure to build
    // anew.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// A new size gets new GL objects, so a name taken earlier from id() or colorTexture() is stale
// afterwards. A size of zero or less returns false and leaves the existing target as it was.
bool Framebuffer::Ensure(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (fbo_ && width == width_ && height == height_) return true;
    Release();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0, so it could
    // not be sampled without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Off-screen target {}x{} is incomplete (0x{:x})", width, height, status);
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void Framebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

// GL returns the bottom row first, so rows are swapped end for end: with h = 3, output row 0 comes
// from row 2. Without a target the size is zero and the result is empty. The framebuffer stays
// bound afterwards.
std::vector<std::uint8_t> Framebuffer::ReadPixels() const {
    const auto w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    if (!fbo_) return bottomUp;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (size_t y = 0; y < h; ++y)
        std::memcpy(&topDown[y * w * 4], &bottomUp[(h - 1 - y) * w * 4], w * 4);
    return topDown;
}

}  // namespace gw::desktop
