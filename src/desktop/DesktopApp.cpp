/*
 * Runs the game in an SDL window with an OpenGL 3.3 context: SDL events become calls on an input
 * feed, the feed advances the game by a frame, and the engine's state is then gathered, drawn as a
 * world and overlaid with the HUD. Open has to succeed before Run or RunScreenshot, which both
 * give up with 1 when there is no window. Run paces frames by the real clock and may record the
 * session, while RunScreenshot steps fixed frames up to a game time and writes one off-screen
 * picture. Both work on the state in Impl, and DrawFrame serves the window, the screenshot and the
 * bug report's picture alike.
 */
#include "desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

#include "desktop/AdOverlay.h"
#include "desktop/AudioBridge.h"
#include "desktop/AudioMixer.h"
#include "desktop/Canvas2D.h"
#include "desktop/ClipSynth.h"
#include "desktop/DevConsole.h"
#include "desktop/Framebuffer.h"
#include "desktop/Gamepad.h"
#include "desktop/GlyphAtlas.h"
#include "desktop/HudRenderer.h"
#include "desktop/InputFeed.h"
#include "desktop/KeyMapping.h"
#include "desktop/ModelLibrary.h"
#include "desktop/PngFile.h"
#include "desktop/SceneGather.h"
#include "desktop/SceneRenderer.h"
#include "desktop/Shortcuts.h"
#include "desktop/TouchTracker.h"
#include "engine/core/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyStore.h"
#include "engine/input/Input.h"
#include "engine/platform/FileLogSink.h"
#include "engine/services/Services.h"
#include "headless/ReplaySession.h"
#include "scenes/Game.h"

namespace gw::desktop {
namespace {

// SDL windows have to go back through SDL_DestroyWindow, so the unique_ptr that owns one needs
// this in place of delete.
struct WindowDeleter {
    void operator()(SDL_Window* w) const {
        if (w) SDL_DestroyWindow(w);
    }
};
// SDL_GLContext is a plain void pointer in SDL2, so the context is held as a unique_ptr to void
// and cast back here.
struct ContextDeleter {
    void operator()(void* c) const {
        if (c) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c));
    }
};

// One frame at 60 Hz: the screenshot mode's fixed frame time.
constexpr float kScreenshotFrame = 1.0f / 60.0f;
// Longer real-time gaps (a breakpoint, a dragged window) count as one slow frame.
constexpr float kMaxFrame = 0.25f;

}  // namespace

// The state behind DesktopApp. The game is held by reference and has to outlive it; the window,
// context and drawing objects are owned here and made in Open, not in the constructor.
struct DesktopApp::Impl {
    // A feed that is passed in is used as it stands, and desktop.json is then not read. With none,
    // one is built whose callbacks capture this, so the Impl must stay at one address while the
    // feed lives.
    Impl(Game& g, DesktopOptions o, std::unique_ptr<InputFeed> given)
        : game(g), options(std::move(o)), feed(std::move(given)) {
        if (!feed) {
            InputFeed::Options f;
            f.shortcuts = Shortcuts::Load((options.assetsDir / "desktop.json").string());
            f.screenshot = options.screenshot.has_value();
            f.toggleTriggers = [this] { ToggleTriggers(); };
            f.bugReport = [this] { return WriteBugReport(); };
            feed = std::make_unique<InputFeed>(g, std::move(f));
        }
        gather.showTriggers = options.showTriggers;
    }
    ~Impl() {
        // GL objects go before their context, the context before the window.
        mixer.reset();  // its device closes before SDL does
        // Members left to themselves are destroyed only after this body, which would be after
        // SDL_Quit; the explicit resets bring that forward while SDL and the context are still up.
        gamepad.reset();
        canvas.reset();
        renderer.reset();
        shotTarget.reset();
        context.reset();
        window.reset();
        if (sdlStarted) SDL_Quit();
    }

