/*
 * Draws a FrameSnapshot into an OpenGL framebuffer with the shader texts held here. Render
 * prepares the target, draws the outlines, and then has DrawShapes batch the shapes into one
 * instance buffer and draw opaque runs, ground shadows and translucent runs in that order; a
 * camera filter, if set, is a last pass over the finished picture. The passes share OpenGL's
 * global state: DrawOutlines and DrawShadows put back the depth, culling and blending settings
 * they change, because the next pass counts on them. Construction, drawing and destruction all
 * need the OpenGL context to be current.
 */
#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace gw::desktop {
namespace {

// Sun and ambient light are worked out at the corners: exact on the flat faces that make up
// most of the world, smooth on round ones, and the pixels are left the grid and the lamps.
// POINT_LIGHTS is defined ahead of both texts, once per compiled variant.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iGlow;
layout(location = 11) in vec2 iSurface;  // x: emissive, y: pattern (0 none, 1 world, 2 own)
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uAmbientGradient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec3 vWorld;
out vec3 vLight;
#if POINT_LIGHTS > 0
out vec3 vNormal;
#endif
out vec2 vGrid;
flat out vec4 vColor;
flat out vec4 vGlow;
flat out vec2 vSurface;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#if POINT_LIGHTS > 0
    vNormal = n;
#endif
    vec3 ambient = uAmbientSky;
    if (uAmbientGradient != 0) {
        ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                             : mix(uAmbientEquator, uAmbientGround, -n.y);
    }
    // Emissive shapes show their own colour whatever the light.
    vLight = iSurface.x > 0.5 ? vec3(1.0) : ambient + uSunColor * max(dot(n, -uSunDir), 0.0);
    // The grid lies in the plane of the face (patterned shapes are flat-faced, so all corners
    // of a face pick the same plane): in the world, or on the shape itself in metres so that
    // it moves with a door or a lift.
    vec3 at = world.xyz;
    vec3 an = abs(n);
    if (iSurface.y > 1.5) {
        at = aPosition * vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
        an = abs(aNormal);
    }
    vGrid = an.x >= max(an.y, an.z) ? at.zy : (an.y >= an.z ? at.xz : at.xy);
    vColor = iColor;
    vGlow = iGlow;
    vSurface = iSurface;
    gl_Position = uViewProj * world;
}
)";

