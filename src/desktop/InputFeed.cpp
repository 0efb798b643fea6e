#include "desktop/InputFeed.h"

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "headless/ReplaySession.h"
#include "scenes/Game.h"

namespace gw::desktop {

using play::ConsoleAction;
using play::RecordKind;
using play::ReplayRecord;
using play::TouchChange;

InputFeed::InputFeed(Game& game, Options options)
    : game_(game),
      options_(std::move(options)),
      console_(game.engine(), options_.toggleTriggers, options_.bugReport) {
    // The pointer routing of the UI model reads the input this window feeds.
    game.engine().ModuleOrCreate<EventSystem>();
    // The keyboard is the desktop player's controller: the first movement key walks.
    game.engine().input().SetMovementKeysTakeOver(true);
}

Engine& InputFeed::engine() {
    return game_.engine();
}

Services* InputFeed::services() {
    return engine().GetModule<Services>();
}

void InputFeed::Record(const ReplayRecord& record) {
    if (recorder_) recorder_->Write(record);
}

void InputFeed::Key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    Record(ReplayRecord::KeyPress(key, down));
    if (console_.open()) return;
    if (ads_.active()) {
        if (down && key == KeyCode::Escape) ads_.Escape(services());
        return;
    }
    engine().input().SetKey(key, down);
    if (down) options_.shortcuts.Press(engine(), key);
}

void InputFeed::GamepadGone(const std::vector<KeyCode>& keys) {
    SetSticks({0, 0}, {0, 0});
    for (const KeyCode k : keys) {
        Record(ReplayRecord::KeyPress(k, false, true));
        engine().input().SetKey(k, false);
    }
}

void InputFeed::Console(ConsoleAction action) {
    Record(ReplayRecord::Console(action));
    switch (action) {
        case ConsoleAction::Toggle:
            console_.Toggle();
            // The keys held when it opened let go, so nothing walks on while one types.
            if (console_.open()) engine().input().ReleaseAll();
            break;
        case ConsoleAction::Submit:
            if (console_.open()) console_.Submit();
            break;
        case ConsoleAction::Backspace:
            if (console_.open()) console_.Backspace();
            break;
        case ConsoleAction::Close:
            console_.SetOpen(false);
            break;
    }
}

void InputFeed::ConsoleText(std::string_view utf8) {
    if (!console_.open()) return;
    Record(ReplayRecord::ConsoleText(utf8));
    console_.TypeText(utf8);
}

void InputFeed::MouseMove(Vec2 p) {
    Record(ReplayRecord::MouseMove(p));
    engine().input().SetMousePosition(p);
}

void InputFeed::MouseButton(int button, bool down, Vec2 p) {
    if (button < 0 || button > 2) button = 3;
    Record(ReplayRecord::MouseButton(button, down, p));
    if (ads_.active()) {
        if (down && button == 0) ads_.Press(services(), p, screen_);
        return;
    }
    Input& input = engine().input();
    input.SetMousePosition(p);
    if (button < 3) input.SetMouseButton(button, down);
}

void InputFeed::Touch(TouchChange change, std::int64_t finger, Vec2 p) {
    Record(ReplayRecord::Touch(change, finger, p));
    switch (change) {
        case TouchChange::Down:
            touches_.Down(finger, p);
            break;
        case TouchChange::Move:
            touches_.Move(finger, p);
            break;
        case TouchChange::Up:
            touches_.Up(finger, p);
            break;
        case TouchChange::CancelAll:
            touches_.CancelAll();
            break;
    }
}

void InputFeed::Focus(bool gained) {
    Record(ReplayRecord::Focus(gained));
    // A screenshot run draws what its script made, so the window's focus does not pause it.
    if (gained) {
        if (!options_.screenshot) game_.SetApplicationPaused(false);
        return;
    }
    engine().input().ReleaseAll();
    touches_.CancelAll();
    if (!options_.screenshot) {
        // The game's own pause button, when one is on screen (during play): the game pauses as
        // if the player had pressed it, and stays paused until they come back and continue.
        options_.shortcuts.PauseForFocusLoss(engine());
        // The application goes to the background, as a phone's does when the player leaves it.
        game_.SetApplicationPaused(true);
    }
    game_.Flush();
}

