// The scene lint finds what it is there to find: planted faults in an otherwise whole scene (the
// sandbox), and both halves of a tag's pairing (carried but unhandled, handled but uncarried) in
// a small scene of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "lint/SceneLint.h"
#include "mechanisms/IdItem.h"
#include "mechanisms/OpenCot.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/LevelKit.h"
#include "testing/TestRuntime.h"

namespace {

std::vector<LintProblem> Lint(const std::function<void(gw::Scene&)>& build) {
    gw::TestRuntime rt;
    rt.engine().ModuleOrCreate<gw::Services>();
    rt.Register("Fixture", 0, build);
    rt.Load("Fixture");
    rt.Frame();
    SceneLint lint;
    lint.Inspect(rt.engine(), "Fixture");
    return lint.Finish();
}

// The problems that name `needle` in their place or their text.
std::vector<LintProblem> About(const std::vector<LintProblem>& all, const std::string& needle) {
    std::vector<LintProblem> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found), [&](const LintProblem& p) {
        return p.where.find(needle) != std::string::npos ||
               p.what.find(needle) != std::string::npos;
    });
    return found;
}

struct Planted {
    const char* name;  // of the planted object, unique in the sandbox
    std::function<void(gw::Scene&, const char*)> plant;
    const char* says;  // part of the problem's text
};

const Planted kPlanted[] = {
    {"CrateMisTagged", [](gw::Scene& s, const char* n) { s.CreateObject(n).SetTag("PointSve"); },
     "'PointSve' names no tag"},
    {"Save_X5",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeTrigger(s, n, nullptr, {}, {1, 1, 1}, Tag::PointSave);
     },
     "save point"},
    {"SetCameraNine",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeTrigger(s, n, nullptr, {}, {1, 1, 1}, Tag::SetCamera);
     },
     "camera cue"},
    {"SetCamera8",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeTrigger(s, n, nullptr, {}, {1, 1, 1}, Tag::SetCamera);
     },
     "is 8, outside 1 to 7"},
    {"BoxQ01",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeTrigger(s, n, nullptr, {}, {1, 1, 1}, Tag::BoxDrone);
     },
     "area number"},
    {"PinLast",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeItem(s, n, nullptr, {}, static_cast<int>(gw::IdItem::pin));
     },
     "pin number"},
    {"Book7",
     [](gw::Scene& s, const char* n) {
         levelkit::MakeItem(s, n, nullptr, {}, static_cast<int>(gw::IdItem::Sach));
     },
     "is 7, outside 0 to 5"},
};

TEST(SceneLint, FindsEachFaultPlantedInTheSandbox) {
    const std::vector<LintProblem> clean = Lint(BuildSandboxScene);
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(About(clean, p.name).empty()) << "the sandbox already has the fault";
        const std::vector<LintProblem> found = About(Lint([&](gw::Scene& s) {
                                                         BuildSandboxScene(s);
                                                         p.plant(s, p.name);
                                                     }),
                                                     p.name);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].what.find(p.says), std::string::npos) << found[0].what;
    }
}

TEST(SceneLint, PairsCarriedTagsWithTheirHandlers) {
    const auto drone = [](gw::Scene& s) { SetTag(s.CreateObject("Drone"), Tag::Drone); };
    const auto column = [](gw::Scene& s) { s.CreateObject("Column").AddComponent<OpenCot>(); };
    // Both halves: nothing to say.
    EXPECT_TRUE(About(Lint([&](gw::Scene& s) {
                          drone(s);
                          column(s);
                      }),
                      "'Drone'")
                    .empty());
    // A drone with no column switch to open: its tag is handled by nothing.
    const auto unhandled = About(Lint(drone), "'Drone'");
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].what.find("nothing handles"), std::string::npos);
    // A column switch with no drone to open it: it waits for a tag no object carries.
    const auto uncarried = About(Lint(column), "'Drone'");
    ASSERT_EQ(uncarried.size(), 1u);
    EXPECT_NE(uncarried[0].what.find("no object carries"), std::string::npos);
}

TEST(SceneLint, UntaggedAndSpentObjectsNeedNoHandler) {
    EXPECT_TRUE(Lint([](gw::Scene& s) {
                    s.CreateObject("Plain");
                    SetTag(s.CreateObject("Spent"), Tag::None);
                }).empty());
}

}  // namespace
