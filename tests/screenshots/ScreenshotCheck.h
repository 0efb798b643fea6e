#pragma once
// Helpers of the screenshot tests: running the game binary, reading pixels, and telling where
// the UI model says each element is.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/PngFile.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace gw {
class Engine;
class Graphic;
class Text;
}  // namespace gw

namespace gw::shots {

// Runs `gloamwick` with these arguments (no shell); its exit status, or -1 when it could not run.
int RunGame(const std::vector<std::string>& args);

std::filesystem::path ShotPath(const std::string& name);

// The pixel at screen point (x, y) with the origin at the bottom left, as the engine counts.
Color PixelAt(const desktop::RgbaImage& image, Vec2 screenPoint);
// Distinct colours in a coarse histogram of the image: 1 for a blank picture.
int DistinctColours(const desktop::RgbaImage& image);
bool Near(const Color& a, const Color& b, float tolerance);
// Where a text's glyphs can fall (its whole rectangle when it may wrap).
Rect InkBound(const Text& text);

// The colour that covers most of the picture and the share of the pixels it covers; colours
// within one window 8 levels of 255 wide on each channel count as one (a flat surface drawn
// under one light, give or take the dithering of its shade).
struct ColourShare {
    Color colour;
    double share = 0;
};
ColourShare LargestFlatColour(const desktop::RgbaImage& image);

// A point of the screen where a (nearly) opaque flat image shows: inside its rectangle, with no
// later (higher) graphic hiding it, and the colour expected there once the translucent flat
// images drawn over it (a dimmed popup layer, a tutorial's shade) have blended in. Texts,
// filled, translucent images and buttons under the pointer are skipped as the thing to find;
// texts, opaque images and such buttons drawn later hide what is under them.
inline constexpr float kMostlyOpaque = 0.9f;
struct VisibleSample {
    Graphic* graphic = nullptr;
    Vec2 point{0, 0};
    Color expected;
    // How far the picture may be off: the world behind shows through an image that is not
    // quite opaque.
    float tolerance = 0.03f;
};
std::vector<VisibleSample> OpaqueImageSamples(Engine& engine);

}  // namespace gw::shots