    Game& game;
    DesktopOptions options;
    // Set right after SDL_Init succeeds, so the destructor shuts SDL down even when a later step
    // of Open fails, and leaves it alone when SDL never started.
    bool sdlStarted = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
    std::unique_ptr<SceneRenderer> renderer;
    // Null when the text font is not found. The canvas is built on the bare pointer and does not
    // own the atlas.
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<Canvas2D> canvas;
    HudIcons icons;
    std::unique_ptr<Framebuffer> shotTarget;
    std::unique_ptr<InputFeed> feed;
    // Owned here; the feed and options.answers are only handed the bare pointer. It stays null
    // when StartRecording returns early.
    std::unique_ptr<play::SessionRecorder> recorder;
    // The device's network answer as last given to the game, and the real time since.
    int reachability = -1;
    float sinceReachability = 0;
    std::unique_ptr<Gamepad> gamepad = std::make_unique<Gamepad>();
    std::unique_ptr<AudioMixer> mixer = std::make_unique<AudioMixer>();
    SoundBank sounds;
    // Initialised from *mixer, so the mixer must be declared above it: members are built in the
    // order of declaration.
    AudioBridge audio{*mixer, sounds};
    // The models the world's things are drawn with; the gather options point at it.
    ModelLibrary models;
    GatherOptions gather;
    // Cleared by SDL_QUIT. Run tests it again straight after the events, so no further frame is
    // played once the window is closed.
    bool running = true;
    bool showStats = false;
    float frameMs = 0;

    Engine& engine() { return game.engine(); }
    // GatherFrame gets this flag with the options, and DrawOverlays reads it too: the stats strip
    // appears while it is set, even with showStats off.
    void ToggleTriggers() { gather.showTriggers = !gather.showTriggers; }
    bool StartGame();

    bool Open();
    // The HUD's icon table and its font, added to the text's atlas.
    void LoadIcons(const std::vector<std::filesystem::path>& fontDirs);
    void DrawableSize(int& w, int& h) const;
    Vec2 ToScreen(int windowX, int windowY) const;
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& k, bool down);
    void WindowEvent(const SDL_WindowEvent& w);
    void BeginFrameInput();
    void StartRecording();
    void SampleReachability(float realDt);
    // Writes a bug report folder into the data directory; returns its path (empty on failure).
    std::string WriteBugReport();
    DevConsole& console() { return feed->console(); }
    void DrawFrame(GLuint target, int width, int height);
    void DrawOverlays(int width, int height);
    // May be null, which QuitRequested, StartRecording and WriteBugReport test for before use.
    Services* services() { return engine().GetModule<Services>(); }
    bool QuitRequested() {
        Services* s = services();
        return s && s->platform().quitRequested();
    }
    Vec2 screenSize() const {
        int w = 1, h = 1;
        DrawableSize(w, h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    void BenchFrames(GLuint target, int width, int height);
};

namespace {

// All in milliseconds, and all zero when there was nothing to measure.
struct FrameTimes {
    double median = 0, mean = 0, p95 = 0, min = 0, max = 0;
};

// Takes its own copy because it sorts, which turns the median, the percentile and both extremes
// into simple lookups by index.
FrameTimes Summarise(std::vector<double> ms) {
    FrameTimes t;
    if (ms.empty()) return t;
    std::sort(ms.begin(), ms.end());
    for (const double v : ms) t.mean += v;
    t.mean /= static_cast<double>(ms.size());
    // The upper of the two middle values when the count is even: of 60 samples this is index 30,
    // the 31st smallest.
    t.median = ms[ms.size() / 2];
    // Picked by rank without interpolation: 60 samples give 60 * 95 / 100 = 57, the 58th smallest,
    // and 10 samples give index 9, which is the maximum.
    t.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    t.min = ms.front();
    t.max = ms.back();
    return t;
}

// The fixed widths keep the columns of the three printed rows under each other.
std::string Line(const char* what, const FrameTimes& t) {
    return fmt::format(
        "{:<6} median {:7.2f} ms  mean {:7.2f}  p95 {:7.2f}  min {:7.2f}  max {:7.2f}", what,
        t.median, t.mean, t.p95, t.min, t.max);
}

}  // namespace

// The frame of the moment drawn again and again, the game standing still: the world (gathered
// from the engine and drawn) and the HUD on top, each waited for with glFinish so a software
// renderer's work is counted where it happens.
void DesktopApp::Impl::BenchFrames(GLuint target, int width, int height) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> world, hud, total;
    const int n = options.benchFrames;
    world.reserve(static_cast<size_t>(n));
    hud.reserve(static_cast<size_t>(n));
    total.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Clock::time_point t0 = Clock::now();
        // Gathered anew in each round, so the cost of walking the engine is part of the world's
        // time.
        const FrameSnapshot frame = GatherFrame(engine(), gather);
        renderer->Render(frame, target, width, height,
                         static_cast<float>(engine().time().unscaledTime));
        glFinish();
        const Clock::time_point t1 = Clock::now();
        // DrawOverlays is given only a size, not a target, so the framebuffer and viewport have to
        // be set for it here, as DrawFrame does.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        DrawOverlays(width, height);
        glFinish();
        const Clock::time_point t2 = Clock::now();
        world.push_back(ms(t0, t1));
        hud.push_back(ms(t1, t2));
        // Each total is that round's world plus hud time, but the three medians need not add up,
        // since each comes from its own sorted list.
        total.push_back(ms(t0, t2));
    }
    // Gathered once more outside the timing, only for the counts below; the game has not moved, so
    // they match the frames just drawn.
    const FrameSnapshot frame = GatherFrame(engine(), gather);
    const SceneRenderer::Stats& drawn = renderer->lastFrame();
    std::printf(
        "renderer: %d frames at %d x %d on %s, %zu shapes (%zu drawn, %zu outside the view), "
        "%zu shadows, %zu point lights, %d draw calls in the world pass\n%s\n%s\n%s\n",
        n, width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        frame.shapes.size(), drawn.shapesDrawn, drawn.shapesCulled, drawn.shadows,
        frame.lights.points.size(), drawn.drawCalls, Line("world", Summarise(world)).c_str(),
        Line("hud", Summarise(hud)).c_str(), Line("frame", Summarise(total)).c_str());
    // Standard output is block buffered when it goes to a pipe or file; flushing makes the figures
    // appear at once.
    std::fflush(stdout);
}

