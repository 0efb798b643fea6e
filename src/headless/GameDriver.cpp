#include "headless/GameDriver.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "enemies/BotChilldren.h"
#include "engine/audio/AudioLog.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/AdBehaviour.h"
#include "engine/services/offline/OfflineAdMediation.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "engine/services/offline/OfflineAppOpenAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragField.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "headless/Transcript.h"
#include "level/GameController.h"
#include "player/DroneMovement.h"
#include "player/FixedTouchField.h"
#include "player/PlayerMovement.h"
#include "player/SetCamControl.h"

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

GameDriver::GameDriver(Game& game, SelectorResolver& resolver, double dt)
    : game_(game), resolver_(resolver), dt_(dt) {
    // Presses, taps and drags reach the UI as a player's would.
    game_.engine().ModuleOrCreate<EventSystem>();
    // A script runs the same on every machine: the device is online and speaks English unless
    // the settings or the script say otherwise.
    const Settings::PlatformSettings& pl = game_.services().settings().platform;
    Platform& platform = game_.services().platform();
    if (!pl.reachability)
        platform.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    if (!pl.systemLanguage) platform.SetSystemLanguage(SystemLanguage::English);
    game_.engine().ModuleOrCreate<AudioLog>();
}

namespace {
// The one active component of type T, or why there is none.
template <class T>
Reading<T*> TheActive(Engine& engine, const char* what) {
    const std::vector<T*> all = engine.FindObjectsOfType<T>();
    std::vector<T*> usable;
    for (T* t : all)
        if (t->isActiveAndEnabled()) usable.push_back(t);
    if (usable.empty()) return Reading<T*>::Error(fmt::format("no {} is active", what));
    if (usable.size() > 1)
        return Reading<T*>::Error(fmt::format("{} {}s are active: {} and {}", usable.size(), what,
                                              ObjectPath(usable[0]->gameObject()),
                                              ObjectPath(usable[1]->gameObject())));
    return Reading<T*>::Of(usable.front());
}

bool IsSelfOrAncestor(const GameObject& maybeAncestor, const GameObject* obj) {
    for (const GameObject* g = obj; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (g == &maybeAncestor) return true;
    return false;
}
}  // namespace

Failure GameDriver::Reaches(Vec2 point, const GameObject& target, const char* what) {
    const GameObject* hit = engine().ModuleOrCreate<EventSystem>().ElementAt(point);
    if (IsSelfOrAncestor(target, hit)) return {};
    return fmt::format("the {} {} is covered by {} at ({:.0f}, {:.0f})", what, ObjectPath(target),
                       hit ? ObjectPath(*hit) : std::string("nothing that takes presses"), point.x,
                       point.y);
}

Failure GameDriver::SetAds(play::AdFormat format, play::AdOutcome outcome) {
    Services& services = game_.services();
    const gw::AdOutcome o = [&] {
        switch (outcome) {
            case play::AdOutcome::Earned:
                return gw::AdOutcome::Earned;
            case play::AdOutcome::Closed:
                return gw::AdOutcome::Closed;
            case play::AdOutcome::None:
                return gw::AdOutcome::None;
            case play::AdOutcome::Fail:
                return gw::AdOutcome::Fail;
            case play::AdOutcome::Ready:
                break;
        }
        return gw::AdOutcome::Ready;
    }();
    // Every request answers at once and a shown ad closes by itself within a second, so scripts
    // never wait on an ad's timing.
    auto quick = [&](AdBehaviour b) {
        ApplyOutcome(b, o);
        b.loadDelaySeconds = 0;
        b.autoClose = true;
        b.displaySeconds = std::min(b.displaySeconds, 0.5f);
        return b;
    };
    if (format == play::AdFormat::AppOpen) {
        OfflineAppOpenAds* ads = services.offlineAppOpenAds();
        if (!ads) return std::string("the app-open ads are not the offline kind");
        ads->SetBehaviour(quick(ads->behaviour()));
        return {};
    }
    OfflineAdMediation* ads = services.offlineAds();
    if (!ads) return std::string("the advertising mediation is not the offline kind");
    const gw::AdFormat f =
        format == play::AdFormat::Rewarded ? gw::AdFormat::Rewarded : gw::AdFormat::Interstitial;
    ads->SetBehaviour(f, quick(ads->behaviour(f)));
    return {};
}

Failure GameDriver::SetAppPaused(bool paused) {
    game_.SetApplicationPaused(paused);
    return {};
}

Failure GameDriver::SetNetwork(bool reachable) {
    game_.services().platform().SetReachability(
        reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                  : NetworkReachability::NotReachable);
    return {};
}

Failure GameDriver::SetLanguage(const std::string& name) {
    const auto language = ParseSystemLanguage(name);
    if (!language) return fmt::format("the engine knows no language \"{}\"", name);
    game_.services().platform().SetSystemLanguage(*language);
    return {};
}

Failure GameDriver::SetPlatform(PlatformKind platform) {
    RuntimePlatform p = RuntimePlatform::Desktop;
    if (platform == PlatformKind::Android) p = RuntimePlatform::Android;
    if (platform == PlatformKind::Ios) p = RuntimePlatform::IPhonePlayer;
    game_.services().platform().SetPlatform(p);
    return {};
}

Failure GameDriver::Click(GameObject& obj) {
    Button* b = obj.GetComponent<Button>();
    if (!b) return fmt::format("{} is not a button", ObjectPath(obj));
    if (!b->interactable())
        return fmt::format("the button {} is not interactable", ObjectPath(obj));
    if (!b->Click()) return fmt::format("the button {} is disabled", ObjectPath(obj));
    return {};
}

Failure GameDriver::HoldStick(Vec2 value, long frame) {
    Input& input = engine().input();
    if (frame == 0) {
        const Reading<FloatingJoystick*> stick = TheActive<FloatingJoystick>(engine(), "joystick");
        if (!stick.value) return stick.error;
        FloatingJoystick& j = **stick.value;
        RectTransform* area = j.gameObject().GetComponent<RectTransform>();
        if (!area)
            return fmt::format("the joystick {} has no screen area", ObjectPath(j.gameObject()));
        RectTransform* pad = j.background() ? j.background() : area;
        stickPress_ = area->ScreenRect().center();
        stickRadius_ = pad->ScreenRect().size() * 0.5f;
        if (!(stickRadius_.x > 0) || !(stickRadius_.y > 0))
            return fmt::format("the joystick {} has no size", ObjectPath(j.gameObject()));
        if (Failure f = Reaches(stickPress_, j.gameObject(), "joystick")) return f;
        input.SetMousePosition(stickPress_);
        input.SetMouseButton(0, true);
        return {};
    }
    // The pad centred itself under the press; the offset from there, in pad radii, is the input.
    input.SetMousePosition(stickPress_ + value * stickRadius_);
    return {};
}

void GameDriver::ReleaseStick() {
    engine().input().SetMouseButton(0, false);
}

Reading<GameDriver::DragStart> GameDriver::DragField() {
    // The game's drag-to-look field, else the engine's plain one (test scenes, mini-games).
    GameObject* g = nullptr;
    const Reading<FixedTouchField*> game = TheActive<FixedTouchField>(engine(), "look field");
    if (game.value) {
        g = &(*game.value)->gameObject();
    } else {
        const Reading<gw::DragField*> plain = TheActive<gw::DragField>(engine(), "look field");
        if (!plain.value) return Reading<DragStart>::Error(game.error);
        g = &(*plain.value)->gameObject();
    }
    RectTransform* rt = g->GetComponent<RectTransform>();
    if (!rt)
        return Reading<DragStart>::Error(
            fmt::format("the look field {} has no screen area", ObjectPath(*g)));
    DragStart d;
    d.centre = rt->ScreenRect().center();
    if (const Canvas* c = g->GetComponentInParent<Canvas>()) d.scale = c->scaleFactor();
    if (Failure f = Reaches(d.centre, *g, "look field")) return Reading<DragStart>::Error(*f);
    return Reading<DragStart>::Of(d);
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
    if (!engine().StructureUnchanged(playerStamp_)) {
        player_ = FindByClass("PlayerMovement");
        playerStamp_ = engine().structureStamp();
    }
    return player_;
}

std::optional<Vec3> GameDriver::PlayerPosition() {
    if (GameObject* p = PlayerRoot()) return p->transform().position();
    return std::nullopt;
}

namespace {
// Units per second; above any walking speed of the game.
constexpr float kFollowMaxSpeed = 20.0f;
// How near a walk comes to a corner of its path before it heads for the next one.
constexpr float kWalkCornerReach = 0.35f;
// The reach of the robot's detection zone (a 12 unit square: 6 x sqrt 2 to a corner) + the
// player's radius: a player who walks farther off is never seen.
constexpr float kWalkRobotStandoff = 9.0f;
// A pressed stick that moves the character less than this a frame for that long is pressed anew.
constexpr float kWalkStillStep = 0.005f;
constexpr double kWalkRetouchSeconds = 0.5;
constexpr double kWalkSidestepSeconds = 0.4;
// How far and how high off the mapped floor a walk goes straight at its target.
constexpr float kWalkStraightReach = 6.0f;
constexpr float kWalkStraightRise = 1.5f;
// How far from its target a walk looks for the floor to walk to.
constexpr float kWalkTargetReach = 6.0f;

// The character's drag-to-look control: the active one that is not the drone's.
SetCamControl* CharacterView(Engine& engine) {
    SetCamControl* any = nullptr;
    for (SetCamControl* c : engine.FindObjectsOfType<SetCamControl>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->CheckDrone) return c;
        if (!any) any = c;
    }
    return any;
}

// The drone while the player flies it (the character is not under control), else null.
DroneMovement* FlownDrone() {
    const GameController* gc = GameController::ins;
    if (!gc || gc->CheckPlayer || !gc->drone || !gc->drone->isActiveAndEnabled()) return nullptr;
    return gc->drone;
}

// The view the player looks through now: the drone's while it is flown, else the character's.
SetCamControl* CurrentView(Engine& engine) {
    if (DroneMovement* d = FlownDrone();
        d && d->setCamControl && d->setCamControl->isActiveAndEnabled())
        return d->setCamControl;
    return CharacterView(engine);
}

// Chapter two's robot is awake and near enough that a moving player could be caught before the
// robot's grace for a player who stops has run out.
bool RobotNear(Engine& engine, Vec3 feet) {
    for (BotChilldren* c : engine.FindObjectsOfType<BotChilldren>()) {
        if (!c->isActiveAndEnabled() || c->isFinish) continue;
        Vec3 d = c->transform().position() - feet;
        d.y = 0;
        if (glm::length(d) < kWalkRobotStandoff) return true;
    }
    return false;
}

// Where a view should aim at an object: the centre of its collider, else its position.
Vec3 AimPoint(GameObject& target) {
    if (const Collider* c = target.GetComponent<Collider>())
        return target.transform().TransformPoint(c->center());
    return target.transform().position();
}
}  // namespace

