// The game's own models (assets/models): every file loads whole, every model is some rule's, and
// every thing of the levels the player meets (items, enemies, doors, mechanisms, the drone) is
// drawn with a model of its own rather than as its plain stand-in shape.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "boot/Pref.h"
#include "desktop/ModelLibrary.h"
#include "desktop/SceneGather.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "mechanisms/Items.h"
#include "scenes/AudioHub.h"
#include "scenes/GameSceneBuilders.h"
#include "testing/TestRuntime.h"

namespace gw::desktop {
namespace {

const std::filesystem::path kModels = std::filesystem::path(GW_ASSETS_DIR) / "models";

TEST(GameModels, EveryFileLoadsWhole) {
    LogCapture log;
    const ModelLibrary lib = ModelLibrary::Load(kModels);
    // Only the count: no file, part, colour or rule was skipped.
    for (const std::string& line : log.Lines()) {
        if (line.find("Models:") == std::string::npos) continue;
        EXPECT_NE(line.find(" models and "), std::string::npos) << line;
    }
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kModels)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".model.json")) files.insert(name.substr(0, name.size() - 11));
    }
    const std::vector<std::string> names = lib.modelNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), files);
    EXPECT_GT(lib.ruleCount(), 0u);
}

// Whether the player meets this shape as a thing of its own: what the greybox coloured as an
// item, an enemy, a door or a mechanism, every interactable and the drone.
bool IsAThing(const GameObject& obj, const MeshShape& shape) {
    switch (shape.role()) {
        case ShapeRole::Item:
        case ShapeRole::Enemy:
        case ShapeRole::Door:
        case ShapeRole::Mechanism:
            return true;
        case ShapeRole::Trigger:
            return false;
        default:
            return obj.GetComponent<Items>() != nullptr || obj.tag() == "Drone";
    }
}

std::string PathOf(const GameObject& obj) {
    std::string path = obj.name();
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool ShowsANumber(const Model& m) {
    for (const ModelPart& p : m.parts)
        if (p.digit || p.colour.source == PartColour::Source::Ramp) return true;
    return false;
}

// Every object below `obj`, active or not (what is hidden now shows later).
void Check(const ModelLibrary& lib, const GameObject& obj, std::set<std::string>& used,
           std::vector<std::string>& bare) {
    for (const MeshShape* shape : obj.GetComponents<MeshShape>()) {
        if (shape->role() == ShapeRole::Trigger) continue;
        const ModelChoice choice = lib.Choose(FactsOf(obj, *shape));
        if (!choice.model) {
            if (IsAThing(obj, *shape))
                bare.push_back(fmt::format("{} ({})", PathOf(obj), ShapeKindName(shape->kind())));
            continue;
        }
        used.insert(choice.model->name);
        // A model that shows a number (digits, a card's or a book's colour) gets one.
        if (ShowsANumber(*choice.model) && !choice.number)
            bare.push_back(fmt::format("{} has no number for {}", PathOf(obj), choice.model->name));
    }
    for (const Transform* child : obj.transform().children())
        Check(lib, child->gameObject(), used, bare);
}

// Every thing of the game's scene (its three chapters are all built in it, whichever is played)
// and of the test level has a model, and every model is drawn by one of them.
TEST(GameModels, EveryThingOfTheLevelsHasAModel) {
    const ModelLibrary lib = ModelLibrary::Load(kModels);
    std::set<std::string> used;
    for (const char* level : {"Playing", "Sandbox"}) {
        TestRuntime rt;
        Engine& e = rt.engine();
        e.ModuleOrCreate<Services>();
        Pref::SetPointLoadChapter(e, 0);
        const bool sandbox = std::string_view(level) == "Sandbox";
        rt.Register(level, 2, [sandbox](Scene& s) {
            if (sandbox) {
                BuildSandboxScene(s);
            } else {
                BuildAudioManagers(s);
                BuildPlayingScene(s);
            }
        });
        rt.Load(level);
        rt.Frames(2);
        std::vector<std::string> bare;
        e.ForEachScene([&](Scene& scene) {
            for (const auto& root : scene.roots()) Check(lib, *root, used, bare);
        });
        EXPECT_TRUE(bare.empty()) << fmt::format("{}: {} drawn without a model:\n  {}", level,
                                                 bare.size(), fmt::join(bare, "\n  "));
    }
    for (const std::string& name : lib.modelNames())
        EXPECT_TRUE(used.contains(name)) << "no level draws the model " << name;
}

}  // namespace
}  // namespace gw::desktop