// Does nothing when the caller has already started the game; otherwise runs the normal start or
// jumps straight to the named scene. It is false only for a scene name the engine does not have,
// checked before LoadNow, and Run and RunScreenshot then return 1.
bool DesktopApp::Impl::StartGame() {
    if (options.gameStarted) return true;
    if (!options.startScene) {
        game.Start();
        return true;
    }
    if (!engine().scenes().Has(*options.startScene)) {
        Log::Error("No scene named {}", *options.startScene);
        return false;
    }
    engine().scenes().LoadNow(*options.startScene);
    return true;
}

// Sets up the session's recorder, unless this is a screenshot run or the services or answers are
// absent. The explicit record path wins over the setting that keeps every session; with neither,
// or with no data directory for the latter, the file stays empty and the recording lives in
// memory.
void DesktopApp::Impl::StartRecording() {
    Services* s = services();
    if (options.screenshot || !s || !options.answers) return;
    const Settings& settings = s->settings();
    std::filesystem::path file;
    if (options.record)
        file = *options.record;
    else if (settings.replays.everySession && game.options().dataDir)
        file = play::NewSessionFile(*game.options().dataDir / "replays", settings.replays.keep);
    // The device's network answer, unless the settings fix it, is read here and then once a
    // second, and given to the game (and the recording) whenever it changes.
    if (!settings.platform.reachability) {
        reachability = static_cast<int>(Platform::ProbeReachability());
        s->platform().SetReachability(static_cast<NetworkReachability>(reachability));
    }
    // Captured after the network answer has been set on the platform, so the start and the game
    // agree on it; reachability is still -1 here when the settings fix the answer.
    const play::ReplayStart start = play::CaptureStart(
        game, options.startScene.value_or(std::string{}), options.clockStart, reachability);
    recorder = std::make_unique<play::SessionRecorder>(game, start, file);
    options.answers->RecordInto(recorder.get());
    feed->SetRecorder(recorder.get());
    if (file.empty())
        Log::Info("Recording this session in memory (for a bug report, F12)");
    else
        Log::Info("Recording this session to {}", file.string());
}

