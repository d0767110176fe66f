#pragma once
// Shader bodies, written within GLSL ES 3.00 (the header with the version line is added at compile time).

namespace platform::shaders {

inline constexpr const char* SCENE_VS = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vUvRaw;
out vec4 vColor;
void main() {
  vec4 wp = uModel * vec4(aPosition, 1.0);
  vWorldPos = wp.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
  vUvRaw = aUv;
  vColor = aColor;
  gl_Position = uViewProj * wp;
}
)";

// The scene's fragment shader comes in variants chosen per draw by defines: a software rasteriser
// runs both sides of every branch, so a surface pays only for what it uses. TEXTURED: a main texture
// multiplies the colour (a software rasteriser pays for every lookup, even of a white texel);
// PAINTED: a paint texture multiplies the colour; CUTOUT: see-through texels are dropped (opaque
// draws leave it out so that hidden pixels fail the depth test before they are shaded); UNLIT: the
// colour as it is; SHADOWED and SOFT_SHADOWS: one or four filtered shadow lookups.
inline constexpr const char* SCENE_FS = R"(
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vUvRaw;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uColorMultiply;
uniform float uOpacity;
uniform sampler2D uMainTex;
uniform sampler2D uPaintTex;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowWeight;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uMetallic;
uniform vec2 uGlossBand;  // where the highlight fades in, along the cosine to the half vector
uniform float uRim;

// The map compares in hardware with filtering: one lookup blends four depth tests; the soft kind
// takes four such lookups around the point.
float ShadowFactor(vec3 n) {
  // Found here from the world position rather than passed along: one input less for every
  // triangle a software rasteriser sets up and keeps until it is drawn.
  vec4 s = uLightViewProj * vec4(vWorldPos, 1.0);
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, uLightDir), 0.0, 1.0));
  vec3 q = vec3(p.xy, p.z - bias);
#ifdef SOFT_SHADOWS
  vec2 t = 0.75 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.25 * (texture(uShadowMap, q + vec3(-t.x, -t.y, 0.0)) + texture(uShadowMap, q + vec3(t.x, -t.y, 0.0)) +
                      texture(uShadowMap, q + vec3(-t.x, t.y, 0.0)) + texture(uShadowMap, q + vec3(t.x, t.y, 0.0)));
#else
  float lit = texture(uShadowMap, q);
#endif
  bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
  return outside ? 1.0 : lit;
}

void main() {
  vec4 albedo = uColor * vColor * uColorMultiply;
#ifdef TEXTURED
  albedo *= texture(uMainTex, vUv);
#endif
#ifdef PAINTED
  vec4 paint = texture(uPaintTex, vUvRaw);
  albedo.rgb *= paint.rgb;
  albedo.a *= paint.a;
#endif
  float alpha = albedo.a * uOpacity;
#ifdef CUTOUT
  if (alpha < 0.004) discard;
#endif
#ifdef UNLIT
  fragColor = vec4(albedo.rgb, alpha);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, uLightDir);
#ifdef SHADOWED
  float shadow = mix(1.0, ShadowFactor(n), uShadowWeight);
#else
  float shadow = 1.0;
#endif
  // Soft toon: a wide smooth step between the lit side and the ambient-coloured shaded side.
  float band = smoothstep(-0.05, 0.35, ndl) * shadow;
  vec3 color = albedo.rgb * mix(uAmbient, uLightColor, band);
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 h = normalize(uLightDir + v);
  float specular = smoothstep(uGlossBand.x, uGlossBand.y, dot(n, h)) * (0.12 + 0.55 * uMetallic) * shadow;
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * uRim;
  // The rim takes some of the surface's own colour, so dark surfaces do not wash out to pink or grey.
  fragColor = vec4(color + specular * uLightColor + rim * mix(vec3(1.0), albedo.rgb, 0.5) * uLightColor, alpha);
#endif
}
)";

inline constexpr const char* DEPTH_VS = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* DEPTH_FS = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Particles and UI share a textured, coloured quad shader; UI positions are in screen pixels.
inline constexpr const char* QUAD_VS = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* QUAD_FS = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uAlphaOnly;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
  if (fragColor.a < 0.003) discard;
}
)";

// The edge smoothing pass over the frame's scene: where the luma of the corners differs, blend along
// the edge; flat areas cost one lookup and four corner lookups.
inline constexpr const char* SMOOTH_VS = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* SMOOTH_FS = R"(
precision highp float;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 centre = texture(uScene, vUv).rgb;
  float nw = Luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
  float ne = Luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
  float sw = Luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
  float se = Luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
  float m = Luma(centre);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (ne + se) - (nw + sw));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 near = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 far = near * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lf = Luma(far);
  fragColor = vec4((lf < lo || lf > hi) ? near : far, 1.0);
}
)";

}  // namespace platform::shaders
