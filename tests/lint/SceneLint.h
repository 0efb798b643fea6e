#pragma once
// The scene lint: looks over built scenes for the ways levels and logic can drift apart, which
// no single playtest shows. An object whose tag string names no tag, a tag on an object that
// nothing in the game reacts to, a reader of a tag that no object carries, and an object whose
// logic reads a number from its name ("Save_05", "Book3", "BoxP12", "Path_L02") while its name
// carries no such number in range.
//
//   SceneLint lint;
//   lint.Inspect(engine, "Playing@4");   // every loaded scene of the engine, inactive objects too
//   ...                                 // more scenes
//   for (const auto& p : lint.Finish()) std::cout << p.where << ": " << p.what << "\n";

#include <map>
#include <set>
#include <string>
#include <vector>

#include "boot/Tag.h"

namespace gw {
class Engine;
class GameObject;
}  // namespace gw

struct LintProblem {
    std::string where;  // the scene's label and the object's path
    std::string what;
};

class SceneLint {
  public:
    // Looks at every object of the engine's loaded scenes, labelled `label` in the report.
    void Inspect(gw::Engine& engine, const std::string& label);
    // The problems of every inspected scene, and the ones only all of them together show: tags
    // carried that nothing handles, and handled tags that no object carries.
    std::vector<LintProblem> Finish() const;

  private:
    void InspectObject(gw::GameObject& obj, const std::string& label);
    void CheckNames(gw::GameObject& obj, const std::string& where);
    void Report(const std::string& where, std::string what);

    std::vector<LintProblem> problems_;
    // Where each tag was first seen on an object.
    std::map<Tag, std::string> carried_;
    // Who handles each tag (a dispatch table or a component that reacts on contact).
    std::map<Tag, std::string> handled_;
};
