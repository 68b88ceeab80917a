// GLSL texts of the pixel stages. Each port copies its shader's formula
// step by step; ps.1.x ports clamp constants and registers to [-1, 1] as
// that model's registers do.
#include <string>

#include "core/names.h"
#include "gl/programs.h"

namespace d3d9lite {

namespace {

// Shared by every pixel stage: inputs, samplers (unbound ones read the
// caller's fallback), constants and the alpha test on 8-bit alpha.
const char kPixelHeader[] = R"(#version 330 core
in vec4 v_col;
in vec2 v_tex;
out vec4 o_col;
uniform sampler2D s0, s1, s6, s7;
uniform vec4 c[8];
uniform vec4 u_tfactor;
uniform ivec2 u_alpha;
vec4 tex(sampler2D s, float bound, vec2 uv, vec4 unbound) { return bound > 0.5 ? texture(s, uv) : unbound; }
)";

// The case numbers are the D3DCMPFUNC values, with u_alpha holding the function in x and the
// reference in y. Alpha is rounded to 0..255 before comparing, so 0.5 becomes 128: against a
// reference of 128 it passes greater-or-equal and fails greater.
const char kAlphaTestedEmit[] = R"(bool alpha_pass(float a) {
  int v = int(floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5)), r = u_alpha.y;
  switch (u_alpha.x) {
    case 1: return false;
    case 2: return v < r;
    case 3: return v == r;
    case 4: return v <= r;
    case 5: return v > r;
    case 6: return v != r;
    case 7: return v >= r;
    default: return true;
  }
}
void emit(vec4 col) {
  if (!alpha_pass(col.a)) discard;
  o_col = col;
}
)";

// Without the test the stage never discards, which keeps the
// rasteriser on its fast paths.
const char kPlainEmit[] = "void emit(vec4 col) { o_col = col; }\n";

// Which samplers are bound and whether the alpha test runs are part of
// the text, so each combination compiles to its own program.
std::string PixelHeader(const State &state) {
  // An enabled test that always passes counts as no test, so it gets the plain emit.
  bool alpha_test = state.render[D3DRS_ALPHATESTENABLE] && state.render[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS;
  float bound[4];
  for (unsigned i = 0; i < 4; i++) bound[i] = state.textures[kProgramSamplers[i]] ? 1.0f : 0.0f;
  // The header text comes first because GLSL wants the version line before anything else, and both
  // emit variants use names it declares. The four flags land in u_bound as x for s0, y for s1, z
  // for s6 and w for s7, which is how the bodies read them.
  return kPixelHeader + Format("const vec4 u_bound = vec4(%g, %g, %g, %g);\n", bound[0], bound[1], bound[2], bound[3]) +
         (alpha_test ? kAlphaTestedEmit : kPlainEmit);
}

// The constant is clamped before the sum and the sum again after it: 0.5 * 0.8 plus a constant of
// 2.0 gives 1.4, which is held at 1.0. Negative results survive until the last clamp to 0..1.
const char kBasic[] = R"(
void main() {
  vec4 t0 = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1));
  vec4 r0 = clamp(v_col * t0 + clamp(c[0], -1.0, 1.0), -1.0, 1.0);
  emit(clamp(r0, 0.0, 1.0));
}
)";

// The first texture's result is laid over the second by its own alpha: with r1.a at 0.25, a t1 red
// of 0.8 and an r1 red of 0.4 give 0.7. Alpha is then put back to r1.a, since the mix has blended
// that channel too.
const char kTwoTexture[] = R"(
void main() {
  vec4 t0 = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1));
  vec4 t1 = tex(s1, u_bound.y, v_tex, vec4(0, 0, 0, 1));
  vec4 r1 = clamp(v_col * t0 + clamp(c[0], -1.0, 1.0), -1.0, 1.0);
  vec4 r0 = clamp(mix(t1, r1, r1.a), -1.0, 1.0);
  r0.a = r1.a;
  emit(clamp(r0, 0.0, 1.0));
}
)";

