// A session fed to the real game through the window's input feed and recorded, then replayed:
// the replay ends in the recorded state, also with the outside files gone, and a key the
// recording never held is caught at the first checkpoint after it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "desktop/InputFeed.h"
#include "desktop/Replayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "headless/ReplaySession.h"
#include "scenes/Game.h"

namespace gw::desktop {
namespace {

namespace fs = std::filesystem;
using play::ConsoleAction;

const fs::path kAssets = fs::path(GW_SOURCE_DIR) / "assets";

fs::path FreshDir() {
    std::string templ = (fs::temp_directory_path() / "gw-replay-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("no temporary directory");
    return templ;
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A player's session on the desktop, without the window: the feed takes what SDL would give.
class Session {
  public:
    explicit Session(const fs::path& dataDir) {
        GameOptions o;
        o.dataDir = dataDir;
        o.seed = 42;
        o.walkableTiles = NavTileStore::Load(NavTileStore::DefaultFile(), NavMeshBuildSettings{});
        const auto clock = std::chrono::system_clock::now();
        play::HookOutside(o, clock, answers);
        game = std::make_unique<Game>(std::move(o));
        InputFeed::Options fo;
        fo.shortcuts = Shortcuts::Load((kAssets / "desktop.json").string());
        feed = std::make_unique<InputFeed>(*game, std::move(fo));
        // The device says a network is there, as the window reads it before the first frame.
        game->services().platform().SetReachability(
            NetworkReachability::ReachableViaLocalAreaNetwork);
        const play::ReplayStart start = play::CaptureStart(
            *game, "", clock, static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork));
        file = dataDir / "session.gwreplay";
        recorder = std::make_unique<play::SessionRecorder>(*game, start, file);
        answers->RecordInto(recorder.get());
        feed->SetRecorder(recorder.get());
        game->Start();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            feed->SetScreen({1280, 720});
            feed->Frame(16667);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
    // A click of the left button at the middle of a UI object, as the mouse makes it.
    void Click(const char* name) {
        GameObject* obj = game->engine().Find(name);
        if (!obj || !obj->GetComponent<RectTransform>()) throw std::runtime_error(name);
        const Vec2 at = obj->GetComponent<RectTransform>()->ScreenRect().center();
        feed->MouseMove(at);
        feed->MouseButton(0, true, at);
        Frames(1);
        feed->MouseButton(0, false, at);
        Frames(1);
    }
    void Hold(KeyCode key, double seconds) {
        feed->Key(key, true);
        Seconds(seconds);
        feed->Key(key, false);
        Frames(1);
    }
    void Console(const std::string& line) {
        feed->Console(ConsoleAction::Toggle);
        feed->ConsoleText(line);
        feed->Console(ConsoleAction::Submit);
        feed->Console(ConsoleAction::Toggle);
        Frames(1);
    }

    std::shared_ptr<play::OutsideAnswers> answers = std::make_shared<play::OutsideAnswers>();
    std::unique_ptr<Game> game;
    std::unique_ptr<InputFeed> feed;
    std::unique_ptr<play::SessionRecorder> recorder;
    fs::path file;
};

class ReplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new fs::path(FreshDir());
        // No full-screen ad comes between the input and the game; the remote configuration
        // answers from its file in the data directory.
        Write(*dir / "settings.json",
              R"({"ads": {"appOpen": {"fill": false}, "interstitial": {"fill": false}}})");
        Write(*dir / "remote_config.json", R"({"Time_Show_Ads": 47})");
        Session s(*dir);
        s.Seconds(11);  // the boot's bar, then the menu
        s.Click("StartGame");
        s.Seconds(4);
        s.feed->Key(KeyCode::Escape, true);  // the first-play tutorial
        s.feed->Key(KeyCode::Escape, false);
        s.Frames(2);
        s.Hold(KeyCode::W, 1.5);
        s.feed->Touch(play::TouchChange::Down, 9, {200, 150});
        s.Frames(2);
        s.feed->Touch(play::TouchChange::Move, 9, {200, 230});
        s.Seconds(1);
        s.feed->Touch(play::TouchChange::Up, 9, {200, 230});
        s.Frames(2);
        s.Console("give Sung 1");
        s.feed->Focus(false);
        s.Frames(10);
        s.feed->Focus(true);
        s.Frames(10);
        s.Hold(KeyCode::Escape, 0.1);  // continue from the pause the focus loss pressed
        s.Hold(KeyCode::D, 1);
        s.recorder->Finish();
        const Scene* scene = s.game->engine().scenes().activeScene();
        if (!scene || scene->name() != "Playing")
            throw std::runtime_error("the game did not start");
        recordedFinal = new play::StateHash(play::HashState(*s.game));
        recordedAds = s.game->services().remoteConfig().GetLong("Time_Show_Ads");
        recording = new fs::path(s.file);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*dir, ec);
        delete dir;
        delete recording;
        delete recordedFinal;
    }

