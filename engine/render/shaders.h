#pragma once

// GLSL sources without a #version line (gl::buildProgram adds the desktop or GLES one). They keep
// to what GLSL ES 3.00 also has.

#include <string_view>

namespace engine::render::shaders {

// Instanced unit boxes. The mesh holds only the +X, +Y and +Z faces; each box mirrors them towards
// the viewer, so only the three faces that can be seen reach the rasterizer (half the triangles of
// a whole cube, and no back faces to cull). Lighting is worked out per vertex (box faces are
// flat), so each pixel only looks up the shadow and applies the fog.
inline constexpr std::string_view kBoxVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec4 a_material;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 u_viewer;  // xyz: the eye, or with w = 1 the direction towards it (orthographic)
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_verticalShade;
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;
uniform vec3 u_fog;  // start, 1 / (end - start), on
uniform bool u_atFarPlane;  // sky-space boxes (clouds) sit behind everything

out vec3 v_base;
out vec3 v_direct;
out vec4 v_shadowCoord;
out float v_fog;
out float v_alpha;

vec3 facingViewer(mat4 world, vec4 viewer) {
  vec3 toViewer = viewer.w > 0.5 ? viewer.xyz : viewer.xyz - world[3].xyz;
  return vec3(dot(toViewer, world[0].xyz) >= 0.0 ? 1.0 : -1.0,
              dot(toViewer, world[1].xyz) >= 0.0 ? 1.0 : -1.0,
              dot(toViewer, world[2].xyz) >= 0.0 ? 1.0 : -1.0);
}

void main() {
  mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
  vec3 side = facingViewer(world, u_viewer);
  vec3 position = a_position * side;
  vec4 worldPosition = world * vec4(position, 1.0);
  vec3 n = normalize(mat3(world) * (a_normal * side));
  vec3 albedo = a_color.rgb;

  float shade = 1.0 - u_verticalShade * (0.5 - position.y);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) * shade;
  float facing = dot(n, u_toLight);
  float diffuse = max(facing, 0.0);
  vec3 toEye = normalize(u_cameraPosition - worldPosition.xyz);
  float specular = facing > 0.0
      ? pow(max(dot(n, normalize(toEye + u_toLight)), 0.0), 24.0) * a_material.y : 0.0;
  float lit = 1.0 - a_material.x;

  v_base = mix(albedo * ambient, albedo, a_material.x);
  v_direct = (albedo * diffuse + vec3(specular)) * u_lightColor * lit * shade;
  vec3 offsetPosition = worldPosition.xyz + n * u_shadowNormalOffset;
  v_shadowCoord = vec4((u_shadowMatrix * vec4(offsetPosition, 1.0)).xyz, a_material.z);
  float distance = length(worldPosition.xyz - u_cameraPosition);
  v_fog = u_fog.z * clamp((distance - u_fog.x) * u_fog.y, 0.0, 1.0);
  v_alpha = a_color.a;
  gl_Position = u_viewProjection * worldPosition;
  if (u_atFarPlane) gl_Position.z = gl_Position.w;
}
)";

// Variants: SHADOWS reads the shadow map, SOFT_SHADOWS filters it with four lookups instead of one.
// Software GL runs both sides of a branch, so variants are compiled rather than switched.
inline constexpr std::string_view kBoxFragment = R"(
uniform vec3 u_fogColor;
#ifdef SHADOWS
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;  // filter radius in texture coordinates
uniform float u_shadowStrength;
#endif

in vec3 v_base;
in vec3 v_direct;
in vec4 v_shadowCoord;
in float v_fog;
in float v_alpha;

layout(location = 0) out vec4 o_color;

#ifdef SHADOWS
float directLight(vec3 c) {
#ifdef SOFT_SHADOWS
  float s = 0.25 * (
      texture(u_shadowMap, vec3(c.xy + vec2(-u_shadowTexel.x, -u_shadowTexel.y), c.z))
    + texture(u_shadowMap, vec3(c.xy + vec2( u_shadowTexel.x, -u_shadowTexel.y), c.z))
    + texture(u_shadowMap, vec3(c.xy + vec2(-u_shadowTexel.x,  u_shadowTexel.y), c.z))
    + texture(u_shadowMap, vec3(c.xy + vec2( u_shadowTexel.x,  u_shadowTexel.y), c.z)));
#else
  float s = texture(u_shadowMap, c);  // one bilinear comparison: a soft texel-wide edge
#endif
  bool inside = all(greaterThan(c, vec3(0.0))) && all(lessThan(c, vec3(1.0)));
  float receive = step(0.5, v_shadowCoord.w);
  return inside ? 1.0 - u_shadowStrength * receive * (1.0 - s) : 1.0;
}
#endif

void main() {
#ifdef SHADOWS
  float light = directLight(v_shadowCoord.xyz);
#else
  float light = 1.0;
#endif
  vec3 rgb = mix(v_base + v_direct * light, u_fogColor, v_fog);
  o_color = vec4(rgb * v_alpha, v_alpha);
}
)";

inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;

uniform mat4 u_lightViewProjection;
uniform vec3 u_lightDirection;

// The faces turned away from the light: their depth keeps acne off the lit faces.
void main() {
  mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
  vec3 side = vec3(dot(u_lightDirection, world[0].xyz) >= 0.0 ? 1.0 : -1.0,
                   dot(u_lightDirection, world[1].xyz) >= 0.0 ? 1.0 : -1.0,
                   dot(u_lightDirection, world[2].xyz) >= 0.0 ? 1.0 : -1.0);
  gl_Position = u_lightViewProjection * (world * vec4(a_position * side, 1.0));
}
)";