Failure GameDriver::Teleport(GameObject& target) {
    // While the drone is flown it is what the player moves, so it is what a teleport places.
    if (DroneMovement* drone = FlownDrone()) {
        drone->transform().SetPosition(target.transform().position());
        return {};
    }
    GameObject* player = PlayerRoot();
    if (!player) return Missing("player");
    // The character controller follows its transform; triggers there meet it at the next step.
    player->transform().SetPosition(target.transform().position());
    return {};
}

Failure GameDriver::Look(GameObject& target) {
    return AimView(CurrentView(engine()), target);
}

Failure GameDriver::AimView(SetCamControl* view, GameObject& target) {
    if (!view || !view->camTarget) return Missing("camera control");
    const Vec3 from = view->camTarget->position();
    const Vec3 d = AimPoint(target) - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return {};
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Positive pitch looks down.
    const float pitch =
        std::clamp(glm::degrees(std::atan2(-d.y, flat)), view->minCamAngle, view->maxCamAngle);
    view->tempCamTarget = {pitch, yaw};
    view->camTarget->SetEulerAngles({pitch, yaw, 0});
    return {};
}

Failure GameDriver::Approach(GameObject& target, float distance) {
    GameObject* player = PlayerRoot();
    if (!player) return Missing("player");
    const Vec3 at = target.transform().position();
    Vec3 away = player->transform().position() - at;
    away.y = 0;
    if (glm::length(away) < 1e-4f) {
        // Standing on it already: step back along its facing.
        away = -target.transform().forward();
        away.y = 0;
    }
    if (glm::length(away) < 1e-4f) away = Vec3{0, 0, -1};
    const Vec3 spot = at + glm::normalize(away) * distance;
    NavigationWorld* nav = engine().GetModule<NavigationWorld>();
    const std::optional<NavMeshHit> hit =
        nav ? nav->SamplePosition(spot, std::max(2.0f, distance)) : std::nullopt;
    if (!hit)
        return fmt::format("no walkable surface near ({:.2f}, {:.2f}, {:.2f}), {} units from {}",
                           spot.x, spot.y, spot.z, distance, ObjectPath(target));
    player->transform().SetPosition(hit->position);
    // Approaching is the character's: its own view is aimed, whichever view is live.
    return AimView(CharacterView(engine()), target);
}