    static play::ReplayData Load() {
        const play::ReplayLoad load = play::ReadReplayFile(*recording);
        if (!load.ok()) throw std::runtime_error(load.error);
        return load.data;
    }

    static fs::path* dir;
    static fs::path* recording;
    static play::StateHash* recordedFinal;
    static std::int64_t recordedAds;
};
fs::path* ReplayTest::dir = nullptr;
fs::path* ReplayTest::recording = nullptr;
play::StateHash* ReplayTest::recordedFinal = nullptr;
std::int64_t ReplayTest::recordedAds = 0;

TEST_F(ReplayTest, TheReplayEndsInTheRecordedState) {
    const play::ReplayData data = Load();
    EXPECT_TRUE(data.complete);
    Replayer r(data, kAssets);
    std::string error;
    ASSERT_TRUE(r.Start(error)) << error;
    const Replayer::Outcome o = r.Play();
    EXPECT_FALSE(o.diverged) << "at frame " << o.frames << ": " << o.recorded.ToString() << " vs "
                             << o.replayed.ToString();
    EXPECT_EQ(o.frames, data.frames);
    EXPECT_EQ(o.replayed, *recordedFinal);
    // The session did play: the console's gift is in the store and the player left the start.
    EXPECT_EQ(r.game().engine().prefs().GetInt("Sung"), 1);
    EXPECT_EQ(o.missedAnswers, 0);
}

// The remote configuration's answer is the recording's, not whatever the file says now.
TEST_F(ReplayTest, TheOutsideAnswersComeFromTheRecording) {
    ASSERT_EQ(recordedAds, 47);
    fs::remove(*dir / "remote_config.json");
    const play::ReplayData data = Load();
    Replayer r(data, kAssets);
    std::string error;
    ASSERT_TRUE(r.Start(error)) << error;
    const Replayer::Outcome o = r.Play();
    EXPECT_FALSE(o.diverged);
    EXPECT_EQ(r.game().services().remoteConfig().GetLong("Time_Show_Ads"), 47);
    Write(*dir / "remote_config.json", R"({"Time_Show_Ads": 47})");
}

TEST_F(ReplayTest, AStrayKeyIsCaughtAtTheFirstCheckpointAfterIt) {
    const play::ReplayData data = Load();
    // During play, while a finger holds the joystick: W as well, which the recording never held.
    const std::uint64_t strayAt = 1010;
    std::uint64_t before = 0, expected = 0;
    for (const play::ReplayRecord& rec : data.records) {
        if (rec.kind != play::RecordKind::Checkpoint) continue;
        if (rec.u < strayAt) before = rec.u;
        if (rec.u >= strayAt) {
            expected = rec.u;
            break;
        }
    }
    ASSERT_GT(expected, 0u);
    Replayer r(data, kAssets);
    std::string error;
    ASSERT_TRUE(r.Start(error)) << error;
    r.AddStrayKey(KeyCode::W, strayAt);
    const Replayer::Outcome o = r.Play();
    ASSERT_TRUE(o.diverged);
    EXPECT_EQ(o.frames, expected);
    EXPECT_EQ(o.lastMatched, before);
    EXPECT_NE(o.recorded.objects, o.replayed.objects);
}

TEST_F(ReplayTest, AReplayCutShortPlaysItsWholeFramesAndMatchesOnTheWay) {
    std::ifstream in(*recording, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const play::ReplayData whole = Load();
    bytes.resize(bytes.size() * 2 / 3);
    const play::ReplayLoad cut = play::ReadReplay(bytes);
    ASSERT_TRUE(cut.ok()) << cut.error;
    EXPECT_FALSE(cut.data.complete);
    EXPECT_LT(cut.data.frames, whole.frames);
    EXPECT_GT(cut.data.frames, whole.frames / 3);
    Replayer r(cut.data, kAssets);
    std::string error;
    ASSERT_TRUE(r.Start(error)) << error;
    const Replayer::Outcome o = r.Play();
    EXPECT_FALSE(o.diverged);
    EXPECT_EQ(o.frames, cut.data.frames);
}

TEST_F(ReplayTest, UntilStopsAtThatSecondOfTheSession) {
    const play::ReplayData data = Load();
    Replayer r(data, kAssets);
    std::string error;
    ASSERT_TRUE(r.Start(error)) << error;
    const Replayer::Outcome o = r.Play(5.0);
    EXPECT_TRUE(o.stopped);
    EXPECT_NEAR(o.seconds, 5.0, 0.02);
    EXPECT_EQ(o.frames, 300u);
}

}  // namespace
}  // namespace gw::desktop
