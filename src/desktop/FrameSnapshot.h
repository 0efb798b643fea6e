#pragma once
// What one frame of the world looks like to the renderer: the view, the lights, the camera's
// filter look and every shape to draw. Gathered from the engine's state each frame, so the
// renderer holds no game state and the gathering can be tested without a graphics context.

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace gw::desktop {

struct ViewPoint {
    Vec3 position{0, 6, -10};
    Quat rotation = math::LookRotation(Vec3{0, -6, 10});
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500;
};

struct PointLightDraw {
    Vec3 position{0, 0, 0};
    Color color{1, 1, 1, 1};
    float range = 10;
    float intensity = 1;
};

// Ambient light: one flat colour, or a sky / equator / ground gradient over the normal's height.
struct AmbientLook {
    bool gradient = false;
    Color sky{0.36f, 0.38f, 0.42f, 1};
    Color equator{0.30f, 0.30f, 0.32f, 1};
    Color ground{0.18f, 0.17f, 0.16f, 1};
};

struct LightRig {
    Vec3 sunDirection = math::Normalized(Vec3{0.35f, -1.0f, 0.55f});  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 0.9f;
    AmbientLook ambient;
    std::vector<PointLightDraw> points;  // the nearest few; the shader takes up to 8
};

enum class FilterLook { None, NightVision, OldTelevision };

struct ShapeDraw {
    ShapeKind kind = ShapeKind::Box;
    glm::mat4 model{1.0f};
    Color color{1, 1, 1, 1};
    bool emissive = false;
    // What the shape stands for: the level's own surfaces carry the measuring grid, what moves
    // carries it on itself, and items and characters stay plain so they stand out.
    ShapeRole role = ShapeRole::Scenery;
    // Highlight: an outline of this width in pixels and colour (0: none), and an inner glow
    // that tints the shape (0 none to 1 full).
    float outlineWidth = 0;
    Color outlineColor{1, 0.85f, 0.2f, 1};
    float glow = 0;
    Color glowColor{1, 0.9f, 0.5f, 1};
};

// A soft round shadow on the ground under a character or an item: the ground point, the
// ground's normal there, the disc's radius and how dark its middle is (0 to 1).
struct BlobShadowDraw {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float radius = 0.5f;
    float strength = 0.5f;
};

struct FrameSnapshot {
    ViewPoint view;
    LightRig lights;
    FilterLook filter = FilterLook::None;
    float filterIntensity = 1;  // 0 (the plain picture) to 1 (the full look)
    Color clearColor{0.10f, 0.11f, 0.14f, 1};
    std::vector<ShapeDraw> shapes;
    std::vector<BlobShadowDraw> shadows;
};

}  // namespace gw::desktop