void DesktopApp::Impl::SampleReachability(float realDt) {
    // Still -1 when StartRecording returned early or the settings fix the answer: the device is
    // then not probed.
    if (reachability < 0) return;
    sinceReachability += realDt;
    if (sinceReachability < 1.0f) return;
    // Starts over from zero instead of keeping the excess, so probes are at least a second apart:
    // with 16 ms frames the 63rd brings the sum to 1.008 s.
    sinceReachability = 0;
    const int now = static_cast<int>(Platform::ProbeReachability());
    if (now == reachability) return;
    reachability = now;
    // Goes through the feed, which holds the recorder by now; the first answer could go straight
    // to the platform because CaptureStart takes it into the start.
    feed->SetReachability(static_cast<NetworkReachability>(now));
}

namespace {

// Eight digits, a dash and six digits in UTC, so folder names sort by time as plain text. It
// counts whole seconds, so two calls within one second give the same stamp.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

// ReplaceFile answers with a description of the problem, empty on success. WriteBugReport ignores
// the result, so one file that fails is logged and the rest are still written.
bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    const std::string problem = ReplaceFile(file, bytes);
    if (!problem.empty()) Log::Error("Bug report: {} not written: {}", file.string(), problem);
    return problem.empty();
}

}  // namespace

// Each part is written on its own and left out when its source is absent, such as the recording or
// the picture before Open. Only a folder that cannot be made ends the report early.
std::string DesktopApp::Impl::WriteBugReport() {
    namespace fs = std::filesystem;
    // Passed to the filesystem calls so that they report errors through it instead of throwing.
    std::error_code ec;
    const fs::path base = game.options().dataDir
                              ? *game.options().dataDir / "bug-reports"
                              : fs::temp_directory_path(ec) / "gloamwick-bug-reports";
    fs::path folder = base / UtcStamp();
    // A second report within the same second gets the suffix -2, the next -3. If exists itself
    // fails it answers false, which ends the loop and leaves the error for create_directories to
    // meet.
    for (int n = 2; fs::exists(folder, ec); ++n)
        folder = base / fmt::format("{}-{}", UtcStamp(), n);
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("Bug report: {} cannot be made: {}", folder.string(), ec.message());
        return {};
    }
    // The recording so far, complete with the state it has reached.
    if (recorder) {
        const std::vector<std::uint8_t> rec = recorder->Snapshot();
        WriteBytes(folder / "recording.gwreplay",
                   {reinterpret_cast<const char*>(rec.data()), rec.size()});
    }
    // The picture the player sees now, at the window's size.
    if (window && renderer && canvas) {
        int w = 1, h = 1;
        DrawableSize(w, h);
        // The frame is drawn afresh into a target of its own, because the back buffer's content is
        // undefined after a swap and cannot be read as the picture.
        Framebuffer target;
        if (target.Ensure(w, h)) {
            DrawFrame(target.id(), w, h);
            glFinish();
            RgbaImage image{w, h, target.ReadPixels()};
            // The pixels are four bytes each, so alpha sits at 3, 7, 11 and so on; 255 makes every
            // pixel opaque.
            for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
            WritePng(folder / "screenshot.png", image);
        }
        // The temporary target is destroyed at the end of this block; framebuffer 0 is the
        // window's own.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (game.options().dataDir) {
        // Read back from the file the log sink writes, so there is a log to copy only with a data
        // directory.
        const FileText log = ReadWholeFile(*game.options().dataDir / FileLogSink::kFileName);
        if (log.ok()) WriteBytes(folder / FileLogSink::kFileName, log.text);
    }
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    // Another kind of key store makes the cast null, and store.json is then written as an empty
    // object.
    if (const auto* keys = dynamic_cast<const MemoryKeyStore*>(&engine().prefs())) {
        for (const auto& entry : keys->All()) {
            const auto& key = entry.first;
            // Each value is a variant; visiting it stores the alternative it holds under its own
            // JSON type.
            std::visit([&store, &key](const auto& v) { store[key] = v; }, entry.second);
        }
    }
    WriteBytes(folder / "store.json", store.dump(2) + "\n");
    if (Services* s = services())
        WriteBytes(folder / "settings.json", s->settings().ToJson().dump(2) + "\n");
    std::string path = folder.string();
    Log::Info("Bug report written to {}", path);
    std::printf("Bug report written to %s\n", path.c_str());
    std::fflush(stdout);
    return path;
}