// Runs matrix, brightness, contrast and table lookup in that order. c[4] to c[7] are the matrix
// columns, so c[7].xyz is a plain offset. Contrast scales around 0.502: with c[2].y at -0.5, a
// value of 0.752 becomes 0.25, then 0.125, then 0.623. The factor 0.99999 keeps the divisor above
// zero when c[2].y is 1. The final scaling maps 0..1 to 0.0039..0.9959, away from the table's
// edges, and each channel then looks up its own channel in s7.
const char kColorAdjust[] = R"(
void main() {
  vec4 col = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1)) * v_col + c[0];
  col.rgb = clamp((mat4(c[4], c[5], c[6], c[7]) * vec4(col.rgb, 1.0)).xyz, 0.0, 1.0);
  col.rgb = clamp(col.rgb + c[2].x * 0.3921, 0.0, 1.0);
  col.rgb -= 0.502;
  if (c[2].y < 0.0) col.rgb *= 1.0 + c[2].y;
  else col.rgb /= 1.0 - c[2].y * 0.99999;
  col.rgb = clamp(col.rgb + 0.498, 0.0, 1.0);
  col = col * 0.992 + 0.0039;
  vec4 o;
  o.r = tex(s7, u_bound.w, vec2(col.r, 0.5), vec4(0, 0, 0, 1)).r;
  o.g = tex(s7, u_bound.w, vec2(col.g, 0.5), vec4(0, 0, 0, 1)).g;
  o.b = tex(s7, u_bound.w, vec2(col.b, 0.5), vec4(0, 0, 0, 1)).b;
  o.a = tex(s7, u_bound.w, vec2(col.a, 0.5), vec4(0, 0, 0, 1)).a;
  emit(clamp(o, 0.0, 1.0));
}
)";

// The weights add up to 1, so white stays white, and pure red becomes 0.299. Vertex colour is
// applied after the reduction and can therefore still tint the result.
const char kGray[] = R"(
void main() {
  vec4 col = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1));
  col.rgb = vec3(dot(col.rgb, vec3(0.29900, 0.58700, 0.11400)));
  emit(clamp(col * v_col + c[0], 0.0, 1.0));
}
)";

// Keeps the luma and replaces both chroma values with constants, then converts back to RGB. A luma
// of 0.5 comes out near (0.640, 0.497, 0.146) before vertex colour and c[0].
const char kSepia[] = R"(
void main() {
  vec4 col = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1));
  float y = dot(col.rgb, vec3(0.29900, 0.58700, 0.11400));
  vec3 ycc = vec3(y, -0.2, 0.1);
  col.rgb = vec3(dot(vec3(1.0, 0.0, 1.402), ycc), dot(vec3(1.0, -0.34414, -0.71414), ycc),
                 dot(vec3(1.0, 1.772, 0.0), ycc));
  emit(clamp(col * v_col + c[0], 0.0, 1.0));
}
)";

// Shifts each row sideways by a sine of its v coordinate, then wraps u into the range 0 to 0.5. A
// u of -0.1 with an amplitude below 1 first becomes 0.9, then 0.4. The first step must lift
// negative values before the second folds them.
const char kRasterScroll[] = R"(
void main() {
  vec2 uv = v_tex;
  float period = c[1].x, amplitude = c[2].x, offset = c[3].x;
  uv.x += sin((uv.y + offset) * period) * amplitude;
  if (uv.x < 0.0) uv.x += 1.0 * floor(1.0 + amplitude);
  if (uv.x > 0.5) uv.x -= 0.5 * floor(uv.x / 0.5);
  emit(clamp(tex(s0, u_bound.x, uv, vec4(0, 0, 0, 1)) * v_col + c[0], 0.0, 1.0));
}
)";

// Only alpha is blurred, as the mean of a 3 by 3 grid spaced by c[1].xy; three opaque samples
// among clear ones give 0.333. It is written after the colour sum, so neither vertex alpha nor
// c[0].a affects it.
const char kAlphaBlur[] = R"(
void main() {
  vec4 col = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1));
  float a = 0.0;
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++)
      a += tex(s0, u_bound.x, v_tex + vec2(float(i) * c[1].x, float(j) * c[1].y), vec4(0, 0, 0, 1)).a;
  col = col * v_col + c[0];
  col.a = a / 9.0;
  emit(clamp(col, 0.0, 1.0));
}
)";

// Red, green and blue each pick a texel from their own row of s6, and the three RGB results are
// added, so one input channel can feed all outputs. Alpha skips the table but keeps the scaling:
// 1.0 leaves as 0.9959.
const char kToneCurve[] = R"(
void main() {
  vec4 col = tex(s0, u_bound.x, v_tex, vec4(0, 0, 0, 1)) * v_col + c[0];
  col = col * 0.992 + 0.0039;
  vec4 o;
  o.rgb = tex(s6, u_bound.z, vec2(col.r, 0.125), vec4(0, 0, 0, 1)).rgb
        + tex(s6, u_bound.z, vec2(col.g, 0.375), vec4(0, 0, 0, 1)).rgb
        + tex(s6, u_bound.z, vec2(col.b, 0.625), vec4(0, 0, 0, 1)).rgb;
  o.a = col.a;
  emit(clamp(o, 0.0, 1.0));
}
)";