void InputFeed::SetScreen(Vec2 size) {
    if (screenKnown_ && size.x == screen_.x && size.y == screen_.y) return;
    screenKnown_ = true;
    screen_ = size;
    Record(ReplayRecord::Screen(size));
}

void InputFeed::SetSticks(Vec2 move, Vec2 look) {
    engine().input().SetSticks(move, look);
    if (sticksKnown_ && move.x == move_.x && move.y == move_.y && look.x == look_.x &&
        look.y == look_.y)
        return;
    sticksKnown_ = true;
    move_ = move;
    look_ = look;
    Record(ReplayRecord::Sticks(move, look));
}

void InputFeed::SetReachability(NetworkReachability reachability) {
    Record(ReplayRecord::Reachability(static_cast<int>(reachability)));
    if (Services* s = services()) s->platform().SetReachability(reachability);
}

void InputFeed::FollowAds(float realDt) {
    Services* s = services();
    // Screenshots keep the services' own timing, so a picture shows what a headless run of the
    // same game shows at that moment.
    if (s && !adsConfigured_ && !options_.screenshot) {
        adsConfigured_ = true;
        // On the desktop a full-screen ad stays until the player closes it from the overlay.
        if (OfflineAdMediation* m = s->offlineAds()) {
            for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
                AdBehaviour b = m->behaviour(f);
                b.autoClose = false;
                m->SetBehaviour(f, b);
            }
        }
        if (OfflineAppOpenAds* o = s->offlineAppOpenAds()) {
            AdBehaviour b = o->behaviour();
            b.autoClose = false;
            o->SetBehaviour(b);
        }
    }
    const bool was = ads_.active();
    ads_.Update(s, realDt);
    // An ad coming up takes the pointer and keys the game held.
    if (ads_.active() && !was) {
        engine().input().ReleaseAll();
        touches_.CancelAll();
    }
}

void InputFeed::Step(float dt) {
    Input& input = engine().input();
    input.SetScreenSize(screen_);
    input.SetTouches(touches_.Frame());
    game_.Tick(dt);
    touches_.EndFrame();
    FollowAds(dt);
}

void InputFeed::Frame(std::uint32_t micros) {
    Step(play::FrameSeconds(micros));
    // Taken down after the frame ran, so the answers read during it come before it.
    if (recorder_) recorder_->FrameDone(micros);
}

void InputFeed::Apply(const ReplayRecord& r) {
    const Vec2 p{r.x, r.y};
    switch (r.kind) {
        case RecordKind::Frame:
            Frame(static_cast<std::uint32_t>(r.u));
            break;
        case RecordKind::Screen:
            SetScreen(p);
            break;
        case RecordKind::Sticks:
            SetSticks(p, {r.z, r.w});
            break;
        case RecordKind::Key:
            if (r.b & 2) {
                Record(r);
                engine().input().SetKey(static_cast<KeyCode>(r.a), (r.b & 1) != 0);
            } else {
                Key(static_cast<KeyCode>(r.a), (r.b & 1) != 0);
            }
            break;
        case RecordKind::MouseMove:
            MouseMove(p);
            break;
        case RecordKind::MouseButton:
            MouseButton(r.a, r.b != 0, p);
            break;
        case RecordKind::Touch:
            Touch(static_cast<TouchChange>(r.a), static_cast<std::int64_t>(r.u), p);
            break;
        case RecordKind::Focus:
            Focus(r.a != 0);
            break;
        case RecordKind::Console:
            Console(static_cast<ConsoleAction>(r.a));
            break;
        case RecordKind::ConsoleText:
            ConsoleText(r.text);
            break;
        case RecordKind::Reachability:
            SetReachability(static_cast<NetworkReachability>(r.a));
            break;
        case RecordKind::Start:
        case RecordKind::RemoteDocument:
        case RecordKind::Checkpoint:
        case RecordKind::End:
            break;
    }
}

}  // namespace gw::desktop