// Each step needs the one before: SDL, then the GL attributes, the window, the context and the
// objects that use it. A failure returns false at once and leaves what was already made to the
// destructor. Gamepads, fonts and icons are optional and cost only a warning.
bool DesktopApp::Impl::Open() {
    // Touches arrive as touches; the window must not turn them into mouse clicks as well, nor
    // the mouse into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("No display for the window: {}", SDL_GetError());
        return false;
    }
    sdlStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        gamepad->OpenAll();
    else
        Log::Warning("No gamepads: {}", SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const bool shot = options.screenshot.has_value();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // A screenshot still needs a window to hold the GL context, but it is never shown.
    flags |= shot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !shot) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window is at least 320 x 180 whatever was asked for; RunScreenshot sizes its picture
    // from the options instead.
    window.reset(SDL_CreateWindow("Gloamwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 320), std::max(options.height, 180),
                                  flags));
    if (!window) {
        Log::Error("The window could not be created: {}", SDL_GetError());
        return false;
    }
    context.reset(SDL_GL_CreateContext(window.get()));
    if (!context) {
        Log::Error("OpenGL 3.3 is not available: {}", SDL_GetError());
        return false;
    }
    // The version comes as major times ten plus minor, so 3.3 is 33 and 4.6 is 46, which is why
    // the message splits it by 10. The query needs a current context, which SDL_GL_CreateContext
    // has just provided.
    if (epoxy_gl_version() < 33) {
        Log::Error("OpenGL 3.3 is needed; this driver offers {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return false;
    }
    // Without vsync the swap does not wait for the display; screenshot mode has no frames to pace.
    SDL_GL_SetSwapInterval(options.vsync && !shot ? 1 : 0);
    Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    renderer = std::make_unique<SceneRenderer>();
    if (!renderer->valid()) return false;
    const std::vector<std::filesystem::path> fontDirs{options.assetsDir / "fonts"};
    if (auto font = FindFontFile("DejaVuSans.ttf", fontDirs)) atlas = GlyphAtlas::Open(*font);
    if (!atlas) Log::Warning("DejaVuSans.ttf not found (package fonts-dejavu-core): no text");
    canvas = std::make_unique<Canvas2D>(atlas.get());
    LoadIcons(fontDirs);
    models = ModelLibrary::Load(options.assetsDir / "models");
    // A pointer into this same object, good for as long as the Impl lives; it is set after the
    // load so the gather sees the filled library.
    gather.models = &models;
    // Screenshot mode loads no sounds and opens no audio device, though the mixer object itself
    // exists.
    if (!shot) {
        sounds = SoundBank::Load((options.assetsDir / "sounds.json").string());
        mixer->Open();
    }
    return true;
}

// Has to follow the opening of the atlas, since the icon font becomes a further face in it. A
// table that names no font returns without a word; a named font that cannot be added is warned
// about and icons.face keeps its initial value.
void DesktopApp::Impl::LoadIcons(const std::vector<std::filesystem::path>& fontDirs) {
    icons.table = IconTable::Load(options.assetsDir / "icons.json");
    if (icons.table.font().empty()) return;
    std::optional<int> face;
    if (atlas) {
        if (auto font = FindFontFile(icons.table.font(), fontDirs)) face = atlas->AddFace(*font);
    }
    if (face) {
        icons.face = *face;
        return;
    }
    Log::Warning(
        "Icon font {} not found (package fonts-material-design-icons-iconfont): the HUD's "
        "buttons show plain tiles",
        icons.table.font());
}

// In pixels, which on a high-density display are more than the window's own units. Never below 1,
// so callers can divide by it or size a target with it.
void DesktopApp::Impl::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

// Scales window units to drawable pixels and turns the y axis over. In an 800 x 600 window with a
// 1600 x 1200 drawable, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vec2 DesktopApp::Impl::ToScreen(int windowX, int windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    DrawableSize(dw, dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    // The window counts from the top; the engine from the bottom.
    return {static_cast<float>(windowX) * sx,
            static_cast<float>(dh) - static_cast<float>(windowY) * sy};
}