Failure GameDriver::FollowStep(GameObject& target) {
    GameObject* player = PlayerRoot();
    if (!player) return Missing("player");
    Vec3 behind = target.transform().forward();
    behind.y = 0;
    if (glm::length(behind) < 1e-4f) behind = Vec3{0, 0, 1};
    Vec3 goal = target.transform().position() - glm::normalize(behind) * 1.5f;
    Vec3 to = goal - player->transform().position();
    to.y = 0;
    const float dist = glm::length(to);
    if (dist < 1e-4f) return {};
    // The character walks there through its controller, so walls and steps count; the pace
    // limit only keeps a target that jumps away from dragging the player through the level.
    const float step = std::min(dist, kFollowMaxSpeed * static_cast<float>(dt_));
    const Vec3 motion = to / dist * step;
    if (CharacterController* cc = player->GetComponent<CharacterController>())
        cc->Move(motion);
    else
        player->transform().SetPosition(player->transform().position() + motion);
    return {};
}

Failure GameDriver::WalkStep(GameObject& target, float distance, long frame, WalkState& state) {
    GameObject* player = PlayerRoot();
    if (!player) return Missing("player");
    const Vec3 feet = player->transform().position();
    const Vec3 goal = target.transform().position();
    const auto flat = [](Vec3 v) {
        v.y = 0;
        return v;
    };
    if (glm::length(flat(goal - feet)) <= distance) {
        state.arrived = true;
        return AimView(CharacterView(engine()), target);
    }
    NavigationWorld* nav = engine().GetModule<NavigationWorld>();
    if (!nav) return Missing("walkable surface");
    // Something up on a wall or a pillar is walked to from the floor nearest to it.
    const std::optional<NavMeshHit> below = nav->SamplePosition(goal, kWalkTargetReach);
    const NavMeshPath path = nav->CalculatePath(feet, below ? below->position : goal);
    const bool mapped = path.status != NavMeshPathStatus::Invalid && !path.corners.empty();
    // Off the mapped floor (the top of a pillar, a cabin) a target close by at about the same
    // height is walked to in a straight line.
    // So is one beyond the mapped floor's edge once the player stands nearer to it than the
    // mapped way's end (stepping into a cabin).
    const bool nearerThanEnd =
        mapped && glm::length(flat(goal - feet)) < glm::length(flat(goal - path.corners.back()));
    const bool straight = (!mapped || nearerThanEnd) &&
                          std::fabs(goal.y - feet.y) < kWalkStraightRise &&
                          glm::length(flat(goal - feet)) < kWalkStraightReach;
    if (!mapped && !straight)
        return fmt::format("no walkable way from ({:.2f}, {:.2f}, {:.2f}) to {}", feet.x, feet.y,
                           feet.z, ObjectPath(target));
    // The first corner not yet reached; the path's end once every corner is behind.
    Vec3 next = straight ? goal : path.corners.back();
    if (!straight)
        for (const Vec3& c : path.corners)
            if (glm::length(flat(c - feet)) > kWalkCornerReach) {
                next = c;
                break;
            }
    if (!straight && glm::length(flat(next - feet)) <= kWalkCornerReach) {
        // The path's end is here: the last steps go straight at the target, unless the way
        // there was cut short.
        if (path.status != NavMeshPathStatus::Complete)
            return fmt::format(
                "the walkable way to {} ends at ({:.2f}, {:.2f}, {:.2f}), {:.2f} "
                "units from it",
                ObjectPath(target), feet.x, feet.y, feet.z, glm::length(flat(goal - feet)));
        next = goal;
    }
    SetCamControl* view = CharacterView(engine());
    if (!view || !view->camTarget) return Missing("camera control");
    const Vec3 to = flat(next - feet);
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    // Looking ahead, level, as one walks (a view turned steeply up or down would walk nowhere).
    const float pitch = std::clamp(0.0f, view->minCamAngle, view->maxCamAngle);
    view->tempCamTarget = {pitch, yaw};
    view->camTarget->SetEulerAngles({pitch, yaw, 0});
    if (RobotNear(engine(), feet)) {
        if (state.pressing) ReleaseStick();
        state.pressing = false;
        return {};
    }
    const PlayerMovement* legs = player->GetComponent<PlayerMovement>();
    const bool controls = TheActive<FloatingJoystick>(engine(), "joystick").value && legs &&
                          legs->canMove && legs->CheckMovePlayer;
    if (!controls) {
        // The game took the controls on the way (a camera cue, a cut scene): the walk is over
        // there. Before the first step the player waits for them.
        state.arrived = state.walked;
        return {};
    }
    state.walked = true;
    if (state.pressing) {
        state.stillFrames =
            glm::length(flat(feet - state.last)) < kWalkStillStep ? state.stillFrames + 1 : 0;
        if (state.stillFrames * dt_ >= kWalkRetouchSeconds) {
            ReleaseStick();
            state.pressing = false;
            state.stillFrames = 0;
            state.sidestepFrames = std::lround(kWalkSidestepSeconds / dt_);
            ++state.stuck;
            return {};
        }
    }
    state.last = feet;
    const bool first = !state.pressing;
    state.pressing = true;
    Vec2 push{0, 1};
    if (state.sidestepFrames > 0) {
        --state.sidestepFrames;
        push = {state.stuck % 2 == 1 ? 0.8f : -0.8f, 0.6f};
    }
    return HoldStick(push, first ? 0 : frame + 1);
}

