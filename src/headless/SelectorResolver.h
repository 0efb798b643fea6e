#pragma once
// Finds the one object a selector names, in the loaded scenes (the active scene and the objects
// that survive loads). Several objects that match equally well make the selector ambiguous: a
// playtest must never depend on which of two look-alikes the engine happens to list first.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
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

// A runner resolves the same few selectors every frame of a walk or a wait, so each answer is
// remembered with the engine's structure stamp and given again while nothing that it depends on
// has changed. Nearest-object selectors remember only which objects qualify by name, tag and
// component; what moves or changes value (positions, an item's kind) is read at every call.
class SelectorResolver {
  public:
    // `from` is the player's position, the reference of the nearest-object selectors; without a
    // player those selectors find an object only when exactly one matches.
    Resolution Resolve(const Engine& engine, const Selector& sel, std::optional<Vec3> from);
    // Whether `sel` is a nearest-object selector, the only kind that `from` matters to.
    static bool MeasuresFromPlayer(const Selector& sel);

    // The class name of a component as a script writes it ("ProccessSheriff"): its registered
    // name, without a namespace.
    static std::string_view ClassName(const Component& c) { return c.componentType().name; }

  private:
    Resolution ResolvePath(const Engine& engine, const Selector& sel);
    Resolution ResolveNearest(const std::vector<GameObject*>& qualified, const Selector& sel,
                              std::optional<Vec3> from);
    Resolution ResolveType(const Engine& engine, const Selector& sel);
    // The active objects that a nearest-object selector may name, before the item kinds.
    static std::vector<GameObject*> Qualified(const Engine& engine, const Selector& sel);

    struct Remembered {
        Selector selector;
        StructureStamp stamp;
        Resolution resolution;               // paths and types
        std::vector<GameObject*> qualified;  // nearest-object selectors
    };
    // By the selector's text; the selector itself is kept to tell two that read alike apart.
    std::unordered_map<std::string, Remembered> remembered_;
};

}  // namespace gw::play
