// Chapter two's library robot: who it catches, how it chases, how its patrol copes with points
// off the walkable mesh, and that a finished robot stays finished.
#include <gtest/gtest.h>

#include <set>

#include "audio/AudioManagers.h"
#include "enemies/BotChilldren.h"
#include "enemies/ProccessBotMap2.h"
#include "enemies/RandomMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/Services.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/OpenDoor.h"
#include "player/PlayerMovement.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"

namespace {

// A floor, the robot with its two zones at the origin, a player object that only carries the
// movement flags (its movement step is off), the chapter holder and the library door.
struct RobotFixture : ::testing::Test {
    // The runtime owns the scene; the raw pointers below are filled in by the scene builder
    // registered in SetUp, so they are null until the scene has been loaded.
    gw::TestRuntime rt{0.02f};
    RandomMovement* robot = nullptr;
    ProccessBotMap2* detect = nullptr;
    BotChilldren* catchZone = nullptr;
    PlayerMovement* movement = nullptr;
    gw::GameObject* player = nullptr;
    // Holds the same transforms the robot is given, so a test that moves these moves the robot's
    // patrol centres too.
    std::vector<gw::Transform*> centres;
    Map2* map2 = nullptr;
    OpenDoor* door1 = nullptr;

    void SetUp() override {
        ServicesOf(rt.engine());
        rt.Register("S", 0, [this](gw::Scene& s) {
            gw::GameObject& floor = s.CreateObject("Floor");
            floor.transform().SetPosition({0, -0.05f, 0});
            // The slab is 0.1 thick and centred at y = -0.05, so its top lies at y = 0; it reaches
            // 20 units from the origin along x and z.
            floor.AddComponent<gw::NavMeshWalkable>().SetSize({40, 0.1f, 40});

            gw::GameObject& a = s.CreateObject("Audio");
            AudioManagers& audio = a.AddComponent<AudioManagers>();
            audio.SFX = &a.AddComponent<gw::AudioSource>();
            // PlayCount is asked for clips by these names, so the strings here and in the tests
            // must match.
            audio.XanhRun = gw::AudioClip::Create("XanhRun", 1.0f);
            audio.XanhAttack = gw::AudioClip::Create("XanhAttack", 1.0f);
            audio.LamNhams = {gw::AudioClip::Create("LamNham0", 0.5f),
                              gw::AudioClip::Create("LamNham1", 0.5f)};
            s.CreateObject("GameController").AddComponent<GameController>();

            for (int i = 0; i < 3; ++i) {
                gw::GameObject& c = s.CreateObject("Centre" + std::to_string(i));
                // Gives x = -8, 0 and 8, all at z = 8, well inside the floor's 20-unit half size.
                c.transform().SetPosition({-8.0f + 8.0f * static_cast<float>(i), 0, 8});
                centres.push_back(&c.transform());
            }

            gw::GameObject& bot = s.CreateObject("Robot");
            auto& agent = bot.AddComponent<gw::NavMeshAgent>();
            agent.stoppingDistance = 0.5f;
            robot = &bot.AddComponent<RandomMovement>();
            robot->agent = &agent;
            robot->range = 2;
            robot->centrePoints = centres;
            robot->aus = &bot.AddComponent<gw::AudioSource>();
            // Both zones are children of the robot, so they travel with it. This one reaches 8
            // units from the robot along x and z, the catch zone below 1.5.
            gw::GameObject& d = s.CreateObject("Detect", &bot.transform());
            d.AddComponent<gw::BoxCollider>(gw::Vec3{16, 4, 16}).SetIsTrigger(true);
            detect = &d.AddComponent<ProccessBotMap2>();
            detect->animator = &d.AddComponent<gw::Animator>();
            detect->animator->AddParameter("status", 0);
            detect->RandomMovement = robot;
            gw::GameObject& c = s.CreateObject("Catch", &bot.transform());
            c.AddComponent<gw::BoxCollider>(gw::Vec3{3, 4, 3}).SetIsTrigger(true);
            catchZone = &c.AddComponent<BotChilldren>();
            // The three parts point at one another, so these links are made once the robot and
            // both zones exist.
            robot->Bot2 = detect;
            robot->BotChilldren = catchZone;
            catchZone->BotMap2 = detect;
            catchZone->RandomMovement = robot;

            player = &s.CreateObject("Player");
            player->SetTag("Player_Tag");
            player->AddComponent<gw::BoxCollider>(gw::Vec3{0.6f, 1.8f, 0.6f});
            movement = &player->AddComponent<PlayerMovement>();
            // With the movement step off, the flags set by Walking, StoppedInGrace and
            // StandingStill stay as the test left them.
            movement->CheckMovePlayer = false;
            catchZone->PlayerMovement = movement;
            PlaceOutside();

            gw::GameObject& maps = s.CreateObject("MapController");
            MapController& mc = maps.AddComponent<MapController>();
            gw::GameObject& holder = s.CreateObject("Map2", &maps.transform());
            map2 = &holder.AddComponent<Map2>();
            mc.Map2 = map2;
            map2->RandomMovement = robot;
            map2->BotMap = detect;
            gw::GameObject& d1 = s.CreateObject("Door1", &holder.transform());
            door1 = &d1.AddComponent<OpenDoor>();
            door1->animator = &d1.AddComponent<gw::Animator>();
            door1->animator->AddParameter("status", 2);
            // Slot 0 is left null and the library door sits at index 1, the one expected to be
            // open once SetWin has run.
            map2->openDoors = {nullptr, door1};
        });
        rt.Load("S");
        rt.Frames(2);  // starts; the walkable mesh is built
    }