void DesktopApp::Impl::WindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising may come without a focus change (another window had it); the engine
            // hears one pause either way.
            feed->Focus(false);
            // What was recorded so far is on disk before the player may end the game unseen.
            if (recorder) recorder->Flush();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            feed->Focus(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Restored but not focused is still in the background; the focus gain follows.
            if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_INPUT_FOCUS) feed->Focus(true);
            break;
        default:
            break;
    }
}

// Keys pass three stages: the window's own keys on a fresh press, which work with the console open
// too; then the console, which swallows everything else while it is open; and last the game, for
// keys that MapScancode knows.
void DesktopApp::Impl::HandleKey(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode sc = k.keysym.scancode;
    if (down && !k.repeat) {
        if (sc == SDL_SCANCODE_GRAVE) {
            feed->Console(play::ConsoleAction::Toggle);
            // Asked after the toggle, so text input follows the state the console has now; SDL
            // sends the typed characters only while it is on.
            if (console().open())
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
            return;
        }
        if (sc == SDL_SCANCODE_F12) {
            WriteBugReport();
            return;
        }
        if (sc == SDL_SCANCODE_F11) {
            const bool full =
                (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        if (sc == SDL_SCANCODE_F3) {
            ToggleTriggers();
            return;
        }
        if (sc == SDL_SCANCODE_F2) {
            showStats = !showStats;
            return;
        }
    }
    // Repeats are let through here, so a held Backspace goes on deleting; printable characters
    // arrive separately as SDL_TEXTINPUT.
    if (console().open()) {
        if (!down) return;
        if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)
            feed->Console(play::ConsoleAction::Submit);
        else if (sc == SDL_SCANCODE_BACKSPACE)
            feed->Console(play::ConsoleAction::Backspace);
        else if (sc == SDL_SCANCODE_ESCAPE) {
            feed->Console(play::ConsoleAction::Close);
            SDL_StopTextInput();
        }
        return;
    }
    // The game is told of a key's press and its release, not of the repeats in between.
    if (k.repeat) return;
    const KeyCode key = MapScancode(sc);
    if (key != KeyCode::None) feed->Key(key, down);
}

void DesktopApp::Impl::HandleEvent(const SDL_Event& e) {
    Input& input = engine().input();
    switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            WindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(e.key, false);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad->Forget(e.cdevice.which)) feed->GamepadGone(Gamepad::MappedKeys());
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Handle sees the event even while the console is open, so a pad plugged in then is
            // not missed; only the resulting key is withheld.
            if (const auto press = gamepad->Handle(e, input)) {
                if (!console().open()) feed->Key(press->key, press->down);
            }
            break;
        case SDL_TEXTINPUT:
            // The backquote that opened the console is not part of the command.
            if (console().open() && std::string_view(e.text.text) != "`")
                feed->ConsoleText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches carry this id. Dropping them backs up
            // the hint set in Open, so a finger is not counted twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                feed->MouseMove(ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Left, right and middle are 0, 1 and 2; any other button, such as a side button, goes
            // to the feed as -1.
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            // The overlay's close button is placed on the screen as it is now.
            feed->SetScreen(screenSize());
            feed->MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int dw = 1, dh = 1;
            DrawableSize(dw, dh);
            // Finger positions come as fractions of the window, with y counted from the top. On a
            // drawable 1200 high, y = 0.25 becomes 0.75 * 1200 = 900 from the bottom.
            const Vec2 p{e.tfinger.x * static_cast<float>(dw),
                         (1.0f - e.tfinger.y) * static_cast<float>(dh)};
            const play::TouchChange change = e.type == SDL_FINGERDOWN     ? play::TouchChange::Down
                                             : e.type == SDL_FINGERMOTION ? play::TouchChange::Move
                                                                          : play::TouchChange::Up;
            feed->Touch(change, e.tfinger.fingerId, p);
            break;
        }
        default:
            break;
    }
}

