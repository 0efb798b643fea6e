/*
 * Writes small images to a temporary directory and reads them back, then feeds both functions
 * input they must refuse.
 */
#include "desktop/PngFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gw::desktop {
namespace {

TEST(PngFile, WritesAndReadsBackExactly) {
    const auto dir = std::filesystem::temp_directory_path() / "gw_png_test";
    std::filesystem::remove_all(dir);
    RgbaImage img{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) img.pixels.push_back(static_cast<std::uint8_t>(i * 10));
    // The directory "sub" does not exist yet, so WritePng has to create the missing parents
    // itself.
    const auto path = dir / "sub" / "a.png";
    ASSERT_TRUE(WritePng(path, img));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    const auto back = ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, img.pixels);
    std::filesystem::remove_all(dir);
}

TEST(PngFile, RefusesMalformedImagesAndFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "gw_png_bad";
    std::filesystem::create_directories(dir);
    // A 2 by 2 RGBA image needs 16 bytes and gets 3.
    EXPECT_FALSE(WritePng(dir / "x.png", RgbaImage{2, 2, std::vector<std::uint8_t>(3)}));
    EXPECT_FALSE(WritePng(dir / "y.png", RgbaImage{0, 0, {}}));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadPng opens the file.
    std::ofstream(dir / "junk.png") << "not a png";
    EXPECT_FALSE(ReadPng(dir / "junk.png"));
    EXPECT_FALSE(ReadPng(dir / "missing.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gw::desktop