void GameDriver::ReleaseSteering() {
    game_.engine().input().SetAxisOverride("Horizontal", {});
}

Reading<long> GameDriver::EventCount(const std::string& name) {
    const OfflineAnalytics* a = game_.services().offlineAnalytics();
    if (!a) return Reading<long>::Error("the analytics service is not the offline kind");
    return Reading<long>::Of(a->Count(name));
}

Reading<std::vector<std::string>> GameDriver::EventsSince(long from) {
    const OfflineAnalytics* a = game_.services().offlineAnalytics();
    if (!a)
        return Reading<std::vector<std::string>>::Error(
            "the analytics service is not the offline kind");
    std::vector<std::string> out;
    const auto& events = a->events();
    for (size_t i = static_cast<size_t>(std::max(0L, from)); i < events.size(); ++i) {
        std::string line = events[i].name;
        for (const AnalyticsParameter& p : events[i].parameters) {
            line += fmt::format(" {}=", p.name);
            std::visit([&](const auto& v) { line += fmt::format("{}", v); }, p.value);
        }
        out.push_back(std::move(line));
    }
    return Reading<std::vector<std::string>>::Of(std::move(out));
}

Reading<long> GameDriver::SoundCount(const std::string& clip, bool heardOnly) {
    const AudioLog& log = game_.engine().ModuleOrCreate<AudioLog>();
    return Reading<long>::Of(heardOnly ? log.CountHeard(clip) : log.Count(clip));
}

