#include "headless/Transcript.h"

#include <array>
#include <ostream>

#include <fmt/format.h>

namespace gw::play {

namespace {
// The classes of the UI model that make an object something the player sees on the screen.
constexpr std::array<const char*, 8> kUiClasses = {"Text",   "Image",    "Button",    "Slider",
                                                   "Canvas", "Joystick", "DragField", "RawImage"};

bool IsUiObject(SelectorResolver& names, const GameObject& g) {
    for (const auto& c : g.components()) {
        const std::string& n = names.ClassName(*c);
        for (const char* ui : kUiClasses)
            if (n == ui) return true;
    }
    return false;
}
}  // namespace

std::string ObjectPath(const GameObject& obj) {
    std::string path = obj.name();
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

Transcript::Transcript(RunOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

void Transcript::Print(double now, const std::string& what) {
    out_ << fmt::format("[{:7.2f} s] {}\n", now, what);
}

void Transcript::Observe(GameDriver& driver, double now) {
    Engine& engine = driver.engine();
    const Scene* scene = engine.scenes().activeScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    if (sceneName != scene_) {
        scene_ = sceneName;
        Print(now, fmt::format("scene {}", sceneName.empty() ? "(none)" : sceneName));
    }

    SelectorResolver names;
    std::map<const GameObject*, Seen> current;
    engine.ForEachScene([&](Scene& s) {
        s.ForEachObject([&](GameObject& g) {
            if (!IsUiObject(names, g)) return;
            Seen now_;
            now_.obj = &g;
            now_.active = g.activeInHierarchy();
            if (now_.active) {
                const Reading<std::string> t = driver.Text(g);
                if (t.value) {
                    now_.text = *t.value;
                    now_.hasText = true;
                }
            }
            current.emplace(&g, std::move(now_));
        });
    });
    for (auto& [ptr, cur] : current) {
        const auto it = seen_.find(ptr);
        const bool known = it != seen_.end() && it->second.obj.get() == ptr;
        const bool wasActive = known && it->second.active;
        if (cur.active && !wasActive) Print(now, fmt::format("shown {}", ObjectPath(*ptr)));
        if (!cur.active && wasActive) Print(now, fmt::format("hidden {}", ObjectPath(*ptr)));
        if (cur.active && cur.hasText && !cur.text.empty() &&
            (!wasActive || !it->second.hasText || it->second.text != cur.text))
            Print(now, fmt::format("text {} \"{}\"", ObjectPath(*ptr), cur.text));
        if (!cur.active && known) {
            // Keep the text it showed, so showing it again with the same text prints it again.
            cur.hasText = false;
        }
    }
    seen_ = std::move(current);

    const Reading<std::vector<std::string>> events = driver.EventsSince(events_);
    if (events.value) {
        for (const std::string& e : *events.value) Print(now, fmt::format("event {}", e));
        events_ += static_cast<long>(events.value->size());
    }
}

bool Transcript::Run(double seconds) {
    try {
        GameOptions go;
        go.dataDir = options_.dataDir;
        go.seed = options_.seed;
        go.settingsFile = options_.settingsFile;
        Game game(go);
        SelectorResolver resolver;
        GameDriver driver(game, resolver);
        game.Start();
        Observe(driver, 0);
        const long frames = static_cast<long>(std::llround(seconds / options_.dt));
        for (long i = 1; i <= frames; ++i) {
            game.Tick(static_cast<float>(options_.dt));
            Observe(driver, static_cast<double>(i) * options_.dt);
        }
        Print(static_cast<double>(frames) * options_.dt, "end of the transcript");
        return true;
    } catch (const std::exception& e) {
        out_ << fmt::format("the game threw: {}\n", e.what());
        return false;
    }
}

}  // namespace gw::play
