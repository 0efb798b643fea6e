/*
 * Turns injected key, mouse, touch and stick changes into state that can be queried for one frame.
 * The setters record what is held and raise a down or up edge when that changes; BeginFrame then
 * moves the smoothed axes towards the held keys, and EndFrame clears the edges. An edge therefore
 * lasts from its injection to the next EndFrame, however many times it is read.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace gw {

namespace {
// Indexed by KeyCode, so the order must follow the enum. The assertion below compares the sizes
// only and would not notice two swapped names.
constexpr const char* kKeyNames[] = {
    "None",        "Space",   "Escape",    "Return",    "Backspace",  "Tab",    "LeftShift",
    "LeftControl", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "A",      "B",
    "C",           "D",       "E",         "F",         "G",          "H",      "I",
    "J",           "K",       "L",         "M",         "N",          "O",      "P",
    "Q",           "R",       "S",         "T",         "U",          "V",      "W",
    "X",           "Y",       "Z",         "Alpha0",    "Alpha1",     "Alpha2", "Alpha3",
    "Alpha4",      "Alpha5",  "Alpha6",    "Alpha7",    "Alpha8",     "Alpha9", "F1",
    "F11"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr float kAxisSpeed = 3.0f;
}  // namespace

const char* KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// Tries the full names, then the aliases, then a single digit. The search starts at 1, so "None"
// is not accepted as a key.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsIgnoreCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    struct Alias {
        const char* name;
        KeyCode key;
    };
    static constexpr Alias kAliases[] = {
        {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow}, {"Enter", KeyCode::Return},   {"Esc", KeyCode::Escape},
        {"Shift", KeyCode::LeftShift}};
    for (const auto& a : kAliases)
        if (EqualsIgnoreCase(name, a.name)) return a.key;
    // Needs Alpha0 to Alpha9 to stay consecutive in the enum: "7" gives Alpha0 + 7, which is
    // Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

int Input::AxisIndex(std::string_view axis) {
    if (axis == "Horizontal") return 0;
    if (axis == "Vertical") return 1;
    return -1;
}

// Opposite keys cancel to 0, and holding both D and the right arrow still gives 1, not 2.
float Input::RawDirection(int axis) const {
    float v = 0;
    if (axis == 0) {
        if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
        if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
    } else {
        if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
        if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
    }
    return v;
}

bool Input::AnyMovementKeyHeld() const {
    for (const KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow,
                            KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        if (GetKey(k)) return true;
    return false;
}

// An override hides the smoothed value but does not stop BeginFrame from advancing it, so once the
// override is removed the axis shows what the keys have built up meanwhile.
float Input::GetAxis(std::string_view axis) const {
    const int i = AxisIndex(axis);
    if (i < 0) return 0;
    if (override_[static_cast<size_t>(i)]) return *override_[static_cast<size_t>(i)];
    return smoothed_[static_cast<size_t>(i)];
}

float Input::GetAxisRaw(std::string_view axis) const {
    const int i = AxisIndex(axis);
    if (i < 0) return 0;
    if (override_[static_cast<size_t>(i)]) return *override_[static_cast<size_t>(i)];
    return RawDirection(i);
}

// Repeating the same state raises no new edge, so key repeat does not look like fresh presses. A
// press and release within one frame leaves both edges set and the key not held. KeyCode::None is
// ignored.
void Input::SetKey(KeyCode k, bool held) {
    const size_t i = Index(k);
    if (i == 0 || i >= kKeys) return;
    if (held && !held_[i]) down_[i] = true;
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

// An empty value removes the override and gives the axis back to the keys.
void Input::SetAxisOverride(std::string_view axis, std::optional<float> value) {
    const int i = AxisIndex(axis);
    if (i < 0) return;
    if (value) value = std::clamp(*value, -1.0f, 1.0f);
    override_[static_cast<size_t>(i)] = value;
}

void Input::SetMouseButton(int b, bool held) {
    if (b < 0 || b >= 3) return;
    const auto i = static_cast<size_t>(b);
    if (held && !mouseHeld_[i]) mouseDown_[i] = true;
    if (!held && mouseHeld_[i]) mouseUp_[i] = true;
    mouseHeld_[i] = held;
}

void Input::SetSticks(Vec2 move, Vec2 look) {
    const auto clamp = [](Vec2 v) {
        return Vec2{std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
    };
    moveStick_ = clamp(move);
    lookStick_ = clamp(look);
}

// Goes through the setters so that whatever was held gets its up edge. The smoothed axes are not
// reset; they glide back to 0 in the following frames.
void Input::ReleaseAll() {
    for (size_t i = 0; i < kKeys; ++i) SetKey(static_cast<KeyCode>(i), false);
    moveStick_ = lookStick_ = {0, 0};
    for (int b = 0; b < 3; ++b) SetMouseButton(b, false);
    override_ = {};
    touches_.clear();
}

void Input::BeginFrame(float dt) {
    for (int a = 0; a < 2; ++a) {
        const float target = RawDirection(a);
        float& v = smoothed_[static_cast<size_t>(a)];
        // Reversing snaps through zero, as players expect of a keyboard axis.
        if (target != 0 && v != 0 && std::signbit(target) != std::signbit(v)) v = 0;
        // With dt 0.1 the step is 0.3: an axis at 0.6 whose direction reverses is set to 0 above
        // and reaches -0.3 in the same frame, while one whose keys are released goes to 0.3.
        v = math::MoveTowards(v, target, kAxisSpeed * dt);
    }
}

void Input::EndFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    // Ended and cancelled touches are dropped only here, so the game can see that phase during the
    // frame. The remaining ones become stationary in case no new list arrives before the next
    // frame.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

}  // namespace gw
