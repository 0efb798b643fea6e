#pragma once
// The runner's hands on the game: everything a playtest does to the game or reads from it beyond
// the engine core goes through here (the player, the on-screen controls, the services, the
// analytics list, the audio log). Each operation reports a failure text instead of pretending
// when the game lacks what it needs, so a script never passes on a missing piece.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "headless/Script.h"
#include "headless/SelectorResolver.h"
#include "scenes/Game.h"

class SetCamControl;

namespace gw::play {

// Empty when the operation worked; otherwise what went wrong, for the failure report.
using Failure = std::optional<std::string>;

// A value read from the game, or why it could not be read.
template <class T>
struct Reading {
    std::optional<T> value;
    std::string error;
    static Reading Of(T v) { return {std::move(v), {}}; }
    static Reading Error(std::string why) { return {std::nullopt, std::move(why)}; }
};

class GameDriver {
  public:
    // `dt` is the frame time, the pace of the follow command's steps.
    GameDriver(Game& game, SelectorResolver& resolver, double dt = 1.0 / 60.0);

    Game& game() { return game_; }
    Engine& engine() { return game_.engine(); }

    // Services (before or after the start).
    Failure SetAds(AdFormat format, AdOutcome outcome);
    Failure SetNetwork(bool reachable);
    Failure SetLanguage(const std::string& name);
    Failure SetPlatform(PlatformKind platform);
    // The application goes to the background or comes back (the engine's lifecycle message).
    Failure SetAppPaused(bool paused);

    // UI.
    Failure Click(GameObject& obj);
    // Holds the on-screen joystick at `value` through the next frame, with the mouse pointer as a
    // player's finger: frame 0 puts it down on the stick's area, later frames hold it at the
    // offset that reads as `value`. `ReleaseStick` lifts it.
    Failure HoldStick(Vec2 value, long frame);
    void ReleaseStick();
    struct DragStart {
        Vec2 centre;      // screen pixels
        float scale = 1;  // screen pixels per reference-canvas pixel
    };
    // Where a drag on the look field begins.
    Reading<DragStart> DragField();

    // The player.
    std::optional<Vec3> PlayerPosition();
    Failure Teleport(GameObject& target);
    Failure Approach(GameObject& target, float distance);
    Failure Look(GameObject& target);
    Failure AimView(SetCamControl* view, GameObject& target);
    // One frame's steering toward a point 1.5 units behind `target`.
    Failure FollowStep(GameObject& target);
    void ReleaseSteering();
    // One frame of walking to `target` as a player walks: the character's view turns toward the
    // next corner of the walkable path there and the joystick is held forward (frame 0 puts the
    // finger down). `arrived` once the player stands within `distance` of the target, measured
    // flat, or when the game takes the controls on the way (a cue met there); a failure when
    // no walkable way leads there. Near chapter two's robot the player
    // stands still, as the robot's rules reward, until it has moved off. A finger that has held
    // the stick for a while without the character getting anywhere (the game took the controls
    // and gave them back, or something stands in the way) is lifted and put down again, pushing
    // half aside for a moment, to the right and to the left in turn.
    struct WalkState {
        bool arrived = false;
        bool pressing = false;    // the finger is on the joystick
        bool walked = false;      // the controls were the player's since the walk began
        Vec3 last{0, 0, 0};       // where the player stood a frame ago
        long stillFrames = 0;     // frames pressed without getting anywhere
        long sidestepFrames = 0;  // frames left of a step aside around something in the way
        int stuck = 0;            // times the walk got stuck; odd steps go right, even left
    };
    Failure WalkStep(GameObject& target, float distance, long frame, WalkState& state);

    // Readings for the checks.
    Reading<long> EventCount(const std::string& name);
    // The analytics events after the first `from` sent by this game, each as "name {params}".
    Reading<std::vector<std::string>> EventsSince(long from);
    // Plays of `clip` asked for; with `heardOnly`, only those neither muted nor at volume 0.
    Reading<long> SoundCount(const std::string& clip, bool heardOnly = false);
    // Full-screen ads of the format that came on screen in this game.
    Reading<long> AdsShown(AdFormat format);
    Reading<int> Status(GameObject& obj);
    Reading<std::string> Text(GameObject& obj);

  private:
    // Fails unless a press at `point` would reach `target` (nothing covers it there).
    Failure Reaches(Vec2 point, const GameObject& target, const char* what);
    GameObject* FindByClass(const char* className);
    GameObject* PlayerRoot();

    Game& game_;
    SelectorResolver& resolver_;
    // The player's object, found again only once the scenes' structure has changed.
    GameObject* player_ = nullptr;
    StructureStamp playerStamp_;
    // The joystick being held and the pointer's place on it.
    Vec2 stickPress_{0, 0};
    Vec2 stickRadius_{0, 0};
    double dt_;
};

}  // namespace gw::play
