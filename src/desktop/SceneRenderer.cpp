#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw::desktop {
namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose keeps normals right under non-uniform scale.
    vNormal = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uEmissive;
uniform vec4 uGlow;  // rgb: glow colour, a: strength
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uAmbientGradient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = uAmbientSky;
    if (uAmbientGradient != 0) {
        float h = n.y;
        ambient = h >= 0.0 ? mix(uAmbientEquator, uAmbientSky, h)
                           : mix(uAmbientEquator, uAmbientGround, -h);
    }
    vec3 light = ambient + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float range = max(uPointPosRange[i].w, 0.001);
        float fall = clamp(1.0 - dist / range, 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
    vec3 c = uEmissive != 0 ? uColor.rgb : uColor.rgb * light;
    c = mix(c, uGlow.rgb, uGlow.a * 0.6);
    // A little distance haze separates near from far in flat-coloured rooms.
    float fog = clamp((length(vWorld - uEye) - 25.0) / 120.0, 0.0, 0.6);
    fragColor = vec4(mix(c, uFogColor, fog), uColor.a);
}
)";

// Outlines: the back faces of the shape pushed out along the normal in clip space, so the
// width stays the same number of pixels at any distance.
constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uPixel;
uniform float uWidth;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    vec4 clipN = uViewProj * vec4(n, 0.0);
    vec2 offset = normalize(clipN.xy + vec2(1e-6)) * uPixel * uWidth * 2.0 * clip.w;
    gl_Position = vec4(clip.xy + offset, clip.zw);
}
)";

constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

constexpr const char* kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// 0: as is; 1: night vision (green, brightened, grain, vignette); 2: old television (desaturated,
// scan lines, flicker, rounded vignette, slight colour fringe).
constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform int uLook;
uniform float uIntensity;
uniform float uTime;
uniform vec2 uSize;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec3 plain = texture(uScene, vUv).rgb;
    vec3 c = plain;
    if (uLook == 1) {
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        // Amplified like a light intensifier, saturating softly so bright things stay apart.
        l = 1.0 - exp(-l * 3.0);
        float grain = hash(vUv * uSize + fract(uTime) * 97.0) * 0.18 - 0.09;
        float v = 1.0 - smoothstep(0.45, 0.85, length(vUv - 0.5));
        c = vec3(0.15, 1.0, 0.25) * clamp(l + grain, 0.0, 1.0) * v;
    } else if (uLook == 2) {
        vec2 o = vec2(1.5 / uSize.x, 0.0);
        vec3 s = vec3(texture(uScene, vUv + o).r, c.g, texture(uScene, vUv - o).b);
        float l = dot(s, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(l), s, 0.25);
        float scan = 0.82 + 0.18 * sin(vUv.y * uSize.y * 3.14159);
        float flicker = 0.94 + 0.06 * sin(uTime * 37.0);
        float grain = hash(vUv * uSize + fract(uTime) * 53.0) * 0.1 - 0.05;
        vec2 d = (vUv - 0.5) * vec2(1.0, 0.85);
        float v = 1.0 - smoothstep(0.38, 0.62, length(d));
        c = (c * scan * flicker + grain) * v;
    }
    fragColor = vec4(mix(plain, c, uIntensity), 1.0);
}
)";

Vec3 Rgb(const Color& c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}

}  // namespace

SceneRenderer::SceneRenderer()
    : lit_("greybox", kLitVertex, kLitFragment),
      outline_("outline", kOutlineVertex, kOutlineFragment),
      post_("filter", kPostVertex, kPostFragment) {
    for (int k = 0; k < kShapeKindCount; ++k)
        meshes_[static_cast<size_t>(k)] = GlMesh(BuildShapeMesh(static_cast<ShapeKind>(k)));
    glGenVertexArrays(1, &fullscreenVao_);
}

SceneRenderer::~SceneRenderer() {
    if (fullscreenVao_) glDeleteVertexArrays(1, &fullscreenVao_);
}

glm::mat4 SceneRenderer::ViewProjection(const ViewPoint& view, float aspect) {
    const Vec3 forward = view.rotation * math::kForward;
    const Vec3 up = view.rotation * math::kUp;
    const glm::mat4 v = glm::lookAtLH(view.position, view.position + forward, up);
    const float fov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f));
    const glm::mat4 p =
        glm::perspectiveLH_NO(fov, std::max(aspect, 0.01f), std::max(view.nearClip, 0.001f),
                              std::max(view.farClip, view.nearClip + 0.01f));
    return p * v;
}

