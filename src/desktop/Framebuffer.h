#pragma once
// An off-screen colour and depth target. The scene is drawn into one so the camera's filter
// looks can post-process it, and screenshots read a frame that no window manager touched.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace gw::desktop {

class Framebuffer {
  public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // (Re)creates the target when the size changed; false when the driver refused it.
    bool Ensure(int width, int height);
    void Bind() const;
    GLuint id() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The bound colour attachment as RGBA rows, top row first.
    std::vector<std::uint8_t> ReadPixels() const;

  private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace gw::desktop
