#pragma once
// Physics layers: 32 slots, named by one fixed table (the names the level data uses), and masks
// made of them. A mask selects the layers a ray, a sweep or an overlap test sees.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace gw {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    // The built-in layers every scene has.
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value_(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // What a query sees when the caller gives no mask: every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers() {
        return LayerMask(~(1u << static_cast<unsigned>(kIgnoreRaycast)));
    }
    static constexpr LayerMask FromLayer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << static_cast<unsigned>(layer))
                                                 : LayerMask();
    }

    // The layer of a name, or -1 for a name the table does not know.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or out-of-range slot.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value_ >> static_cast<unsigned>(layer)) & 1u;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value_ | o.value_); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value_ & o.value_); }
    constexpr LayerMask operator~() const { return LayerMask(~value_); }
    constexpr bool operator==(const LayerMask&) const = default;

  private:
    std::uint32_t value_ = 0;
};

}  // namespace gw
