#pragma once
// What an object looks like in the greybox: one primitive shape, sized by the object's transform,
// and what the shape stands for. The desktop renderer draws every active, enabled shape; the
// headless runtime ignores them. State only: nothing here runs per frame.
//
// The primitives have the usual unit sizes, so that a scene builder's scales read as metres:
// a box is 1 x 1 x 1, a sphere 1 across, a capsule and a cylinder 1 across and 2 tall, a plane
// 10 x 10 lying in the XZ plane facing up. The shapes the desktop's models are built from as well:
// a cone 1 across and 1 tall (point up), a ring (torus) 1 across and 0.25 thick lying flat, a
// wedge filling the unit box (its slope faces up and forward, +Z), a dome 1 across and 0.5 tall
// (a half sphere, flat side down). All are centred on the object's position.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Cone, Torus, Wedge, Dome };
inline constexpr int kShapeKindCount = 9;

// What a shape stands for. The renderer gives each role a colour of its own, so the player tells
// items, doors and enemies apart at a glance; triggers are drawn only while the debug view of
// trigger volumes is on.
enum class ShapeRole { Scenery, Floor, Wall, Item, Door, Enemy, Player, Mechanism, Trigger };

class MeshShape final : public Component {
    GW_COMPONENT(MeshShape, Component);

  public:
    explicit MeshShape(ShapeKind kind = ShapeKind::Box, ShapeRole role = ShapeRole::Scenery)
        : kind_(kind), role_(role) {}

    ShapeKind kind() const { return kind_; }
    void SetKind(ShapeKind k) { kind_ = k; }
    ShapeRole role() const { return role_; }
    void SetRole(ShapeRole r) { role_ = r; }

    // A colour of its own; without one the shape takes its role's colour.
    const std::optional<Color>& color() const { return color_; }
    void SetColor(std::optional<Color> c) { color_ = c; }
    Color EffectiveColor() const { return color_ ? *color_ : RoleColor(role_); }

    // Emissive shapes (lamps, glowing pick-ups) are drawn at full brightness whatever the light.
    bool emissive() const { return emissive_; }
    void SetEmissive(bool e) { emissive_ = e; }

    // The greybox palette: muted scenery, warm items, saturated doors and enemies.
    static Color RoleColor(ShapeRole role);

  private:
    ShapeKind kind_;
    ShapeRole role_;
    std::optional<Color> color_;
    bool emissive_ = false;
};

const char* ShapeKindName(ShapeKind kind);
// The kind named so ("box", "sphere", ... as `ShapeKindName` writes them), or none.
std::optional<ShapeKind> ParseShapeKind(std::string_view name);

}  // namespace gw
