#pragma once
// Reading and writing 8-bit RGBA PNG files (screenshots and the tests that check them).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace gw::desktop {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes a pixel
};

// Writes the image; false (logged) when the file cannot be written or the image is malformed.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image);
// Reads any PNG as 8-bit RGBA; nullopt (logged) when it is missing or not a PNG.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& path);

}  // namespace gw::desktop
