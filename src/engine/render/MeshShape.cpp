/*
 * Maps shape roles to palette colours, and shape kinds to names and back. Parsing has no table of
 * its own: it compares against the names the forward mapping writes, so the two directions cannot
 * drift apart.
 */
#include "engine/render/MeshShape.h"

namespace gw {

Color MeshShape::RoleColor(ShapeRole role) {
    switch (role) {
        case ShapeRole::Scenery:
            return {0.62f, 0.60f, 0.56f, 1};
        case ShapeRole::Floor:
            return {0.42f, 0.40f, 0.37f, 1};
        case ShapeRole::Wall:
            return {0.55f, 0.53f, 0.50f, 1};
        case ShapeRole::Item:
            return {0.98f, 0.78f, 0.20f, 1};
        case ShapeRole::Door:
            return {0.20f, 0.45f, 0.95f, 1};
        case ShapeRole::Enemy:
            return {0.90f, 0.18f, 0.15f, 1};
        case ShapeRole::Player:
            return {0.25f, 0.85f, 0.45f, 1};
        case ShapeRole::Mechanism:
            return {0.70f, 0.35f, 0.90f, 1};
        // The one translucent entry, with an alpha of 0.35.
        case ShapeRole::Trigger:
            return {0.20f, 0.95f, 0.95f, 0.35f};
    }
    // Reached only by a value outside the enumerators; opaque magenta stands apart from the
    // palette.
    return {1, 0, 1, 1};
}

const char* ShapeKindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "box";
        case ShapeKind::Sphere:
            return "sphere";
        case ShapeKind::Capsule:
            return "capsule";
        case ShapeKind::Cylinder:
            return "cylinder";
        case ShapeKind::Plane:
            return "plane";
        case ShapeKind::Cone:
            return "cone";
        case ShapeKind::Torus:
            return "torus";
        case ShapeKind::Wedge:
            return "wedge";
        case ShapeKind::Dome:
            return "dome";
    }
    return "?";
}

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
    // Relies on the enumerators running from 0 without gaps and on kShapeKindCount matching them:
    // a kind added past the count would have a name but never parse. The match is exact, so "Box"
    // gives none.
    for (int i = 0; i < kShapeKindCount; ++i) {
        const auto kind = static_cast<ShapeKind>(i);
        if (name == ShapeKindName(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace gw
