/*
 * Writes and reads PNG files as 8-bit RGBA images through libpng. Writing goes to a temporary file
 * that takes the final name only once it is complete, using libpng's row interface; reading uses
 * its simplified png_image interface. Failures come back as false or none rather than as
 * exceptions from libpng.
 */
#include "desktop/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

// Lets unique_ptr close the file on each way out of WritePng.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    // The row pointers below rely on this: a 2 by 3 image must hold exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Screenshot {} not written: malformed image", path.string());
        return false;
    }
    std::error_code ec;
    // A failure here is not tested by itself; it shows when the file cannot be opened.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Beside the target, so the rename stays within one file system.
    const std::filesystem::path temp = path.string() + ".tmp";
    // "e": close on exec, as every file the game opens.
    File f(std::fopen(temp.c_str(), "wbe"));
    if (!f) {
        Log::Error("Screenshot {} could not be opened for writing", path.string());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the
    // end of the writing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("Screenshot {} could not be encoded", path.string());
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, &image.pixels[static_cast<size_t>(y) * image.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Pushes out what stdio still buffers, so a full disk is noticed before the old picture is
    // replaced.
    if (std::fflush(f.get()) != 0) return false;
    f.reset();
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Error("Screenshot {} could not be written: {}", path.string(), ec.message());
        return false;
    }
    return true;
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& path) {
    png_image img{};
    // libpng checks this field, so it is set before the first call.
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        Log::Error("{} is not a readable PNG: {}", path.string(), img.message);
        return std::nullopt;
    }
    // Asks libpng to convert whatever the file stores; PNG_IMAGE_SIZE depends on it, so it comes
    // before the resize.
    img.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.pixels.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
        Log::Error("{} could not be decoded: {}", path.string(), img.message);
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

}  // namespace gw::desktop