// Called before each Frame or Step, so the feed has the present drawable size and sticks when the
// game advances. When there is no stick reading, SetSticks is not called at all.
void DesktopApp::Impl::BeginFrameInput() {
    feed->SetScreen(screenSize());
    // An ad or the console takes the sticks as it takes the keys.
    if (feed->ads().active() || console().open())
        feed->SetSticks({0, 0}, {0, 0});
    else if (const auto sticks = gamepad->ReadSticks())
        feed->SetSticks(sticks->move, sticks->look);
}

// Draws the world and then the overlays into the same target, which stays bound afterwards. The
// renderer gets unscaled time, which runs on while the game's own time is paused.
void DesktopApp::Impl::DrawFrame(GLuint target, int width, int height) {
    const FrameSnapshot frame = GatherFrame(engine(), gather);
    renderer->Render(frame, target, width, height,
                     static_cast<float>(engine().time().unscaledTime));
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    DrawOverlays(width, height);
}

// Draws into whatever framebuffer is bound. What comes later covers what came before: the HUD,
// then an ad, then the stats strip, and the console on top of them all.
void DesktopApp::Impl::DrawOverlays(int width, int height) {
    canvas->Begin(width, height);
    HudRenderer::Draw(engine(), *canvas, &icons);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    feed->ads().Draw(*canvas, services(), {w, h});
    if (showStats || gather.showTriggers) {
        TextStyle s;
        s.size = 16;
        s.hAlign = HAlign::Left;
        s.vAlign = VAlign::Top;
        s.wrap = false;
        const std::string stats =
            fmt::format("{:.1f} ms  t={:.2f}  scale={:.2f}{}", frameMs, engine().time().time,
                        engine().time().timeScale, gather.showTriggers ? "  [triggers]" : "");
        canvas->Rect({0, h - 24, w, 24}, {0, 0, 0, 0.5f});
        canvas->Text({8, h - 24, w - 16, 24}, stats, s);
    }
    if (const DevConsole& console = feed->console(); console.open()) {
        const float lineH = 20;
        // Room for the stored lines, one more for the input line, and 12 for margins: with ten
        // lines it would be 11 * 20 + 12 = 232.
        const float boxH = lineH * static_cast<float>(DevConsole::kMaxLines + 1) + 12;
        canvas->Rect({0, h - boxH, w, boxH}, {0.02f, 0.02f, 0.05f, 0.85f});
        TextStyle s;
        s.size = 16;
        s.hAlign = HAlign::Left;
        s.vAlign = VAlign::Middle;
        s.wrap = false;
        // Output starts 6 inside one edge of the box and moves on by 20 a line; the input line
        // sits 4 inside the opposite edge.
        float y = h - 6 - lineH;
        for (const std::string& line : console.lines()) {
            s.color = {0.8f, 0.85f, 0.9f, 1};
            canvas->Text({10, y, w - 20, lineH}, line, s);
            y -= lineH;
        }
        s.color = {1, 0.9f, 0.4f, 1};
        canvas->Text({10, h - boxH + 4, w - 20, lineH}, "` " + console.inputLine() + "_", s);
    }
    canvas->End();
}

// The null feed makes Impl build its own from the options.
DesktopApp::DesktopApp(Game& game, DesktopOptions options)
    : impl_(std::make_unique<Impl>(game, std::move(options), nullptr)) {}

DesktopApp::DesktopApp(Game& game, DesktopOptions options, std::unique_ptr<InputFeed> feed)
    : impl_(std::make_unique<Impl>(game, std::move(options), std::move(feed))) {}

// Defined here and not in the header because the unique_ptr can only destroy an Impl whose full
// type is known.
DesktopApp::~DesktopApp() = default;

bool DesktopApp::Open() {
    return impl_->Open();
}