void SceneRenderer::DrawShapes(const FrameSnapshot& frame, const glm::mat4& viewProj) {
    lit_.Use();
    lit_.Set("uViewProj", viewProj);
    lit_.Set("uSunDir", math::Normalized(frame.lights.sunDirection));
    lit_.Set("uSunColor", Rgb(frame.lights.sunColor, frame.lights.sunIntensity));
    const AmbientLook& amb = frame.lights.ambient;
    lit_.Set("uAmbientGradient", amb.gradient ? 1 : 0);
    lit_.Set("uAmbientSky", Rgb(amb.sky));
    lit_.Set("uAmbientEquator", Rgb(amb.equator));
    lit_.Set("uAmbientGround", Rgb(amb.ground));
    lit_.Set("uEye", frame.view.position);
    lit_.Set("uFogColor", Rgb(frame.clearColor));
    const int points = std::min<int>(static_cast<int>(frame.lights.points.size()), 8);
    lit_.Set("uPointCount", points);
    for (int i = 0; i < points; ++i) {
        const PointLightDraw& p = frame.lights.points[static_cast<size_t>(i)];
        const std::string idx = std::to_string(i);
        lit_.Set(("uPointPosRange[" + idx + "]").c_str(), Vec4{p.position, p.range});
        lit_.Set(("uPointColor[" + idx + "]").c_str(), Rgb(p.color, p.intensity));
    }

    // Opaque shapes first, then translucent ones (trigger volumes) without depth writes.
    for (int pass = 0; pass < 2; ++pass) {
        const bool translucent = pass == 1;
        glDepthMask(translucent ? GL_FALSE : GL_TRUE);
        for (const ShapeDraw& s : frame.shapes) {
            if ((s.color.a < 0.999f) != translucent) continue;
            lit_.Set("uModel", s.model);
            lit_.Set("uColor", Vec4{s.color.r, s.color.g, s.color.b, s.color.a});
            lit_.Set("uEmissive", s.emissive ? 1 : 0);
            lit_.Set("uGlow", Vec4{s.glowColor.r, s.glowColor.g, s.glowColor.b, s.glow});
            Mesh(s.kind).Draw();
        }
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawOutlines(const FrameSnapshot& frame, const glm::mat4& viewProj, int width,
                                 int height) {
    const bool any = std::any_of(frame.shapes.begin(), frame.shapes.end(),
                                 [](const ShapeDraw& s) { return s.outlineWidth > 0; });
    if (!any) return;
    outline_.Use();
    outline_.Set("uViewProj", viewProj);
    outline_.Set("uPixel",
                 Vec2{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)});
    glCullFace(GL_FRONT);
    glDepthFunc(GL_LEQUAL);
    for (const ShapeDraw& s : frame.shapes) {
        if (s.outlineWidth <= 0) continue;
        outline_.Set("uModel", s.model);
        outline_.Set("uWidth", s.outlineWidth);
        outline_.Set("uColor", Vec4{s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, 1.0f});
        Mesh(s.kind).Draw();
        // The glow: a wider, fainter shell around the crisp line that hides nothing behind it.
        glDepthMask(GL_FALSE);
        outline_.Set("uWidth", s.outlineWidth * 2.5f);
        outline_.Set("uColor", Vec4{s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, 0.3f});
        Mesh(s.kind).Draw();
        glDepthMask(GL_TRUE);
    }
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
}

void SceneRenderer::Render(const FrameSnapshot& frame, GLuint target, int width, int height,
                           float time) {
    if (!valid() || width <= 0 || height <= 0) return;
    const bool filtered = frame.filter != FilterLook::None && sceneTarget_.Ensure(width, height);
    if (filtered) {
        sceneTarget_.Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed: an outward-facing triangle is seen clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const glm::mat4 viewProj =
        ViewProjection(frame.view, static_cast<float>(width) / static_cast<float>(height));
    DrawOutlines(frame, viewProj, width, height);
    DrawShapes(frame, viewProj);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (filtered) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        post_.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget_.colorTexture());
        post_.Set("uScene", 0);
        post_.Set("uLook", frame.filter == FilterLook::NightVision ? 1 : 2);
        post_.Set("uIntensity", frame.filterIntensity);
        post_.Set("uTime", time);
        post_.Set("uSize", Vec2{static_cast<float>(width), static_cast<float>(height)});
        glBindVertexArray(fullscreenVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
}

}  // namespace gw::desktop
