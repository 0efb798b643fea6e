/*
 * Runs a recorded session again and compares the game's state with the hashes the recording holds.
 * The constructor builds the game and its input feed, Start begins the scene, and Play walks the
 * records in order: outside answers go to the object shared with the game, input and frames go
 * through the feed, and checkpoints are compared. Play has to come after Start and before
 * TakeFeed, which gives the feed away.
 */
#include "desktop/Replayer.h"

#include <fmt/format.h>

#include "desktop/InputFeed.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "headless/ReplaySession.h"
#include "scenes/Game.h"

namespace gw::desktop {

Replayer::Replayer(const play::ReplayData& data, const std::filesystem::path& assetsDir)
    : data_(data), answers_(std::make_shared<play::OutsideAnswers>()) {
    // The game's options share answers_ and the feed is built on the game, so the three are made
    // in this order.
    game_ = std::make_unique<Game>(play::ReplayGameOptions(data.start, answers_));
    play::ApplyReplayStart(*game_, data.start);
    InputFeed::Options fo;
    fo.shortcuts = Shortcuts::Load((assetsDir / "desktop.json").string());
    feed_ = std::make_unique<InputFeed>(*game_, std::move(fo));
}

// Defined here because the header only declares Game and InputFeed, and unique_ptr needs the
// complete types to delete them.
Replayer::~Replayer() = default;

bool Replayer::Start(std::string& error) {
    if (data_.start.startScene.empty()) return game_->Start();
    if (game_->Start(data_.start.startScene)) return true;
    error = fmt::format("it starts in scene {}, which this game lacks", data_.start.startScene);
    return false;
}

void Replayer::AddStrayKey(KeyCode key, std::uint64_t frame) {
    strayKey_ = key;
    strayFrame_ = frame;
}

Replayer::Outcome Replayer::Play(std::optional<double> until) {
    Outcome o;
    Input& input = game_->engine().input();
    for (const play::ReplayRecord& r : data_.records) {
        switch (r.kind) {
            case play::RecordKind::RemoteDocument:
                answers_->Replay(r);
                break;
            case play::RecordKind::Frame: {
                // o.frames counts finished frames, so one more is the frame about to run: with a
                // stray frame of 10 the key goes down when o.frames is 9 and comes up before frame
                // 70.
                if (strayKey_ != KeyCode::None && o.frames + 1 == strayFrame_)
                    input.SetKey(strayKey_, true);
                if (strayKey_ != KeyCode::None && o.frames + 1 == strayFrame_ + 60)
                    input.SetKey(strayKey_, false);
                feed_->Apply(r);
                ++o.frames;
                o.seconds +=
                    static_cast<double>(play::FrameSeconds(static_cast<std::uint32_t>(r.u)));
                if (answers_->unread() > 0) {
                    Log::Warning("Replay: frame {} did not read {} outside answers it had read",
                                 o.frames, answers_->unread());
                    answers_->DropUnread();
                }
                break;
            }
            case play::RecordKind::Checkpoint:
            case play::RecordKind::End: {
                const play::StateHash now = play::HashState(*game_);
                if (now != r.hash) {
                    o.diverged = true;
                    o.recorded = r.hash;
                    o.replayed = now;
                    o.missedAnswers = answers_->missed();
                    return o;
                }
                o.lastMatched = o.frames;
                break;
            }
            default:
                feed_->Apply(r);
                break;
        }
        // The tolerance absorbs rounding in the summed frame times. The test follows the frame, so
        // a limit of 0 still plays one frame, and a checkpoint recorded right after the last frame
        // played is not compared.
        if (r.kind == play::RecordKind::Frame && until && o.seconds + 1e-9 >= *until) {
            o.stopped = o.frames < data_.frames;
            break;
        }
    }
    o.missedAnswers = answers_->missed();
    o.replayed = play::HashState(*game_);
    return o;
}

std::unique_ptr<InputFeed> Replayer::TakeFeed() {
    return std::move(feed_);
}

}  // namespace gw::desktop