Reading<long> GameDriver::AdsShown(play::AdFormat format) {
    Services& services = game_.services();
    if (format == play::AdFormat::AppOpen) {
        const OfflineAppOpenAds* ads = services.offlineAppOpenAds();
        if (!ads) return Reading<long>::Error("the app-open ads are not the offline kind");
        return Reading<long>::Of(ads->shows());
    }
    const OfflineAdMediation* ads = services.offlineAds();
    if (!ads) return Reading<long>::Error("the advertising mediation is not the offline kind");
    return Reading<long>::Of(ads->shows(
        format == play::AdFormat::Rewarded ? gw::AdFormat::Rewarded : gw::AdFormat::Interstitial));
}

Reading<int> GameDriver::Status(GameObject& obj) {
    // The object's own animator, else the one of its model inside it.
    const Animator* a = obj.GetComponent<Animator>();
    if (!a) a = obj.GetComponentInChildren<Animator>(true);
    if (!a) return Reading<int>::Error(fmt::format("{} has no animator", ObjectPath(obj)));
    return Reading<int>::Of(a->GetInteger("status"));
}

Reading<std::string> GameDriver::Text(GameObject& obj) {
    // The object's own text, else the label inside it (a button's caption).
    const gw::Text* t = obj.GetComponent<gw::Text>();
    if (!t) t = obj.GetComponentInChildren<gw::Text>(false);
    if (!t) return Reading<std::string>::Error(fmt::format("{} shows no text", ObjectPath(obj)));
    return Reading<std::string>::Of(t->text());
}

}  // namespace gw::play
