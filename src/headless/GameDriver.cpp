#include "headless/GameDriver.h"

#include <cmath>

#include <fmt/format.h>

namespace gw::play {

namespace {
std::string Missing(const char* what) {
    return fmt::format("the game has no {} yet, so this command cannot run", what);
}
struct Error {
    explicit Error(const char* what) : why(Missing(what)) {}
    template <class T>
    operator Reading<T>() const {
        return Reading<T>::Error(why);
    }
    std::string why;
};
}  // namespace

GameDriver::GameDriver(Game& game, SelectorResolver& resolver) : game_(game), resolver_(resolver) {}

Failure GameDriver::SetAds(AdFormat, AdOutcome) {
    return Missing("advertising service");
}
Failure GameDriver::SetNetwork(bool) {
    return Missing("platform service");
}
Failure GameDriver::SetLanguage(const std::string&) {
    return Missing("platform service");
}
Failure GameDriver::SetPlatform(PlatformKind) {
    return Missing("platform service");
}

Failure GameDriver::Click(GameObject&) {
    return Missing("UI buttons");
}
Failure GameDriver::HoldStick(Vec2) {
    return Missing("on-screen joystick");
}
void GameDriver::ReleaseStick() {}
Reading<Vec2> GameDriver::DragFieldCentre() {
    return Error("look field");
}

float GameDriver::CanvasScale() const {
    // A canvas scaler matching width or height as evenly as the game's canvases do.
    const Vec2 screen = game_.engine().input().screenSize();
    return std::sqrt((screen.x / 1280.0f) * (screen.y / 720.0f));
}

GameObject* GameDriver::FindByClass(const char* className) {
    Selector s;
    s.kind = Selector::Kind::Type;
    s.typeName = className;
    s.text = fmt::format("type:{}", className);
    const Resolution r = resolver_.Resolve(game_.engine(), s, std::nullopt);
    return r.object;
}

GameObject* GameDriver::PlayerRoot() {
    return FindByClass("PlayerMovement");
}

std::optional<Vec3> GameDriver::PlayerPosition() {
    if (GameObject* p = PlayerRoot()) return p->transform().position();
    return std::nullopt;
}

Failure GameDriver::Teleport(GameObject&) {
    return Missing("player");
}
Failure GameDriver::Approach(GameObject&, float) {
    return Missing("player");
}
Failure GameDriver::Look(GameObject&) {
    return Missing("player");
}
Failure GameDriver::FollowStep(GameObject&) {
    return Missing("player");
}
void GameDriver::ReleaseSteering() {
    game_.engine().input().SetAxisOverride("Horizontal", {});
}

Reading<long> GameDriver::EventCount(const std::string&) {
    return Error("analytics service");
}
Reading<std::vector<std::string>> GameDriver::EventsSince(long) {
    return Error("analytics service");
}
Reading<long> GameDriver::SoundCount(const std::string&) {
    return Error("audio log");
}
Reading<int> GameDriver::Status(GameObject&) {
    return Error("animators");
}
Reading<std::string> GameDriver::Text(GameObject&) {
    return Error("UI texts");
}

}  // namespace gw::play
