#pragma once
// Helpers of the screenshot tests: running the game binary, reading pixels, and telling where
// the UI model says each element is.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/PngFile.h"
#include "engine/Math.h"

namespace gw {
class Engine;
class Graphic;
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

// A point of the screen where a graphic is what shows: inside its rectangle, with no later
// (higher) graphic covering it. Texts, invisible and translucent graphics are skipped as the
// thing to find, and any graphic counts as cover.
struct VisibleSample {
    Graphic* graphic = nullptr;
    Vec2 point{0, 0};
    Color expected;
};
std::vector<VisibleSample> OpaqueImageSamples(Engine& engine);

}  // namespace gw::shots
