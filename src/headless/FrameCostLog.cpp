/*
 * Writes one tab-separated row per frame and remembers the first failed write, which ok() then
 * reports for good. Frame compares the engine's scene load count with the one it kept from the
 * previous call.
 */
#include "headless/FrameCostLog.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/KeyStore.h"
#include "engine/core/Scene.h"
#include "scenes/Game.h"

namespace gw::play {

FrameCostLog::FrameCostLog(const std::string& path) : out_(std::fopen(path.c_str(), "we")) {
    if (out_) failed_ = std::fputs("# frame\ttime_s\tchapter\tload\tmicros\n", out_.get()) < 0;
}

// Anything up to 2, negatives included, gives 1, and there is no upper limit on 3.
int FrameCostLog::ChapterOf(int savePoint) {
    if (savePoint <= 2) return 1;
    if (savePoint <= 5) return 2;
    return 3;
}

void FrameCostLog::Frame(Game& game, double now, double frameSeconds) {
    Engine& engine = game.engine();
    const Scene* scene = engine.scenes().activeScene();
    // A scene built in this frame (also "Playing" reloading itself).
    const bool load = engine.scenes().loadCount() != loads_;
    loads_ = engine.scenes().loadCount();
    const bool playing = scene && scene->name() == "Playing";
    // A missing save point reads as 0, so a fresh game counts as chapter 1.
    const int chapter = playing ? ChapterOf(engine.prefs().GetInt("PointSave", 0)) : 0;
    if (!out_) return;
    const std::string line = fmt::format("{}\t{:.4f}\t{}\t{}\t{:.2f}\n", ++frame_, now, chapter,
                                         load ? 1 : 0, frameSeconds * 1e6);
    if (std::fwrite(line.data(), 1, line.size(), out_.get()) != line.size()) failed_ = true;
}

}  // namespace gw::play
