/*
 * Turns a running game into lines of text by comparing each frame with the one before. Run boots
 * the game and calls Observe once before the first tick and once after each tick. Observe collects
 * the state of the UI objects, prints what differs from seen_, then keeps the new state for the
 * next comparison. The scene name, seen_ and the event count persist between calls, so one
 * Transcript follows one game, frame by frame.
 */
#include "headless/Transcript.h"

#include <ostream>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/DragField.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace gw::play {

namespace {
// Something the player sees or touches on the screen.
bool IsUiObject(const GameObject& g) {
    return g.GetComponent<Graphic>() || g.GetComponent<Button>() || g.GetComponent<Slider>() ||
           g.GetComponent<Toggle>() || g.GetComponent<FloatingJoystick>() ||
           g.GetComponent<DragField>();
}

// The nearest ancestor that is itself a UI object.
const GameObject* UiParent(const GameObject& g) {
    // The walk starts at the parent, so an object is never its own answer. Null means no UI object
    // lies above it, and null is in neither of Observe's sets.
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (IsUiObject(t->gameObject())) return &t->gameObject();
    return nullptr;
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

std::string StampedLine(double now, std::string_view what) {
    return fmt::format("[{:7.2f} s] {}\n", now, what);
}

void Transcript::Print(double now, const std::string& what) {
    out_ << StampedLine(now, what);
}

void Transcript::Observe(GameDriver& driver, double now) {
    Engine& engine = driver.engine();
    const Scene* scene = engine.scenes().activeScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    if (sceneName != scene_) {
        scene_ = sceneName;
        Print(now, fmt::format("scene {}", sceneName.empty() ? "(none)" : sceneName));
    }

    std::map<const GameObject*, Seen> current;
    // Hierarchy order, so the lines of one frame read top to bottom like the scene.
    std::vector<const GameObject*> order;
    engine.ForEachScene([&](Scene& sc) {
        sc.ForEachObject([&](GameObject& g) {
            if (!IsUiObject(g)) return;
            Seen cur;
            cur.obj = &g;
            cur.active = g.activeInHierarchy();
            // Text is read only while the object is active. A hidden object is stored without
            // text, so a non-empty text is printed again when it reappears, even if unchanged.
            if (cur.active) {
                const Reading<std::string> t = driver.Text(g);
                if (t.value && g.GetComponent<Text>()) {
                    cur.text = *t.value;
                    cur.hasText = true;
                }
            }
            current.emplace(&g, std::move(cur));
            order.push_back(&g);
        });
    });
    // A panel that opens shows its whole subtree: print the panel, not each of its parts.
    std::set<const GameObject*> shown, hidden;
    // Both sets must be complete before the printing loop, which looks up each object's parent in
    // them.
    for (const auto& [ptr, cur] : current) {
        const auto it = seen_.find(ptr);
        // A new object can reuse an old address. The entry counts only while its stored Ref still
        // yields that address; otherwise the object is treated as new.
        const bool known = it != seen_.end() && it->second.obj.get() == ptr;
        const bool wasActive = known && it->second.active;
        if (cur.active && !wasActive) shown.insert(ptr);
        if (!cur.active && wasActive) hidden.insert(ptr);
    }
    for (const GameObject* ptr : order) {
        const Seen& cur = current.at(ptr);
        // If a panel, a button in it and the button's label appear together, only the panel is
        // printed: the button finds the panel in shown, and the label finds the button.
        const GameObject* parent = UiParent(*ptr);
        if (shown.count(ptr) && !shown.count(parent))
            Print(now, fmt::format("shown {}", ObjectPath(*ptr)));
        if (hidden.count(ptr) && !hidden.count(parent))
            Print(now, fmt::format("hidden {}", ObjectPath(*ptr)));
        const auto it = seen_.find(ptr);
        const bool known = it != seen_.end() && it->second.obj.get() == ptr;
        const bool textChanged = !known || !it->second.hasText || it->second.text != cur.text;
        if (cur.hasText && !cur.text.empty() && textChanged)
            Print(now, fmt::format("text {} \"{}\"", ObjectPath(*ptr), cur.text));
    }
    seen_ = std::move(current);

    // events_ counts the events already printed. If the reading has no value, it stays put and the
    // next call asks from the same place.
    const Reading<std::vector<std::string>> events = driver.EventsSince(events_);
    if (events.value) {
        for (const std::string& e : *events.value) Print(now, fmt::format("event {}", e));
        events_ += static_cast<long>(events.value->size());
    }
}

bool Transcript::Run(double seconds) {
    try {
        Game game(GameOptionsFor(options_));
        SelectorResolver resolver;
        GameDriver driver(game, resolver);
        game.Start();
        Observe(driver, 0);
        const long frames = static_cast<long>(std::llround(seconds / options_.dt));
        for (long i = 1; i <= frames; ++i) {
            game.Tick(static_cast<float>(options_.dt));
            // Multiplying instead of summing dt keeps rounding errors from piling up: at dt 1/60,
            // frame 120 is stamped 2.00.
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
