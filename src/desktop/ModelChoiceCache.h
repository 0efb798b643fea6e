#pragma once
// The model the rules chose for each shape, kept from frame to frame: the rules are matched
// again only for a shape whose facts (name, parent, tag, role, numbers...) have changed since,
// so a frame pays a comparison per shape instead of a walk over every rule.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "desktop/ModelLibrary.h"

namespace gw {
class MeshShape;
}

namespace gw::desktop {

class ModelChoiceCache {
  public:
    // The library's choice for the shape with these facts, matched again only when they differ
    // from the ones it was last matched with (or with another library).
    ModelChoice Choose(const ModelLibrary& library, const MeshShape* shape,
                       const ObjectFacts& facts);
    // Ends a frame: shapes not asked about since the last call are forgotten.
    void EndFrame();

    // How many times the rules were matched, and how many shapes are kept.
    std::size_t matches() const { return matches_; }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        const ModelLibrary* library = nullptr;
        std::string name, parentName, tag;
        ShapeRole role = ShapeRole::Scenery;
        ShapeKind shape = ShapeKind::Box;
        std::optional<std::string> item;
        std::map<std::string, int, std::less<>> numbers;
        ModelChoice choice;
        std::uint32_t frame = 0;
        bool Same(const ModelLibrary& library, const ObjectFacts& facts) const;
    };
    std::unordered_map<const MeshShape*, Entry> entries_;
    std::uint32_t frame_ = 0;
    std::size_t matches_ = 0;
};

}  // namespace gw::desktop
