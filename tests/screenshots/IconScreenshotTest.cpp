// The HUD's buttons show their icons: in the desktop window's picture of chapter one's first
// room, every button on screen whose sprite has an icon (assets/icons.json) shows a symbol on its
// plate, not one flat colour. The button rectangles come from the same game run headless to the
// same moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenshotCheck.h"
#include "desktop/IconTable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

namespace gw {
namespace {

struct IconButton {
    std::string name;
    Rect rect;
    std::vector<Rect> labels;  // where its texts' glyphs can fall
};

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The spread of brightness over a grid inside the rectangle, clear of its edges and of where
// its label's glyphs can fall; nothing when too little of the plate is left to judge.
std::optional<float> LumaSpread(const desktop::RgbaImage& img, const IconButton& b) {
    float lo = 1, hi = 0;
    int points = 0;
    const Rect& r = b.rect;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i) {
            const Vec2 p{r.x + r.width * (0.12f + 0.76f * static_cast<float>(i) / 14),
                         r.y + r.height * (0.12f + 0.76f * static_cast<float>(j) / 14)};
            if (std::any_of(b.labels.begin(), b.labels.end(),
                            [p](const Rect& ink) { return ink.Contains(p); }))
                continue;
            const float l = Luma(shots::PixelAt(img, p));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            ++points;
        }
    if (points < 30) return std::nullopt;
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
            IconButton b{g->gameObject().name(), g->rectTransform()->ScreenRect(), {}};
            // A text the symbol replaces is not drawn with the icon font.
            if (!icon->replacesLabel)
                for (const Transform* child : g->transform().children())
                    if (const Text* label = child->gameObject().GetComponent<Text>();
                        label && child->gameObject().activeInHierarchy())
                        b.labels.push_back(shots::InkBound(*label));
            buttons.push_back(std::move(b));
        }
    };
    ASSERT_TRUE(runner.Play(parsed.script)) << failures.str();
    // The jump and pause buttons at least are on screen in the first room; a button whose
    // label may cover all of it cannot be judged.
    int judged = 0;
    for (const IconButton& b : buttons) {
        SCOPED_TRACE(b.name);
        const std::optional<float> spread = LumaSpread(*img, b);
        if (!spread) continue;
        ++judged;
        EXPECT_GT(*spread, 0.3f) << "the button is one flat colour beside its label";
    }
    EXPECT_GE(judged, 2) << "too few icon buttons on screen to check";
}

}  // namespace
}  // namespace gw
