#pragma once
// Finds the one object a selector names, in the loaded scenes (the active scene and the objects
// that survive loads). Several objects that match equally well make the selector ambiguous: a
// playtest must never depend on which of two look-alikes the engine happens to list first.

#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"
#include "headless/Script.h"

namespace gw::play {

struct Resolution {
    enum class Status { Found, Missing, Ambiguous };
    Status status = Status::Missing;
    // The object found; when ambiguous, one of the equally good matches (they are all active
    // or all inactive).
    GameObject* object = nullptr;
    // Why nothing was found, for the failure report.
    std::string message;
    bool found() const { return status == Status::Found; }
};

class SelectorResolver {
  public:
    // `from` is the player's position, the reference of the nearest-object selectors; without a
    // player those selectors find an object only when exactly one matches.
    Resolution Resolve(const Engine& engine, const Selector& sel, std::optional<Vec3> from);

    // The class name of a component as a script writes it ("ProccessSheriff"): the type's name
    // without its namespace.
    const std::string& ClassName(const Component& c);

  private:
    Resolution ResolvePath(const Engine& engine, const Selector& sel);
    Resolution ResolveNearest(const Engine& engine, const Selector& sel, std::optional<Vec3> from);
    Resolution ResolveType(const Engine& engine, const Selector& sel);

    std::unordered_map<std::type_index, std::string> classNames_;
};

}  // namespace gw::play