// Adds the lamps per pixel, then the grid, the glow and the haze. A lamp fades with the square of
// 1 - distance / range, so at half its range a quarter is left and at the full range nothing.
// Quarter-metre lines fade from 3 pixels a cell (fw of 1/12) to nothing at 1.5 pixels. The
// close-up tones start 3.5 m from the eye and are full at 1 m. The haze starts at 25 m and stops
// growing at 97 m, where it covers 0.6 of the colour.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vLight;
#if POINT_LIGHTS > 0
in vec3 vNormal;
#endif
in vec2 vGrid;
flat in vec4 vColor;
flat in vec4 vGlow;
flat in vec2 vSurface;  // x: emissive, y: pattern
#if POINT_LIGHTS > 0
uniform vec4 uPointPosRange[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 fragColor;

// How much of the pixel the lines of one grid cover: `d` is the distance (in metres, per axis)
// to the nearest line, `halfWidth` the line's half width and `perPixel` the pixels a metre
// spans. Lines thinner than a pixel grow fainter instead of breaking up.
float Lines(vec2 d, vec2 perPixel, float halfWidth) {
    vec2 l = clamp((halfWidth - d) * perPixel + 0.5, 0.0, 1.0) *
             min(2.0 * halfWidth * perPixel, vec2(1.0));
    return max(l.x, l.y);
}

// A cheap hash of a cell to [0, 1).
float Hash(vec2 cell) {
    vec3 p3 = fract(vec3(cell.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

// The measuring grid: faint lines every quarter metre, clearer ones every metre and strong
// ones every four, the metre tiles alternately a shade lighter. A grid whose cells shrink to a
// few pixels fades out, so far floors do not shimmer. Up close the quarter-metre cells take
// tones of their own, fading in over the last few metres, so that a wall the player walks up
// to keeps a texture and never fills the view with one flat colour.
float GridShade(float eyeDistance) {
    vec2 p = vGrid;
    vec2 aa = max(fwidth(p), vec2(1e-4));
    float fw = max(aa.x, aa.y);
    vec2 perPixel = 1.0 / aa;
    vec2 quarter = abs(fract(p * 4.0 + 0.5) - 0.5) * 0.25;
    vec2 metre = abs(fract(p + 0.5) - 0.5);
    vec2 major = abs(fract(p * 0.25 + 0.5) - 0.5) * 4.0;
    float lines = max(max(0.09 * clamp(2.0 - fw * 12.0, 0.0, 1.0) * Lines(quarter, perPixel, 0.005),
                          0.18 * clamp(2.0 - fw * 3.0, 0.0, 1.0) * Lines(metre, perPixel, 0.01)),
                      0.28 * clamp(2.0 - fw * 0.75, 0.0, 1.0) * Lines(major, perPixel, 0.018));
    vec2 tile = floor(p);
    float checker = (mod(tile.x + tile.y, 2.0) - 0.5) * clamp(2.0 - fw * 3.0, 0.0, 1.0);
    float near = clamp((3.5 - eyeDistance) * 0.4, 0.0, 1.0);
    float detail = (Hash(floor(p * 4.0)) - 0.5) * 0.36 * near;
    return (1.0 + 0.06 * checker + detail) * (1.0 - lines);
}

void main() {
    vec3 light = vLight;
#if POINT_LIGHTS > 0
    if (vSurface.x < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        for (int i = 0; i < POINT_LIGHTS; ++i) {
            // w holds the inverse of the light's range.
            vec3 d = uPointPosRange[i].xyz - vWorld;
            float d2 = max(dot(d, d), 1e-8);
            float inv = inversesqrt(d2);
            float fall = clamp(1.0 - d2 * inv * uPointPosRange[i].w, 0.0, 1.0);
            light += uPointColor[i] * fall * fall * max(dot(n, d) * inv, 0.0);
        }
    }
#endif
    float eyeDistance = length(vWorld - uEye);
    vec3 base = vColor.rgb;
    if (vSurface.y > 0.5) base *= GridShade(eyeDistance);
    vec3 c = base * light;
    c = mix(c, vGlow.rgb, vGlow.a * 0.6);
    // A little distance haze separates near from far in flat-coloured rooms.
    float fog = clamp((eyeDistance - 25.0) / 120.0, 0.0, 0.6);
    fragColor = vec4(mix(c, uFogColor, fog), vColor.a);
}
)";

// Shadows under characters and items: a quad on the ground around each, darkening what is
// under it towards the middle, softly.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreRadius;
layout(location = 1) in vec4 iNormalStrength;
uniform mat4 uViewProj;
out vec2 vDisc;
flat out float vStrength;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
    vec3 n = normalize(iNormalStrength.xyz);
    vec3 t = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(n, t);
    vec3 p = iCentreRadius.xyz + n * 0.01 + (t * corner.x + b * corner.y) * iCentreRadius.w;
    vDisc = corner;
    vStrength = iNormalStrength.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The shadow is even out to 0.35 of its radius and gone at the edge. The quad's corners lie beyond
// the radius, at a length of about 1.41, so they get an alpha of 0 and the square does not show.
constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vDisc;
flat in float vStrength;
out vec4 fragColor;
void main() {
    float k = 1.0 - smoothstep(0.35, 1.0, length(vDisc));
    fragColor = vec4(0.0, 0.0, 0.0, vStrength * k);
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

// Draws both the crisp line and its glow, which differ in the uniforms alone: the width, and an
// alpha of 1 or 0.3.
constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Makes one triangle that covers the screen from the vertex number alone. Numbers 0, 1 and 2 give
// p as (0,0), (2,0) and (0,2), which are the clip positions (-1,-1), (3,-1) and (-1,3); the part
// inside the screen has vUv running from 0 to 1.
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

// Drops the alpha and scales the colour, so that a light's colour and intensity reach the shaders
// as one vector that may exceed 1.
Vec3 Rgb(const Color& c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}

// The instance attributes of the shape shader, bound to a mesh's vertex array from the
// instance `first` of the buffer on.
void BindInstances(const GlMesh& mesh, GLuint buffer, size_t first) {
    // The vertex array is bound first because it is what records the attribute settings below, and
    // each pointer keeps the buffer that is bound when it is set.
    glBindVertexArray(mesh.vertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(ShapeInstance));
    // An instanced draw in OpenGL 3.3 has no argument for a first instance, so a run that starts
    // at instance 10 is reached by moving every attribute pointer 10 strides into the buffer.
    const size_t base = first * sizeof(ShapeInstance);
    const auto attribute = [&](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex, so
        // all corners of a shape read the same matrix and colour.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix does not fit in one attribute: the model matrix takes locations 2 to 5, a column of
    // four floats each, and the normal matrix 6 to 8 with three floats each. The locations must
    // match kLitVertex, and the fields of ShapeInstance must stay tightly packed floats.
    for (GLuint c = 0; c < 4; ++c)
        attribute(2 + c, 4, offsetof(ShapeInstance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        attribute(6 + c, 3, offsetof(ShapeInstance, normal) + c * 3 * sizeof(float));
    attribute(9, 4, offsetof(ShapeInstance, color));
    attribute(10, 4, offsetof(ShapeInstance, glow));
    attribute(11, 2, offsetof(ShapeInstance, surface));
}

// Compiles the shape shader for an exact number of point lights, which sizes its uniform arrays
// and its loop; with 0 the lamp code is left out altogether.
std::unique_ptr<GlProgram> BuildLit(int pointLights) {
    // The #version line must come before any other code, so the shared texts carry none and get it
    // from here together with the define.
    const std::string head =
        "#version 330 core\n#define POINT_LIGHTS " + std::to_string(pointLights) + "\n";
    return std::make_unique<GlProgram>("greybox/" + std::to_string(pointLights), head + kLitVertex,
                                       head + kLitFragment);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : outline_("outline", kOutlineVertex, kOutlineFragment),
      shadow_("shadow", kShadowVertex, kShadowFragment),
      post_("filter", kPostVertex, kPostFragment) {
    // The variant without lamps is built at once because Lit falls back to it when another one
    // fails.
    lit_[0] = BuildLit(0);
    // A mesh is stored at its kind's number, so the values of ShapeKind have to run from 0 without
    // gaps up to kShapeKindCount.
    for (int k = 0; k < kShapeKindCount; ++k)
        meshes_[static_cast<size_t>(k)] = GlMesh(BuildShapeMesh(static_cast<ShapeKind>(k)));
    glGenVertexArrays(1, &fullscreenVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowBuffer_);
}

// Deletes the objects made by hand in the constructor, and skips names that are still 0.
SceneRenderer::~SceneRenderer() {
    if (shadowBuffer_) glDeleteBuffers(1, &shadowBuffer_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (fullscreenVao_) glDeleteVertexArrays(1, &fullscreenVao_);
}

// Takes a world position to clip space, for a left-handed world and OpenGL's depth range of -1 to
// 1. Unusable camera values are bent into range instead of refused, so the matrix stays finite:
// near and far clips of 0 become 0.001 and 0.01.
glm::mat4 SceneRenderer::ViewProjection(const ViewPoint& view, float aspect) {
    const Vec3 forward = view.rotation * math::kForward;
    // The up direction comes from the view's rotation too, not from the world, so a camera that
    // rolls tilts the picture.
    const Vec3 up = view.rotation * math::kUp;
    const glm::mat4 v = glm::lookAtLH(view.position, view.position + forward, up);
    const float fov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f));
    const glm::mat4 p =
        glm::perspectiveLH_NO(fov, std::max(aspect, 0.01f), std::max(view.nearClip, 0.001f),
                              std::max(view.farClip, view.nearClip + 0.01f));
    return p * v;
}

// Gives the shape shader for a number of lamps, clamped to 0 to kMaxPointLights. The result
// belongs to lit_, which therefore needs kMaxPointLights + 1 places.
GlProgram* SceneRenderer::Lit(int pointLights) {
    pointLights = std::clamp(pointLights, 0, kMaxPointLights);
    std::unique_ptr<GlProgram>& p = lit_[static_cast<size_t>(pointLights)];
    // Built the first time a frame has this many lights; one that fails to build falls back
    // to the variant without point lights.
    if (!p) p = BuildLit(pointLights);
    // A failed variant stays in its place, so it is not compiled again each frame.
    if (!p->valid()) return lit_[0].get();
    return p.get();
}

// Draws runs of instances of one mesh and one variant, in the order given, which carries the depth
// sorting. The runs are ranges of instanceBuffer_, so the instances must be uploaded first.
void SceneRenderer::DrawRuns(const std::vector<DrawRun>& runs, GlProgram& unlit, GlProgram& lit) {
    const GlProgram* current = nullptr;
    for (const DrawRun& run : runs) {
        GlProgram& program = run.pointLit ? lit : unlit;
        // Programs are compared by address, so neighbouring runs of one variant switch nothing,
        // and neither do mixed runs when both references name the same program.
        if (current != &program) {
            program.Use();
            current = &program;
        }
        const GlMesh& mesh = Mesh(run.kind);
        BindInstances(mesh, instanceBuffer_, run.first);
        mesh.DrawInstanced(static_cast<GLsizei>(run.count));
        ++stats_.drawCalls;
    }
}

// Sets what stays the same for the whole frame. Uniform values belong to one program, so each
// variant that draws in the frame needs its own call.
void SceneRenderer::SetFrameUniforms(GlProgram& lit, const FrameSnapshot& frame,
                                     const glm::mat4& viewProj) {
    lit.Use();
    lit.Set("uViewProj", viewProj);
    // The vertex shader takes the dot product with the normal as the cosine of the angle, which
    // holds for a direction of length 1.
    lit.Set("uSunDir", math::Normalized(frame.lights.sunDirection));
    lit.Set("uSunColor", Rgb(frame.lights.sunColor, frame.lights.sunIntensity));
    const AmbientLook& amb = frame.lights.ambient;
    lit.Set("uAmbientGradient", amb.gradient ? 1 : 0);
    lit.Set("uAmbientSky", Rgb(amb.sky));
    lit.Set("uAmbientEquator", Rgb(amb.equator));
    lit.Set("uAmbientGround", Rgb(amb.ground));
    lit.Set("uEye", frame.view.position);
    // The haze takes the background's colour, so distant shapes fade towards what lies behind
    // them.
    lit.Set("uFogColor", Rgb(frame.clearColor));
}

// Batches the shapes, uploads the instances once for both kinds of run, and draws opaque shapes,
// shadows and translucent shapes in that order. Shadows need the ground under them already drawn,
// and the translucent shapes blend over both.
void SceneRenderer::DrawShapes(const FrameSnapshot& frame, const glm::mat4& viewProj) {
    // GatherFrame sorts the lamps by distance from the eye, so cutting the list at kMaxPointLights
    // drops the farthest ones.
    const int points = std::min<int>(static_cast<int>(frame.lights.points.size()), kMaxPointLights);
    lights_.assign(frame.lights.points.begin(), frame.lights.points.begin() + points);
    BuildDrawBatches(frame.shapes, viewProj, frame.view.position, lights_, batches_);
    stats_.shapesDrawn = batches_.instances.size();
    stats_.shapesCulled = batches_.culled;
    // With no shape in view there is no ground to darken either, so the shadows are skipped too
    // and their count stays 0.
    if (batches_.instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Gives the buffer new storage for each frame, so the upload does not have to wait for earlier
    // draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batches_.instances.size() * sizeof(ShapeInstance)),
                 batches_.instances.data(), GL_STREAM_DRAW);

    // Shapes out of every point light's reach take the variant without point lights.
    GlProgram& unlit = *Lit(0);
    GlProgram& lit = *Lit(points);
    SetFrameUniforms(unlit, frame, viewProj);
    // With no lamps, or when the variant failed to build, both references name one program and the
    // second call would repeat the first.
    if (&lit != &unlit) SetFrameUniforms(lit, frame, viewProj);
    if (points > 0) {
        std::array<Vec4, kMaxPointLights> posRange{};
        std::array<Vec3, kMaxPointLights> colour{};
        for (int i = 0; i < points; ++i) {
            const PointLightDraw& p = lights_[static_cast<size_t>(i)];
            // The shader takes the inverse of the range.
            posRange[static_cast<size_t>(i)] = Vec4{p.position, 1.0f / std::max(p.range, 0.001f)};
            colour[static_cast<size_t>(i)] = Rgb(p.color, p.intensity);
        }
        lit.Use();
        // The count equals the length of the shader's arrays, because Lit was asked for the
        // variant with exactly this many lamps.
        lit.Set("uPointPosRange", posRange.data(), points);
        lit.Set("uPointColor", colour.data(), points);
    }

    // Opaque shapes replace what they cover: no blending, nearest first.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(batches_.opaque, unlit, lit);
    DrawShadows(frame, viewProj);
    if (!batches_.translucent.empty()) {
        // Translucent shapes (trigger volumes) over them, farthest first, without depth writes.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(batches_.translucent, unlit, lit);
        // Depth writes must be back on before the next frame, since glClear obeys the depth mask
        // and would otherwise leave the old depths in place.
        glDepthMask(GL_TRUE);
    }
}

// Draws all the frame's shadows in one instanced call. It runs between the opaque and the
// translucent shapes, and leaves blending off and depth writes on.
void SceneRenderer::DrawShadows(const FrameSnapshot& frame, const glm::mat4& viewProj) {
    // Counts the shadows the frame holds, even when the program is not valid and none are drawn.
    stats_.shadows = frame.shadows.size();
    if (frame.shadows.empty() || !shadow_.valid()) return;
    std::vector<Vec4> data;
    data.reserve(frame.shadows.size() * 2);
    for (const BlobShadowDraw& b : frame.shadows) {
        // Two vectors make one shadow, in the order of the inputs of kShadowVertex: centre with
        // radius, then normal with strength.
        data.push_back(Vec4{b.position, b.radius});
        data.push_back(Vec4{b.normal, b.strength});
    }
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vec4)), data.data(),
                 GL_STREAM_DRAW);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        // Both attributes step by 32 bytes, a whole shadow, and the second starts 16 bytes in.
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4),
                              reinterpret_cast<const void*>(a * sizeof(Vec4)));
        glVertexAttribDivisor(a, 1);
    }
    shadow_.Use();
    shadow_.Set("uViewProj", viewProj);
    // Darkens what is already drawn (the ground), never hides it, and writes no depth.
    glEnable(GL_BLEND);
    // The shadow adds no colour and multiplies what is there by 1 - alpha, so a strength of 0.4
    // leaves 0.6 of the ground's brightness in the middle.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // The quad is turned to the ground's normal and its corner order is not matched to the
    // front-face setting, so culling could remove it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quad's depth towards the eye. Together with the 1 cm lift in the shader this keeps
    // it in front of the ground it lies on, where nearly equal depths would flicker.
    glPolygonOffset(-1.0f, -2.0f);
    // The four corners come from gl_VertexID, so the buffer holds data per shadow and none per
    // vertex.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.shadows.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws a widened shell for every highlighted shape, before the shapes themselves are drawn. It
// reads frame.shapes directly rather than the batches, so it does not depend on the culling or
// sorting in DrawShapes.
void SceneRenderer::DrawOutlines(const FrameSnapshot& frame, const glm::mat4& viewProj, int width,
                                 int height) {
    const bool any = std::any_of(frame.shapes.begin(), frame.shapes.end(),
                                 [](const ShapeDraw& s) { return s.outlineWidth > 0; });
    if (!any) return;
    outline_.Use();
    outline_.Set("uViewProj", viewProj);
    // The shader doubles this size because clip space is 2 units wide: at a width of 1920, a line
    // of 3 pixels becomes an offset of 3 * 2 / 1920 = 0.003125.
    outline_.Set("uPixel",
                 Vec2{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Only the far side of the shell is kept. The shape's own front faces, drawn later, are nearer
    // to the eye and cover it, so the part that sticks out around the edge remains.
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
        // A line of 3 pixels gets a glow of 7.5. Depth writes are off for the glow alone, so they
        // are switched for each shape and not once for the pass.
        outline_.Set("uWidth", s.outlineWidth * 2.5f);
        outline_.Set("uColor", Vec4{s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, 0.3f});
        Mesh(s.kind).Draw();
        glDepthMask(GL_TRUE);
        stats_.drawCalls += 2;
    }
    // DrawShapes does not set the depth test or the culled side itself, so they go back to what
    // Render chose.
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

// Draws one whole frame into target. The depth, culling and blending it relies on are set afresh
// here, so it does not matter how the caller left them, apart from depth writes, which have to be
// on for the clear.
void SceneRenderer::Render(const FrameSnapshot& frame, GLuint target, int width, int height,
                           float time) {
    // Cleared before the early return, so a call that draws nothing reports zeros and not the
    // previous frame's figures.
    stats_ = {};
    if (!valid() || width <= 0 || height <= 0) return;
    // The intermediate target is asked for only when a filter is set. If it cannot be made, the
    // frame goes straight to target without the filter.
    const bool filtered = frame.filter != FilterLook::None && sceneTarget_.Ensure(width, height);
    if (filtered) {
        sceneTarget_.Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    // The stencil is cleared with the depth, though nothing uses it: the two share their words,
    // and a clear of the depth alone has to keep the stencil's bits, pixel by pixel.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed: an outward-facing triangle is seen clockwise on screen.
    glFrontFace(GL_CW);

    // The size test above keeps the height from being 0 here.
    const glm::mat4 viewProj =
        ViewProjection(frame.view, static_cast<float>(width) / static_cast<float>(height));
    // Outlines come first so that the shapes can cover the inside of their shells.
    DrawOutlines(frame, viewProj, width, height);
    DrawShapes(frame, viewProj);

    glDisable(GL_DEPTH_TEST);
    // The filter's triangle runs counterclockwise on screen, which counts as a back face here, so
    // it would vanish with culling on.
    glDisable(GL_CULL_FACE);
    if (filtered) {
        // The scene's framebuffer has to be left before its colour texture is read, because
        // sampling a texture that is being drawn to is undefined.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        post_.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget_.colorTexture());
        post_.Set("uScene", 0);
        // The numbers select the branches of kPostFragment. FilterLook::None cannot arrive here,
        // since filtered rules it out.
        post_.Set("uLook", frame.filter == FilterLook::NightVision ? 1 : 2);
        post_.Set("uIntensity", frame.filterIntensity);
        post_.Set("uTime", time);
        post_.Set("uSize", Vec2{static_cast<float>(width), static_cast<float>(height)});
        // The triangle reads no attributes, but the core profile refuses to draw without a bound
        // vertex array, so an empty one is used.
        glBindVertexArray(fullscreenVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }
    // Leaves no vertex array bound, so attribute calls made later by other code cannot change the
    // ones used here.
    glBindVertexArray(0);
    // What draws next (the HUD) finds blending as the frame began with it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace gw::desktop
