/*
 * Drives the play-script runner from script text to verdict. Short scripts are parsed, run against
 * small scenes built in code, and judged by whether they passed, by the text they printed and by
 * what components in the scene recorded. Helper functions hook onFreshGame before the run and
 * register a builder as scene 0, "Loading", so the objects come to life inside the run. Components
 * report back through a Seen record owned by the test, or through the preference store, which the
 * scripts can query themselves. Recording goes through references, so a Seen must outlive the run
 * that fills it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/TempDir.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/services/Services.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "mechanisms/Items.h"
#include "player/FixedTouchField.h"
#include "player/SetCamControl.h"

namespace gw::play {
namespace {

// What the test scene's components saw, for the tests to read.
struct Seen {
    // Stays -1 if Awake did not run or the store had no Coin, so neither can pass for a stored
    // value.
    int coinAtAwake = -1;
    int updates = 0;
    int spaceDowns = 0;
    int spaceHeldFrames = 0;
    // Overwritten in each update, so after a run it holds what the last frame saw.
    float lastVertical = 0;
    int clicks = 0;
    Vec2 clickAt{-1, -1};
};

// The runner finds the player by this class name.
class PlayerMovement : public Behaviour {
    GW_COMPONENT(PlayerMovement, Behaviour);
};

class Probe : public Behaviour {
    GW_COMPONENT(Probe, Behaviour);

  public:
    explicit Probe(Seen& seen) : seen_(seen) {}
    // The default of -1 differs from the 7 a script stores, which shows whether the store was
    // filled before the scene was built.
    void Awake() override { seen_.coinAtAwake = engine().prefs().GetInt("Coin", -1); }
    void Update() override {
        // Counted before the checks below, so the first frame is update 1 and "frame 30" means the
        // 30th call.
        ++seen_.updates;
        const Input& in = engine().input();
        // The first count goes up once per press, the second once per frame the key is down;
        // together they tell a tap from a hold.
        if (in.GetKeyDown(KeyCode::Space)) ++seen_.spaceDowns;
        if (in.GetKey(KeyCode::Space)) ++seen_.spaceHeldFrames;
        seen_.lastVertical = in.GetAxis("Vertical");
        if (in.GetMouseButtonDown(0)) {
            ++seen_.clicks;
            seen_.clickAt = in.mousePosition();
        }
        // A little game: pause at frame 30, move to the menu at frame 90.
        if (seen_.updates == 30) engine().time().timeScale = 0;
        // An equality test on a counter that only grows, so the load is asked for once.
        if (seen_.updates == 90) engine().scenes().LoadScene("MenuGame");
    }

  private:
    Seen& seen_;
};

// Has no behaviour of its own; it gives type:Spinner one object to match.
class Spinner : public Behaviour {
    GW_COMPONENT(Spinner, Behaviour);
};

// Lays out one object or group for each selector rule the scripts test: nesting, shared names,
// inactive objects, items by kind and tagged points. Distances are measured from the player, which
// is left at the origin, so the coordinates below decide which match is nearest. Changing a name,
// tag or position here changes the messages the tests expect.
void BuildTestRoom(Scene& s, Seen& seen) {
    GameObject& root = s.CreateObject("Root");
    root.AddComponent<Probe>(seen);
    GameObject& panel = s.CreateObject("Panel");
    panel.CreateChild("Title");
    // Deep is a grandchild of Panel, so Panel/Deep resolves only if the search goes below direct
    // children.
    panel.CreateChild("Box").CreateChild("Deep");
    // Two active objects with one name make Twin ambiguous, while the two Ghosts below are both
    // inactive and still count as plainly inactive.
    s.CreateObject("Twin");
    s.CreateObject("Twin");
    s.CreateObject("Hidden").SetActive(false);
    s.CreateObject("Ghost").SetActive(false);
    s.CreateObject("Ghost").SetActive(false);
    GameObject& player = s.CreateObject("Player");
    player.AddComponent<PlayerMovement>();
    auto item = [&](const char* name, IdItem kind, const char* tag, float x) {
        GameObject& g = s.CreateObject(name);
        g.AddComponent<Items>(kind);
        g.SetTag(tag);
        g.transform().SetPosition({x, 0, 0});
    };
    item("PinFar", IdItem::pin, "item", 3);
    item("PinNear", IdItem::pin, "item", 1);
    // The closest pin of the three, at 0.5, but tagged "none". The script expects item:pin to be
    // PinNear at distance 1, so the tag has to rule this one out before distances are compared.
    item("PinUsed", IdItem::pin, "none", 0.5f);
    // Carries a tag other than "item" and must still be found as item:NutBamDrone.
    item("PadA", IdItem::NutBamDrone, "DroneMove", -4);
    // The two bullets sit at +2 and -2, both 2 units from the player, so item:Dan has no single
    // nearest match.
    item("BulletA", IdItem::Dan, "item", 2);
    item("BulletB", IdItem::Dan, "item", -2);
    // Both points share a tag. Plain tag:PointSave takes the nearer one, L01 at 5, and
    // tag:PointSave:03 has to reach past it to P03 at 9.
    GameObject& p1 = s.CreateObject("L01");
    p1.SetTag("PointSave");
    p1.transform().SetPosition({0, 0, 5});
    GameObject& p3 = s.CreateObject("P03");
    p3.SetTag("PointSave");
    p3.transform().SetPosition({0, 0, 9});
    s.CreateObject("Wheel").AddComponent<Spinner>();
}

struct Played {
    bool passed = false;
    std::string out;
};

// Parses the text under the name "t.play", which failure messages then quote, and runs it in the
// test room. A parse error is recorded as a test failure but does not stop the run. The caller's
// Seen is filled while the runner plays, and the printed text is collected once it has finished.
Played Play(const std::string& text, Seen& seen, RunOptions options = {}) {
    const ParseResult parsed = ParseScript(text, "t.play");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    std::ostringstream out;
    ScriptRunner runner(std::move(options), out);
    // Has to be set before Play, since the scene must be registered by the time the game starts.
    runner.onFreshGame = [&](Game& g) {
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) { BuildTestRoom(s, seen); });
    };
    Played p;
    p.passed = runner.Play(parsed.script);
    p.out = out.str();
    return p;
}

TEST(ScriptRunnerTest, ChecksThatHoldInTheTestRoom) {
    Seen seen;
    // There is no start command: the first line that needs the game starts it, after the three
    // prefs lines have been stored. A near limit of 0 demands the same position, so it checks
    // which object a selector picked. The expectation behind "if active Hidden" would fail if it
    // ran, so passing proves it was skipped; the next line's condition holds and raises Coin from
    // 7 to 8.
    const Played p = Play(R"(
prefs Coin 7
prefs Speed 1.5
prefs Name "Ana B"
expect scene == Loading
expect scene != MenuGame
expect pref Coin == 7
expect pref Coin > 6.5          # an integer compares with a float
expect pref Speed == 1.5
expect pref Speed >= 1          # and a float with an integer
expect pref Name == "Ana B"
expect pref Missing == 0
expect pref Missing == 0.0
expect pref Missing == ""
expect timescale == 1
expect active Panel/Title
expect active Panel/Deep        # any descendant
expect active Root
expect inactive Hidden
expect inactive Ghost           # two inactive look-alikes are still inactive
expect inactive Nowhere         # what does not exist is inactive
expect inactive Panel/Nowhere
expect active type:Spinner
expect active item:pin
expect near item:pin PinNear 0
expect near item:NutBamDrone PadA 0
expect near tag:PointSave L01 0
expect near tag:PointSave:03 P03 0
expect near Player PinFar 3
if active Hidden then expect scene == Nowhere
if inactive Hidden then prefs Coin 8
expect pref Coin == 8
)",
                          seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.coinAtAwake, 7) << "prefs before the start are in the store before it";
}

TEST(ScriptRunnerTest, FailuresPointAtTheLineAndSayWhatWasFound) {
    // A command that must fail, and a piece of the explanation that must be printed for it.
    struct Case {
        const char* line;
        const char* found;
    };
    // Coin is not set in these runs, so it reads as 0 against a number and as an empty string
    // against text. Root lies within 10 units of either bullet, yet the item:Dan line must fail,
    // because an ambiguous selector is an error whatever the distance.
    const Case cases[] = {
        {"expect scene == MenuGame", "the active scene is Loading"},
        {"expect pref Coin == 3", "pref Coin is 0"},
        {"expect pref Coin == \"x\"", "pref Coin is \"\""},
        {"expect timescale == 0", "the time scale is 1"},
        {"expect active Hidden", "Hidden is inactive"},
        {"expect active Nowhere", "Nowhere does not exist"},
        {"expect inactive Root", "Root is active"},
        {"expect active Twin", "Twin is ambiguous: 2 active objects match it"},
        {"expect inactive Twin", "ambiguous"},
        {"expect near item:Dan Root 10", "BulletA and BulletB are equally near the player"},
        {"expect near PinFar PinNear 1", "PinFar and PinNear are 2.000 apart"},
        {"expect near Nowhere Root 1", "no object Nowhere"},
        {"expect active type:Nothing", "type:Nothing does not exist"},
        {"click Nowhere", "no object Nowhere"},
        {"click Hidden", "Hidden is not active in the hierarchy"},
        {"teleport tag:Nope", "no active object matches tag:Nope"},
        {"until active Hidden within 0.5", "still not so after 0.5 s: Hidden is inactive"},
        {"start", "already started"},
    };
    for (const Case& c : cases) {
        // A new record for each case, otherwise the update counts would add up and break the limit
        // below.
        Seen seen;
        const Played p = Play(std::string("wait 0.1\n") + c.line + "\nwait 1\n", seen);
        EXPECT_FALSE(p.passed) << c.line;
        EXPECT_NE(p.out.find(std::string("t.play:2: ") + c.line + "\n"), std::string::npos)
            << p.out;
        EXPECT_NE(p.out.find(c.found), std::string::npos) << c.line << "\n" << p.out;
        // The first failure ends the script.
        EXPECT_LT(seen.updates, 40) << c.line;
    }
}

TEST(ScriptRunnerTest, AMacrosFailurePointsAtTheUseAndAtTheDefinition) {
    Seen seen;
    const Played p = Play(R"(define check
expect active Root
expect active Hidden
end
wait 0.1
use check
)",
                          seen);
    EXPECT_FALSE(p.passed);
    // The order matters: first the use, then the line inside the definition, then the indented
    // reason.
    EXPECT_NE(
        p.out.find("t.play:6: use check\nt.play:3: expect active Hidden\n    Hidden is inactive"),
        std::string::npos)
        << p.out;
    // Used, its commands run as if written there.
    Seen again;
    const Played q = Play("define twice\nframes 3\nend\nuse twice\nuse twice\n", again);
    EXPECT_TRUE(q.passed) << q.out;
    EXPECT_EQ(again.updates, 7) << "the start's frame and 3 for each use";
}

TEST(ScriptRunnerTest, TimeIsFramesOfSimulatedRealTimeAndGoesOnWhilePaused) {
    Seen seen;
    // The start runs one frame; the game pauses itself at its 30th update and loads the menu at
    // its 90th, which a game-time wait would never reach.
    const Played p = Play(R"(
start
frames 9
until timescale == 0 within 1
expect timescale == 0
wait 1
until scene == MenuGame within 0.5
)",
                          seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.updates, 90);
}

TEST(ScriptRunnerTest, UntilChecksBeforeEachFrame) {
    Seen seen;
    // The second until has a limit of 0 and still passes, because the condition is tested before
    // time is counted against it.
    const Played p = Play("start\nuntil active Root\nuntil scene == Loading within 0\n", seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.updates, 1) << "a check that holds already costs no frame";
}

TEST(ScriptRunnerTest, WaitRoundsToWholeFrames) {
    Seen seen;
    RunOptions o;
    o.dt = 0.1;
    // 0.26 s at 0.1 s a frame is 2.6 frames, which must become 3; cutting off the fraction would
    // give 2. The 1 in the sum below is the frame run by the start.
    EXPECT_TRUE(Play("wait 0.26\n", seen, o).passed);
    EXPECT_EQ(seen.updates, 1 + 3);
}

TEST(ScriptRunnerTest, OverallLimitEndsAScript) {
    Seen seen;
    RunOptions o;
    o.limitSeconds = 2;
    const Played p = Play("wait 1\nuntil scene == Playing within 100\nwait 1\n", seen, o);
    EXPECT_FALSE(p.passed);
    EXPECT_NE(p.out.find("t.play:2: until scene == Playing within 100"), std::string::npos);
    EXPECT_NE(p.out.find("overall limit of 2 s"), std::string::npos) << p.out;
}

TEST(ScriptRunnerTest, KeysAxesAndTaps) {
    Seen seen;
    const Played p = Play(R"(
key tap Space
key down Space
frames 3
key up Space
frames 1
axis 0 0.75 for 0.1
tap 0.5 0.25
)",
                          seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.spaceDowns, 2);
    // One frame for the tap, and three between key down and key up; the frame after the release
    // must not count.
    EXPECT_EQ(seen.spaceHeldFrames, 1 + 3);
    EXPECT_EQ(seen.clicks, 1);
    // Tap positions are fractions of the screen: 0.5 gives 640 and 0.25 gives 180, which fits a
    // screen of 1280 by 720.
    EXPECT_FLOAT_EQ(seen.clickAt.x, 640);
    EXPECT_FLOAT_EQ(seen.clickAt.y, 180);
    // The tap that follows the axis command runs at least one more frame, and that frame sees the
    // released axis.
    EXPECT_FLOAT_EQ(seen.lastVertical, 0) << "the axis is released after its time";
}

TEST(ScriptRunnerTest, AxisIsHeldForItsTime) {
    Seen seen;
    // Nothing follows the axis command, so no later update can overwrite the held value with the
    // released one.
    EXPECT_TRUE(Play("axis 0 -1 for 0.5\n", seen).passed);
    // The last frame of the hold still saw it.
    EXPECT_FLOAT_EQ(seen.lastVertical, -1);
}

// One runner plays two scripts in a row. Without a data directory the second reads Coin as 0,
// although the first stored 5; with one, the 5 is still there for the next script.
TEST(ScriptRunnerTest, EachScriptStartsFresh) {
    const ParseResult write = ParseScript("prefs Coin 5\nexpect pref Coin == 5\n", "w.play");
    const ParseResult read = ParseScript("expect pref Coin == 0\n", "r.play");
    const ParseResult readKept = ParseScript("expect pref Coin == 5\n", "k.play");
    std::ostringstream out;
    {
        ScriptRunner runner({}, out);
        EXPECT_TRUE(runner.Play(write.script));
        EXPECT_TRUE(runner.Play(read.script)) << out.str();
    }
    // Declared before the runner that uses it, so it is destroyed after that runner and the
    // directory lasts as long as it is needed.
    test::TempDir dir;
    RunOptions o;
    o.dataDir = dir.path();
    ScriptRunner runner(o, out);
    EXPECT_TRUE(runner.Play(write.script));
    EXPECT_TRUE(runner.Play(readKept.script)) << "the data directory carries the store over\n"
                                              << out.str();
}

// A player at the origin with a camera pivot 1.6 units up, a sheriff 10 units ahead walking
// along +x at 2 units per second and facing that way, and a high shelf.
class Walker : public Behaviour {
    GW_COMPONENT(Walker, Behaviour);

  public:
    void Update() override {
        // Scaled by the frame's length, so the speed is the same whatever step the runner uses.
        transform().SetPosition(transform().position() + Vec3{2 * engine().time().deltaTime, 0, 0});
    }
};

// Works like Play, but with a scene that has a camera control and a moving target, and under the
// name "p.play". It records nothing from inside the scene, so tests judge it by verdict and
// output.
Played PlayPlayer(const std::string& text) {
    const ParseResult parsed = ParseScript(text, "p.play");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    std::ostringstream out;
    ScriptRunner runner({}, out);
    runner.onFreshGame = [&](Game& g) {
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) {
            GameObject& player = s.CreateObject("Player");
            player.AddComponent<PlayerMovement>();
            GameObject& pivot = player.CreateChild("Pivot");
            pivot.transform().SetLocalPosition({0, 1.6f, 0});
            // The camera control gets a pointer to the pivot's transform, so the pivot must exist
            // first and stay alive as long as the control uses it.
            player.AddComponent<SetCamControl>().camTarget = &pivot.transform();
            GameObject& sheriff = s.CreateObject("Sheriff");
            sheriff.transform().SetPosition({0, 0, 10});
            // A turn of 90 degrees about y faces the sheriff along +x, the way it walks, so behind
            // it means towards -x.
            sheriff.transform().SetEulerAngles({0, 90, 0});
            sheriff.AddComponent<Walker>();
            s.CreateObject("Shelf").transform().SetPosition({0, 21.6f, 20});
        });
    };
    Played p;
    p.passed = runner.Play(parsed.script);
    p.out = out.str();
    return p;
}

TEST(ScriptRunnerTest, TeleportPutsThePlayerThere) {
    // PlayerMovement has no update of its own here, so nothing moves the player away before the
    // distance is checked.
    const Played p = PlayPlayer("teleport Shelf\nexpect near Player Shelf 0.001\n");
    EXPECT_TRUE(p.passed) << p.out;
}

// Uses the driver directly, because a script cannot destroy or switch off the player between
// commands. The driver must not hold on to the first player it found: it has to follow a
// replacement, and to report that there is none once the replacement is inactive.
TEST(ScriptRunnerTest, ThePlayerIsFoundAnewOnceItIsReplacedOrSwitchedOff) {
    Game game;
    game.engine().scenes().Register("Loading", 0, [](Scene& s) {
        s.CreateObject("Player").AddComponent<PlayerMovement>();
        s.CreateObject("Shelf").transform().SetPosition({0, 2, 20});
    });
    SelectorResolver resolver;
    GameDriver driver(game, resolver);
    ASSERT_TRUE(game.Start());
    Engine& e = game.engine();
    GameObject* shelf = e.Find("Shelf");
    // Teleport's result is true when something went wrong, so false means the player was moved.
    EXPECT_FALSE(driver.Teleport(*shelf));
    EXPECT_EQ(driver.PlayerPosition(), (Vec3{0, 2, 20}));

    e.Destroy(e.Find("Player"));
    GameObject& second = e.scenes().activeScene()->CreateObject("Second");
    second.AddComponent<PlayerMovement>();
    game.Tick(1.0f / 60);
    // The new player stands at the origin. Reading (0, 2, 20) here would mean the driver still
    // answered for the destroyed one.
    EXPECT_EQ(driver.PlayerPosition(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(driver.Teleport(*shelf));
    // Read from the object itself, which proves that the second player moved and not just that the
    // driver says so.
    EXPECT_EQ(second.transform().position(), (Vec3{0, 2, 20}));

    second.SetActive(false);
    // With the player inactive the position is empty, and the teleport below returns an error.
    EXPECT_FALSE(driver.PlayerPosition());
    EXPECT_TRUE(driver.Teleport(*shelf));
}

TEST(ScriptRunnerTest, LookAnglesWithinThePitchLimits) {
    // The shelf is 20 up and 20 ahead of the pivot: 45 degrees up, which is within the limits;
    // the pivot's own angles and the kept drag angles agree after frames of dragging nothing.
    const ParseResult parsed = ParseScript("look Shelf\nframes 3\n", "p.play");
    std::ostringstream out;
    ScriptRunner runner({}, out);
    // In degrees, x is the pitch, negative when looking up, and y is the turn to the side.
    Vec2 kept{0, 0};
    Vec3 euler{0, 0, 0};
    runner.onFreshGame = [&](Game& g) {
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) {
            GameObject& player = s.CreateObject("Player");
            player.AddComponent<PlayerMovement>();
            GameObject& pivot = player.CreateChild("Pivot");
            pivot.transform().SetLocalPosition({0, 1.6f, 0});
            SetCamControl& cam = player.AddComponent<SetCamControl>();
            cam.camTarget = &pivot.transform();
            // From the pivot at (0, 1.6, 0) this is 20 units along +x and 20 up, so the wanted
            // turn is 90 degrees and the wanted pitch -45.
            s.CreateObject("Shelf").transform().SetPosition({20, 21.6f, 0});
            s.CreateObject("Floor").transform().SetPosition({0, -100, -1});
        });
    };
    // Copies the angles out while the hook has the game at hand, since the test cannot reach the
    // scene once Play has returned.
    runner.onFinished = [&](Game& g, bool) {
        SetCamControl* cam = g.engine().FindObjectOfType<SetCamControl>();
        // Leaves just this hook if the control is missing; the angles then stay 0 and the checks
        // after the run fail too.
        ASSERT_NE(cam, nullptr);
        kept = cam->tempCamTarget;
        euler = cam->camTarget->eulerAngles();
    };
    EXPECT_TRUE(runner.Play(parsed.script)) << out.str();
    EXPECT_NEAR(kept.y, 90, 1e-3f);
    EXPECT_NEAR(kept.x, -15, 1e-3f) << "45 degrees up is clamped to the upper limit, -15";
    EXPECT_NEAR(euler.y, 90, 1e-2f);
    // The transform reports angles from 0 to 360, so the pitch of -15 reads as 360 - 15 = 345.
    EXPECT_NEAR(euler.x, 345, 1e-2f);
}

TEST(ScriptRunnerTest, FollowKeepsBehindAMovingObject) {
    const Played p = PlayPlayer(
        "follow Sheriff for 3\n"
        "expect near Player Sheriff 1.6\n"
        "expect near Sheriff Player 1.4\n");
    EXPECT_FALSE(p.passed);
    EXPECT_NE(p.out.find("p.play:3: expect near Sheriff Player 1.4"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("are 1.5"), std::string::npos) << p.out;
}

TEST(ScriptRunnerTest, ApproachNeedsAWalkableSurface) {
    const Played p = PlayPlayer("approach Shelf\n");
    EXPECT_FALSE(p.passed);
    // The target point is 2 units short of the shelf on the player's side, at the shelf's height:
    // z is 20 - 2 = 18. The scene has nothing to stand on there.
    EXPECT_NE(p.out.find("no walkable surface near (0.00, 21.60, 18.00), 2 units from Shelf"),
              std::string::npos)
        << p.out;
}

// Mirrors what the game could read of its device and ads into the store, and on keys sends an
// event, plays a muted sound and sets its animator, so scripts can check each through the runner.
class DeviceProbe : public Behaviour {
    GW_COMPONENT(DeviceProbe, Behaviour);

  public:
    void Start() override {
        // The probe adds its own animator, which leaves the other object in this scene without one
        // for the status test.
        animator_ = &gameObject().AddComponent<Animator>();
        source_ = &gameObject().AddComponent<AudioSource>();
        source_->SetMute(true);
        ServicesOf().ads().Init("test");
        ServicesOf().ads().LoadRewardedVideo();
    }
    // Copies the device's state into the store afresh in each frame. A setting changed by a script
    // therefore shows in its prefs only after another frame, which is why the scripts run one
    // before they check.
    void Update() override {
        Services& sv = ServicesOf();
        KeyStore& p = engine().prefs();
        p.SetInt("online", sv.platform().online() ? 1 : 0);
        p.SetString("language", ToString(sv.platform().systemLanguage()));
        p.SetString("platform", ToString(sv.platform().platform()));
        p.SetInt("rewarded", sv.ads().IsRewardedVideoAvailable() ? 1 : 0);
        const Input& in = engine().input();
        if (in.GetKeyDown(KeyCode::E)) sv.analytics().LogEvent("pickup_Card");
        if (in.GetKeyDown(KeyCode::P)) source_->PlayOneShot(AudioClip::Create("PickItem", 0.5f));
        if (in.GetKeyDown(KeyCode::A)) animator_->SetInteger("status", 3);
    }

  private:
    // Creates the module on first use, so it does not matter whether the runner or this component
    // asks for it first.
    Services& ServicesOf() { return engine().ModuleOrCreate<Services>(); }
    // Both pointers are filled in Start, which must have run before a press of P or A reaches
    // Update.
    Animator* animator_ = nullptr;
    AudioSource* source_ = nullptr;
};

// This scene has neither a player nor a camera control, which the test of player commands depends
// on. Scripts read the results through prefs, events, sounds and status, so no Seen is needed.
Played PlayDevice(const std::string& text) {
    const ParseResult parsed = ParseScript(text, "d.play");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    std::ostringstream out;
    ScriptRunner runner({}, out);
    runner.onFreshGame = [&](Game& g) {
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) {
            s.CreateObject("Device").AddComponent<DeviceProbe>();
            s.CreateObject("Plain");
        });
    };
    Played p;
    p.passed = runner.Play(parsed.script);
    p.out = out.str();
    return p;
}

TEST(ScriptRunnerTest, PlayerCommandsWithoutAPlayerSaySo) {
    for (const char* line :
         {"teleport Plain", "approach Plain", "follow Plain for 1", "look Plain", "walk Plain"}) {
        const Played p = PlayDevice(std::string(line) + "\n");
        EXPECT_FALSE(p.passed) << line;
        EXPECT_NE(p.out.find("the game has no"), std::string::npos) << p.out;
    }
}

TEST(ScriptRunnerTest, DeviceDefaultsAndSettings) {
    // Settings are changed one after another in a running game, and the middle block checks that
    // all three hold at the same time.
    const Played p = PlayDevice(R"(
start
frames 1
expect pref online == 1
expect pref language == "English"
expect pref platform == "Desktop"
network off
language ChineseTraditional
platform android
frames 1
expect pref online == 0
expect pref language == "ChineseTraditional"
expect pref platform == "Android"
platform ios
frames 1
expect pref platform == "IPhonePlayer"
)");
    EXPECT_TRUE(p.passed) << p.out;
}

TEST(ScriptRunnerTest, SetupLinesApplyBeforeTheStart) {
    const Played p = PlayDevice(
        "network off\nlanguage Russian\nstart\nexpect pref online == 0\n"
        "expect pref language == \"Russian\"\n");
    EXPECT_TRUE(p.passed) << p.out;
}

TEST(ScriptRunnerTest, RewardedVideosFollowTheChosenOutcome) {
    // The outcome is chosen before the start, so it is in place when the probe asks for a video in
    // its Start.
    const Played p = PlayDevice(R"(
ads rewarded earned
start
until pref rewarded == 1 within 0.1   # filled at once
ads rewarded none
frames 1
expect pref rewarded == 0             # and gone at once
)");
    EXPECT_TRUE(p.passed) << p.out;
}

TEST(ScriptRunnerTest, EventsSoundsAndStatus) {
    // The first two lines show that counts begin at 0. An event named without a comparison passes
    // here with a count of 2, and pickup_Cards stays at 0 because a name must match in full.
    const Played p = PlayDevice(R"(
expect event pickup_Card == 0
expect sound PickItem == 0
key tap E
key tap E
key tap P
key tap A
expect event pickup_Card == 2
expect event pickup_Card
expect sound PickItem       # muted, and still asked for
expect status Device == 3
expect event pickup_Cards == 0
)");
    EXPECT_TRUE(p.passed) << p.out;
    // A new runner counts from zero: one press gives 1, not 3, so the check for 2 or more fails
    // and the message shows the count.
    const Played f = PlayDevice("key tap E\nexpect event pickup_Card >= 2\n");
    EXPECT_NE(
        f.out.find(
            "d.play:2: expect event pickup_Card >= 2\n    event \"pickup_Card\" counted 1 times"),
        std::string::npos)
        << f.out;
    const Played s = PlayDevice("expect status Plain == 3\n");
    EXPECT_NE(s.out.find("Plain has no animator"), std::string::npos) << s.out;
}

}  // namespace
}  // namespace gw::play