inline constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// The sky: a grid over the screen at the far plane, its gradient and broad sun glow worked out per
// vertex. It is drawn after the opaque world, so only the pixels the world leaves open cost
// anything.
inline constexpr std::string_view kSkyVertex = R"(
layout(location = 0) in vec2 a_ndc;

uniform mat3 u_cameraRotation;
uniform vec2 u_tanHalfFov;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_curve;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform float u_glow;

out vec3 v_color;

void main() {
  vec3 d = normalize(u_cameraRotation * vec3(a_ndc * u_tanHalfFov, 1.0));
  vec3 c = d.y >= 0.0 ? mix(u_horizon, u_top, pow(d.y, u_curve))
                      : mix(u_horizon, u_bottom, pow(-d.y, u_curve));
  float toSun = max(dot(d, u_sunDirection), 0.0);
  c += u_sunColor * (u_glow * (0.35 * pow(toSun, 48.0) + 0.18 * pow(toSun, 6.0)));
  v_color = c;
  gl_Position = vec4(a_ndc, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
in vec3 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The sun's disc and tight halo: a small quad around it, blended over the sky.
inline constexpr std::string_view kSunVertex = R"(
layout(location = 0) in vec2 a_ndc;
out vec2 v_ndc;
void main() {
  v_ndc = a_ndc;
  gl_Position = vec4(a_ndc, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSunFragment = R"(
uniform mat3 u_cameraRotation;
uniform vec2 u_tanHalfFov;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_sun;  // cos of the disc's radius, edge softness, glow

in vec2 v_ndc;
layout(location = 0) out vec4 o_color;

void main() {
  vec3 d = normalize(u_cameraRotation * vec3(v_ndc * u_tanHalfFov, 1.0));
  float toSun = max(dot(d, u_sunDirection), 0.0);
  float disc = smoothstep(u_sun.x - u_sun.y, u_sun.x + u_sun.y, toSun);
  float halo = u_sun.z * 0.5 * pow(toSun, 600.0);
  o_color = vec4(u_sunColor * (disc * 1.05 + halo * (1.0 - disc)), disc);
}
)";

// Pictures, world text and trails: camera-space quads built on the CPU.
inline constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;

out vec2 v_uv;
out vec4 v_color;
out float v_mode;
out float v_fog;

void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_mode = a_mode;
  float distance = length(a_position - u_cameraPosition);
  v_fog = u_fog.z * clamp((distance - u_fog.x) * u_fog.y, 0.0, 1.0);
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr std::string_view kOverlayFragment = R"(
uniform sampler2D u_picture;
uniform sampler2D u_glyphs;
uniform vec3 u_fogColor;

in vec2 v_uv;
in vec4 v_color;
in float v_mode;
in float v_fog;

layout(location = 0) out vec4 o_color;

void main() {
  vec4 c = v_color;
  if (v_mode < 0.5) {
    c *= texture(u_picture, v_uv);
  } else if (v_mode < 1.5) {
    c *= texture(u_glyphs, v_uv).r;
  }
  if (c.a < 0.003) discard;
  c.rgb = mix(c.rgb, u_fogColor * c.a, v_fog);
  o_color = c;
}
)";

// The 2D interface: rounded rectangles by distance, pictures and glyphs. The RADIAL variant adds
// the radial fill, which is costly per pixel and so kept to the images that use it.
inline constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec2 a_half;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_fill;
layout(location = 6) in vec4 a_color;

uniform vec2 u_targetSize;

out vec2 v_uv;
out vec2 v_local;
out vec2 v_half;
out vec4 v_shape;
out vec4 v_fill;
out vec4 v_color;

void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_half = a_half;
  v_shape = a_shape;
  v_fill = a_fill;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  vec2 ndc = vec2(a_position.x / u_targetSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_targetSize.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

inline constexpr std::string_view kUiFragment = R"(
uniform sampler2D u_image;
uniform sampler2D u_glyphs;

in vec2 v_uv;
in vec2 v_local;
in vec2 v_half;
in vec4 v_shape;  // corner radius, border width, mode (0 solid, 1 picture, 2 glyph)
in vec4 v_fill;   // radial fill: amount, origin in turns, direction, on
in vec4 v_color;

layout(location = 0) out vec4 o_color;

float shapeCoverage() {
  float r = min(v_shape.x, min(v_half.x, v_half.y));
  vec2 q = abs(v_local) - (v_half - vec2(r));
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  float c = clamp(0.5 - d, 0.0, 1.0);
  if (v_shape.y > 0.0) c *= clamp(0.5 + d + v_shape.y, 0.0, 1.0);
  return c;
}

#ifdef RADIAL
float radialCoverage() {
  // Turns clockwise from the top on screen (y grows downwards).
  float turn = fract(atan(v_local.x, -v_local.y) / 6.2831853);
  float along = fract((turn - v_fill.y) * v_fill.z);
  if (v_fill.x >= 1.0) return 1.0;
  float arc = 6.2831853 * length(v_local);
  float edge = min((v_fill.x - along) * arc, along * arc);
  return clamp(edge + 0.5, 0.0, 1.0);
}
#endif

void main() {
  vec4 c = v_color;
  if (v_shape.z > 1.5) {
    c *= texture(u_glyphs, v_uv).r;
  } else {
    if (v_shape.z > 0.5) c *= texture(u_image, v_uv);
    c *= shapeCoverage();
  }
#ifdef RADIAL
  c *= radialCoverage();
#endif
  o_color = c;
}
)";

}  // namespace engine::render::shaders
