// The HUD's buttons show their icons: in the desktop window's picture of chapter one's first
// room, every button on screen whose sprite has an icon (assets/icons.json) shows a symbol on its
// plate, not one flat colour. The button rectangles come from the same game run headless to the
// same moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenshotCheck.h"
#include "desktop/IconTable.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

namespace gw {
namespace {

struct IconButton {
    std::string name;
    Rect rect;
};

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The spread of brightness over a grid inside the rectangle, clear of its edges.
float LumaSpread(const desktop::RgbaImage& img, const Rect& r) {
    float lo = 1, hi = 0;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i) {
            const Vec2 p{r.x + r.width * (0.12f + 0.76f * static_cast<float>(i) / 14),
                         r.y + r.height * (0.12f + 0.76f * static_cast<float>(j) / 14)};
            const float l = Luma(shots::PixelAt(img, p));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

TEST(IconScreenshot, ButtonsOnScreenShowTheirIcons) {
    const auto path = shots::ShotPath("icons-point0.png");
    std::filesystem::remove(path);
    const auto script = std::filesystem::path(GW_SHOT_SCRIPTS_DIR) / "point0.play";
    // Online, as the other pictures of the game are taken.
    const auto settings = shots::ShotPath("icons-settings.json");
    std::ofstream(settings) << R"({"platform": {"reachability": "ReachableViaLocalAreaNetwork"}})";
    ASSERT_EQ(shots::RunGame({"--settings", settings.string(), "--screenshot", path.string(),
                              "--at", "0", "--play", script.string()}),
              0);
    const auto img = desktop::ReadPng(path);
    ASSERT_TRUE(img);

    const desktop::IconTable icons = desktop::IconTable::Load(GW_SOURCE_DIR "/assets/icons.json");
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    const play::ParseResult parsed = play::ParseScript(text.str(), "point0.play");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
    play::RunOptions run;
    run.settingsFile = settings;
    std::stringstream failures;
    play::ScriptRunner runner(run, failures);
    std::vector<IconButton> buttons;
    runner.onFinished = [&](Game& game, bool) {
        for (Graphic* g : Canvas::GraphicsInDrawOrder(game.engine())) {
            auto* image = dynamic_cast<Image*>(g);
            if (!image || !image->hasSprite() || !g->gameObject().GetComponent<Button>()) continue;
            const desktop::IconSpec* icon = icons.Find(image->spriteName());
            if (!icon || icon->shape != desktop::IconSpec::Shape::Glyph) continue;
            buttons.push_back({g->gameObject().name(), g->rectTransform()->ScreenRect()});
        }
    };
    ASSERT_TRUE(runner.Play(parsed.script)) << failures.str();
    // The jump and pause buttons are on screen in the first room.
    ASSERT_GE(buttons.size(), 2u);
    for (const IconButton& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_GT(LumaSpread(*img, b.rect), 0.3f) << "the button is one flat colour";
    }
}

}  // namespace
}  // namespace gw
