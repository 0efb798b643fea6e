#pragma once
// The cost of every frame of a headless run, for the performance report: one line per frame
// with the simulated time, the chapter being played, whether a scene was loaded in that frame,
// and the wall-clock microseconds of the game's own frame (the engine's tick; the playtest
// runner's work around it is not counted).
//
//     # frame	time_s	chapter	load	micros
//     1	0.0167	0	1	812.4
//
// The chapter is the one of the stored save point while the game scene is up (save points 0-2
// are chapter one, 3-5 chapter two, 6-10 chapter three) and 0 in the boot and menu scenes.

#include <cstdio>
#include <memory>
#include <string>

namespace gw {
class Game;
}

namespace gw::play {

class FrameCostLog {
  public:
    // Opens `path` for writing; `ok()` says whether that worked.
    explicit FrameCostLog(const std::string& path);
    bool ok() const { return out_ != nullptr && !failed_; }

    void Frame(Game& game, double now, double frameSeconds);

    static int ChapterOf(int savePoint);

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Close-on-exec, as every file the game opens: a launched process does not inherit it.
    std::unique_ptr<std::FILE, Closer> out_;
    bool failed_ = false;
    long frame_ = 0;
    int loads_ = 0;
};

}  // namespace gw::play