    // At z = -15 the player is clear of the detection zone around the origin, which ends at z =
    // -8, and further still from the centres at z = 8.
    void PlaceOutside() { player->transform().SetPosition({15, 0.9f, -15}); }
    // The given height is ignored: 0.9 is half the 1.8 collider, which puts the feet on the floor
    // at y = 0.
    void PlaceAt(gw::Vec3 p) { player->transform().SetPosition({p.x, 0.9f, p.z}); }
    // The flags the player's movement writes while walking, or after stopping within the grace
    // period, or after it.
    void Walking() {
        detect->checkPlayerMove = true;
        movement->CheckMovePlayer2 = true;
    }
    void StoppedInGrace() {
        detect->checkPlayerMove = false;
        movement->CheckMovePlayer2 = true;
    }
    void StandingStill() {
        detect->checkPlayerMove = false;
        movement->CheckMovePlayer2 = false;
    }
    int Status() const { return detect->animator->GetInteger("status"); }
    // True after a catch and after a win alike, so tests tell the two apart by the count of
    // LosedGame_2_1.
    bool Finished() const {
        return !robot->agent->enabled() && catchZone->isFinish && detect->isWin;
    }
};

TEST_F(RobotFixture, StillPlayerInsideBothZonesIsSafe) {
    robot->SetRun(true);
    // Set before the next frame runs, so the robot first meets the player already standing still.
    StandingStill();
    PlaceAt(robot->transform().position());
    rt.AdvanceSeconds(4);
    EXPECT_FALSE(catchZone->isFinish);
    EXPECT_FALSE(robot->IsMove1) << "a still player draws no chase";
    EXPECT_EQ(rt.EventCount("LosedGame_2_1"), 0);
}

TEST_F(RobotFixture, StoppingInsideTheCatchZoneWithinTheGraceIsCaughtOnce) {
    robot->SetRun(true);
    StoppedInGrace();
    PlaceAt(robot->transform().position());
    rt.Frames(2);
    EXPECT_TRUE(Finished());
    EXPECT_FALSE(detect->CheckMove1);
    EXPECT_EQ(rt.EventCount("LosedGame_2_1"), 0) << "the attack waits for the 1 s turn";
    rt.AdvanceSeconds(1.2);
    EXPECT_EQ(rt.EventCount("LosedGame_2_1"), 1);
    EXPECT_EQ(Status(), RandomMovement::kAttack);
    EXPECT_EQ(rt.PlayCount("XanhAttack"), 1);
    // The player has not been moved and the agent is disabled, so the overlap from the first catch
    // still holds.
    Walking();  // still inside and moving: no second catch
    // Longer than the 1 s turn, so a second catch would have had time to raise its event.
    rt.AdvanceSeconds(2);
    EXPECT_EQ(rt.EventCount("LosedGame_2_1"), 1);
}

TEST_F(RobotFixture, ChaseRetargetsEveryStepWithOneRunningLoopAndStopsOnArrival) {
    robot->SetRun(true);
    rt.Frames(2);
    // The collider spans x = 4.7 to 5.3 and the robot has patrolled for just two frames, so the
    // player is well past the 1.5 catch reach and well within the 8 of detection.
    PlaceAt({5, 0, 0});  // inside detection, outside the catch zone
    Walking();
    rt.Frames(3);
    EXPECT_TRUE(robot->IsMove1);
    EXPECT_FALSE(robot->isRun);
    EXPECT_EQ(Status(), RandomMovement::kRun);
    EXPECT_FLOAT_EQ(robot->agent->speed, RandomMovement::kRunSpeed);
    PlaceAt({5, 0, 2});
    rt.Frames(2);
    EXPECT_NEAR(robot->point.z, 2, 1e-4) << "re-targeted at the player's new spot";
    EXPECT_EQ(rt.PlayCount("XanhRun"), 1) << "the running loop starts once per chase";
    // Freezes the target so the robot can reach it. Its stopping distance of 0.5 is less than the
    // 1.5 catch reach, so it ends with the player inside the catch zone, and the last check shows
    // that standing still prevents a catch.
    StandingStill();
    ASSERT_TRUE(rt.RunUntil([&] { return !robot->IsMove1; }, 5));
    EXPECT_TRUE(robot->isRun) << "patrol resumes after the chase";
    rt.Frames(2);
    EXPECT_FALSE(robot->IsRunAttack);
    EXPECT_FALSE(robot->aus->isPlaying());
    EXPECT_FALSE(catchZone->isFinish);
}

TEST_F(RobotFixture, UnprojectablePatrolPointsAreRetriedUntilOneIsFound) {
    // Far off the floor, which ends at 20, and the small range keeps candidates from straying back
    // onto it.
    for (gw::Transform* c : centres) c->SetPosition({100, 0, 100});
    robot->range = 0.1f;
    robot->SetRun(true);
    rt.AdvanceSeconds(1);
    EXPECT_TRUE(robot->checkRun) << "no walkable point: nothing drawn yet";
    EXPECT_FALSE(robot->agent->hasPath());
    // Every centre is moved, so whichever one is drawn next gives a walkable point.
    for (gw::Transform* c : centres) c->SetPosition({3, 0, 3});
    rt.Frames(2);
    EXPECT_FALSE(robot->checkRun);
    EXPECT_TRUE(robot->agent->hasPath());
    EXPECT_EQ(Status(), RandomMovement::kWalk);
}

TEST_F(RobotFixture, CentresComeFromABagOncePerCycle) {
    robot->points.clear();  // a fresh cycle (the start drew the first centre)
    std::set<gw::Transform*> cycle;
    // Three draws giving three different centres show that none repeats within a cycle.
    for (int i = 0; i < 3; ++i) cycle.insert(robot->RanDom());
    EXPECT_EQ(cycle.size(), 3u);
    EXPECT_TRUE(robot->points.empty());
    EXPECT_NE(robot->RanDom(), nullptr) << "an empty bag refills";
    // The refill puts in three centres and the draw takes one out, leaving two.
    EXPECT_EQ(robot->points.size(), 2u);
}

TEST_F(RobotFixture, BookcasesDoneFinishTheRobotForGood) {
    // Gets the patrol going first, so SetWin has to stop a robot that is under way.
    robot->SetRun(true);
    rt.Frames(5);
    map2->SetWin();
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(Status() == 0 || Status() == 4);
    EXPECT_EQ(door1->animator->GetInteger("status"), OpenDoor::kOpen);
    Walking();
    // Moving inside both zones would normally bring a chase or a catch, so the quiet that follows
    // comes from the finished state.
    PlaceAt(robot->transform().position());
    rt.AdvanceSeconds(2);
    EXPECT_FALSE(robot->IsMove1);
    EXPECT_EQ(rt.EventCount("LosedGame_2_1"), 0);
    // Calls the chase directly, without the detection zone. The point is on the floor, so being
    // unreachable is not what stops it.
    robot->Move1({3, 0, 3});  // a wrong book after the end sends nobody
    EXPECT_FALSE(robot->IsMove1);
}

}  // namespace