// The interactive loop. Returns 1 when there is no window or the start scene is unknown, and 0
// after a normal end.
int DesktopApp::Run() {
    Impl& s = *impl_;
    if (!s.window) return 1;
    // Comes before StartGame, so the captured start lies ahead of the first scene and the recorder
    // is in place when it loads.
    s.StartRecording();
    if (!s.StartGame()) return 1;
    // Read only after the game has started, so loading time does not count towards the first
    // frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (s.running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) s.HandleEvent(e);
        if (!s.running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // Whole microseconds, as the recording keeps them, so a replay runs the same frames.
        const std::uint32_t micros = play::FrameMicros(
            std::min(static_cast<float>(static_cast<double>(now - last) / freq), kMaxFrame));
        // Taken back from the rounded value, so the timers in this loop agree with the frame the
        // feed runs. A gap of 0.4 s is cut to 0.25 s, which is 250000 microseconds.
        const float dt = play::FrameSeconds(micros);
        last = now;
        s.SampleReachability(dt);
        s.BeginFrameInput();
        s.feed->Frame(micros);
        // The menu's Quit button asks the platform to end the game after its frame.
        if (s.QuitRequested()) break;
        // Follows the frame, so the audio is matched to the state the engine has just reached.
        s.audio.Sync(s.engine());
        int w = 1, h = 1;
        s.DrawableSize(w, h);
        s.DrawFrame(0, w, h);
        SDL_GL_SwapWindow(s.window.get());
        // A running average in milliseconds: nine tenths of the old value plus a tenth of 1000 *
        // dt. Steady 16 ms frames take it from 0 to 1.6, then 3.04, and on towards 16.
        s.frameMs = s.frameMs * 0.9f + 100.0f * dt;
    }
    // Every way out of the loop ends up here, so the recording is finished and the game flushed
    // whether the window was closed or the menu's Quit was used.
    s.audio.StopAll();
    if (s.recorder) s.recorder->Finish();
    s.game.Flush();
    return 0;
}

// Steps the game to the wanted time without showing anything, then writes one picture. Returns 1
// when the window, the path or the start scene is lacking, when a quit arrives while stepping, or
// when the target or the file fails. It does not call StartRecording.
int DesktopApp::RunScreenshot() {
    Impl& s = *impl_;
    if (!s.window || !s.options.screenshot || !s.StartGame()) return 1;
    Engine& engine = s.engine();
    // A paused game never reaches the time: stop waiting a minute of frames later.
    const double realLimit = s.options.screenshotAt + 60.0;
    // The small slack absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1.0,
    // and without it a further frame would be played.
    while (engine.time().time + 1e-6 < s.options.screenshotAt) {
        if (engine.time().unscaledTime > realLimit) {
            Log::Warning("Game time stopped at {:.2f} s; taking the screenshot anyway",
                         engine.time().time);
            break;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Only a quit is heeded; other events are taken off the queue and dropped, so keys or
            // clicks cannot change the picture.
            if (e.type == SDL_QUIT) return 1;
        }
        s.BeginFrameInput();
        // A fixed step instead of the real clock, so the number of frames does not depend on the
        // machine's speed.
        s.feed->Step(kScreenshotFrame);
    }
    // The size asked for, not the window's: with 200 x 100 the hidden window is 320 x 180, but the
    // picture is 200 x 100.
    const int w = std::max(s.options.width, 1), h = std::max(s.options.height, 1);
    s.shotTarget = std::make_unique<Framebuffer>();
    if (!s.shotTarget->Ensure(w, h)) return 1;
    // While stepping, the feed was given the window's drawable size; the engine has to know the
    // picture's size before the HUD is drawn for it.
    engine.input().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    // The frame goes to an off-screen target, which no window manager can cover. The first
    // draw fills the glyph atlas; the second is the picture.
    s.DrawFrame(s.shotTarget->id(), w, h);
    s.DrawFrame(s.shotTarget->id(), w, h);
    glFinish();
    // Nothing steps the game any more, so the benchmark redraws the same moment into the same
    // target, and the pixels read next still show it.
    if (s.options.benchFrames > 0) s.BenchFrames(s.shotTarget->id(), w, h);
    RgbaImage image{w, h, s.shotTarget->ReadPixels()};
    // The image shows no transparency, whatever the blending left in the alpha channel.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    if (!WritePng(*s.options.screenshot, image)) return 1;
    Log::Info("Screenshot at {:.2f} s written to {}", engine.time().time,
              s.options.screenshot->string());
    return 0;
}

}  // namespace gw::desktop
