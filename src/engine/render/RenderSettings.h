#pragma once
// The scene's ambient lighting: one flat colour, or a gradient of sky, equator and ground
// colours. It belongs to the scene that is loaded: an unload puts the defaults back, and the
// next scene's builder sets its own.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace gw {

enum class AmbientMode { Skybox, Trilight, Flat };

class RenderSettings final : public EngineModule {
  public:
    explicit RenderSettings(Engine& /*engine*/) {}

    static constexpr Color kDefaultSky{0.212f, 0.227f, 0.259f, 1.0f};
    static constexpr Color kDefaultEquator{0.114f, 0.125f, 0.133f, 1.0f};
    static constexpr Color kDefaultGround{0.047f, 0.043f, 0.035f, 1.0f};

    AmbientMode ambientMode = AmbientMode::Skybox;
    // The flat colour; in the gradient mode the sky colour.
    Color ambientLight = kDefaultSky;
    Color ambientEquatorColor = kDefaultEquator;
    Color ambientGroundColor = kDefaultGround;
    float ambientIntensity = 1.0f;

    Color ambientSkyColor() const { return ambientLight; }
    void SetAmbientSkyColor(const Color& c) { ambientLight = c; }
    // Single-colour mode with `c`.
    void SetFlat(const Color& c) {
        ambientMode = AmbientMode::Flat;
        ambientLight = c;
    }
    void SetTrilight(const Color& sky, const Color& equator, const Color& ground) {
        ambientMode = AmbientMode::Trilight;
        ambientLight = sky;
        ambientEquatorColor = equator;
        ambientGroundColor = ground;
    }

    void Reset() {
        ambientMode = AmbientMode::Skybox;
        ambientLight = kDefaultSky;
        ambientEquatorColor = kDefaultEquator;
        ambientGroundColor = kDefaultGround;
        ambientIntensity = 1.0f;
    }
    void SceneUnloading(Scene& /*scene*/) override { Reset(); }
};

}  // namespace gw