// One argument of a fixed-function stage: its source and modifiers.
std::string Argument(DWORD arg, unsigned stage) {
  std::string value;
  // The low four bits select the source; the modifier flags sit above them.
  switch (arg & 0xF) {
    case D3DTA_DIFFUSE: value = "v_col"; break;
    case D3DTA_CURRENT: value = "cur"; break;
    case D3DTA_TEXTURE: value = Format("t%u", stage); break;
    case D3DTA_TFACTOR: value = "u_tfactor"; break;
    default: value = "vec4(1.0)"; break;
  }
  // Replication is applied before the complement, so a stage 0 texture with both flags becomes
  // (1.0 - (t0).aaaa). The parentheses keep the argument whole inside a product.
  if (arg & D3DTA_ALPHAREPLICATE) value = "(" + value + ").aaaa";
  if (arg & D3DTA_COMPLEMENT) value = "(1.0 - " + value + ")";
  return value;
}

// Returns a bare expression that the caller wraps in a clamp, so 2x and 4x products saturate
// there. The blends pass b first because mix returns its second argument at weight 1, which must
// be a. An operation not listed leaves the running colour unchanged.
std::string Operation(DWORD op, const std::string &a, const std::string &b, unsigned stage) {
  switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE: return a + " * " + b;
    case D3DTOP_MODULATE2X: return "2.0 * " + a + " * " + b;
    case D3DTOP_MODULATE4X: return "4.0 * " + a + " * " + b;
    case D3DTOP_ADD: return a + " + " + b;
    case D3DTOP_ADDSIGNED: return a + " + " + b + " - 0.5";
    case D3DTOP_SUBTRACT: return a + " - " + b;
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + b + ", " + a + ", v_col.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return Format("mix(%s, %s, t%u.a)", b.c_str(), a.c_str(), stage);
    default: return "cur";
  }
}

}  // namespace

// Stages run until the first disabled colour operation; a stage's
// texture is its own sampler (white when unbound), all on texcoord 0.
std::string FixedFunctionSource(const State &state) {
  std::string body = "void main() {\n  vec4 cur = v_col;\n";
  for (unsigned stage = 0; stage < 2; stage++) {
    const auto &s = state.stage[stage];
    // If stage 0 is already disabled, the vertex colour goes out untouched.
    if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    body += Format("  vec4 t%u = tex(s%u, u_bound.%c, v_tex, vec4(1.0));\n", stage, stage, stage ? 'y' : 'x');
    std::string colour = Operation(s[D3DTSS_COLOROP], Argument(s[D3DTSS_COLORARG1], stage),
                                   Argument(s[D3DTSS_COLORARG2], stage), stage);
    // A disabled alpha operation carries the previous alpha on while the colour operation still
    // runs.
    std::string alpha = s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE
                            ? std::string("cur")
                            : Operation(s[D3DTSS_ALPHAOP], Argument(s[D3DTSS_ALPHAARG1], stage),
                                        Argument(s[D3DTSS_ALPHAARG2], stage), stage);
    // Both results are computed from the old cur before it is replaced, so the alpha expression
    // never sees this stage's new colour. The inner braces let the second stage declare rgb and a
    // again.
    body += "  {\n    vec4 rgb = clamp(" + colour + ", 0.0, 1.0);\n    vec4 a = clamp(" + alpha +
            ", 0.0, 1.0);\n    cur = vec4(rgb.rgb, a.a);\n  }\n";
  }
  return PixelHeader(state) + body + "  emit(cur);\n}\n";
}

// A port with no body listed here yields an empty string, without even the header.
std::string PortSource(ShaderPort port, const State &state) {
  const char *body = "";
  switch (port) {
    case ShaderPort::BasicPixel: body = kBasic; break;
    case ShaderPort::TwoTexturePixel: body = kTwoTexture; break;
    case ShaderPort::ColorAdjust: body = kColorAdjust; break;
    case ShaderPort::Gray: body = kGray; break;
    case ShaderPort::Sepia: body = kSepia; break;
    case ShaderPort::RasterScroll: body = kRasterScroll; break;
    case ShaderPort::AlphaBlur: body = kAlphaBlur; break;
    case ShaderPort::ToneCurve: body = kToneCurve; break;
    default: return std::string();
  }
  return PixelHeader(state) + body;
}

}  // namespace d3d9lite
