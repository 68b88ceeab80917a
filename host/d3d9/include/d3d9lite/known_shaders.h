/* The shader texts the game builds, and the ports that run them.
 *
 * The layer has no general shader compiler: the assembler and compiler of
 * d3dx9.h recognise exactly these texts (ignoring comments and the amount
 * of white space) and hand out byte code naming a port, a shader that each
 * executor implements. Constants sit on fixed registers, given in each
 * text. A text the registry does not know fails to compile. */
#ifndef D3D9LITE_KNOWN_SHADERS_H
#define D3D9LITE_KNOWN_SHADERS_H

namespace d3d9lite {

enum class ShaderPort : unsigned {
  None = 0,
  Vertex2D,        // position x c0..c3, colour x c4, texcoord through
  BasicPixel,      // texel x diffuse + c0
  TwoTexturePixel, // coloured texel over texture 1 by its own alpha
  ColorAdjust,     // colour matrix, brightness and contrast, tone curves
  Gray,
  Sepia,
  RasterScroll,
  AlphaBlur,
  ToneCurve,       // three ramps of sampler 6 summed
};

/* Assembly: the engine's shared vertex shader. */
inline constexpr const char kVertex2DAsm[] =
    "vs.1.1\t// 2D vertices through the projection\n"
    "dcl_position\tv0\n"
    "dcl_color\tv1\n"
    "dcl_texcoord0\tv2\n"
    "m4x4\toPos, v0, c0\n"
    "mul\toD0, v1, c4\n"
    "mov\toT0.xy, v2\n";

/* Assembly: texel times diffuse plus the add colour. */
inline constexpr const char kBasicPixelAsm[] =
    "ps.1.1\t// texel x diffuse + add colour\n"
    "tex\tt0\n"
    "mad\tr0, v0, t0, c0\n";

/* Assembly: the coloured texel blended over texture 1 by its alpha. */
inline constexpr const char kTwoTexturePixelAsm[] =
    "ps.1.1\t// coloured texel over the second texture\n"
    "tex\tt0\n"
    "tex\tt1\n"
    "mad\tr1, v0, t0, c0\n"
    "lrp\tr0, r1.a, r1, t1\n"
    "mov\tr0.a, r1.a\n";

/* HLSL, entry "main", ps_2_b. */
inline constexpr const char kColorAdjustHlsl[] =
    "sampler2D input : register(s0);\n"
    "sampler2D curveMap : register(s7);\n"
    "float4 g_addColor : register(c0);\n"
    "float4 g_colorShift : register(c1);\n"
    "float4 g_contrast : register(c2);\n"
    "float4x4 g_colorMatrix : register(c4);\n"
    "float4 main(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv) * d + g_addColor;\n"
    "    c.rgb = saturate(mul(g_colorMatrix, float4(c.rgb, 1)).xyz);\n"
    "    c.rgb = saturate(c.rgb + g_contrast.x * 0.3921);\n"
    "    c.rgb -= 0.502;\n"
    "    if (g_contrast.y < 0) c.rgb *= 1 + g_contrast.y;\n"
    "    else c.rgb /= 1 - g_contrast.y * 0.99999;\n"
    "    c.rgb = saturate(c.rgb + 0.498);\n"
    "    c = c * 0.992 + 0.0039;\n"
    "    float4 o;\n"
    "    o.r = tex2D(curveMap, float2(c.r, 0.5)).r;\n"
    "    o.g = tex2D(curveMap, float2(c.g, 0.5)).g;\n"
    "    o.b = tex2D(curveMap, float2(c.b, 0.5)).b;\n"
    "    o.a = tex2D(curveMap, float2(c.a, 0.5)).a;\n"
    "    return saturate(o);\n"
    "}\n";

/* HLSL, entry "RenderGrayPixelShader", ps_2_b. */
inline constexpr const char kGrayHlsl[] =
    "sampler2D input : register(s0);\n"
    "float4 g_pixelColor : register(c0);\n"
    "float4 RenderGrayPixelShader(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv);\n"
    "    c.rgb = dot(c.rgb, float3(0.29900, 0.58700, 0.11400));\n"
    "    return c * d + g_pixelColor;\n"
    "}\n";

/* HLSL, entry "RenderSepiaPixelShader", ps_2_b. */
inline constexpr const char kSepiaHlsl[] =
    "sampler2D input : register(s0);\n"
    "float4 g_pixelColor : register(c0);\n"
    "float4 RenderSepiaPixelShader(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv);\n"
    "    float y = dot(c.rgb, float3(0.29900, 0.58700, 0.11400));\n"
    "    float3 ycc = float3(y, -0.2, 0.1);\n"
    "    float3x3 toRgb = { 1.0, 0.0, 1.402,  1.0, -0.34414, -0.71414,  1.0, 1.772, 0.0 };\n"
    "    c.rgb = mul(toRgb, ycc);\n"
    "    return c * d + g_pixelColor;\n"
    "}\n";

/* HLSL, entry "RasterScrollShader", ps_2_b. */
inline constexpr const char kRasterScrollHlsl[] =
    "sampler2D input : register(s0);\n"
    "float4 g_addColor : register(c0);\n"
    "float g_period : register(c1);\n"
    "float g_amplitude : register(c2);\n"
    "float g_offset : register(c3);\n"
    "float4 RasterScrollShader(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    uv.x += sin((uv.y + g_offset) * g_period) * g_amplitude;\n"
    "    if (uv.x < 0) uv.x += 1 * floor(1 + g_amplitude);\n"
    "    if (uv.x > 0.5) uv.x -= 0.5 * floor(uv.x / 0.5);\n"
    "    return tex2D(input, uv) * d + g_addColor;\n"
    "}\n";

/* HLSL, entry "AlphaBlurShader", ps_2_b. */
inline constexpr const char kAlphaBlurHlsl[] =
    "sampler2D input : register(s0);\n"
    "float4 g_addColor : register(c0);\n"
    "float4 g_offset : register(c1);\n"
    "float4 AlphaBlurShader(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv);\n"
    "    float a = 0;\n"
    "    for (int i = -1; i <= 1; i++)\n"
    "        for (int j = -1; j <= 1; j++)\n"
    "            a += tex2D(input, uv + float2(i * g_offset.x, j * g_offset.y)).a;\n"
    "    c = c * d + g_addColor;\n"
    "    c.a = a / 9;\n"
    "    return c;\n"
    "}\n";

/* HLSL, entry "HSVPixelShader", ps_2_b. As the game ships it, the
 * multiplier g_mul is never declared: the text does not compile. */
inline constexpr const char kHsvHlsl[] =
    "sampler2D input : register(s0);\n"
    "float4 g_addColor : register(c0);\n"
    "float4 g_hsv : register(c1);\n"
    "float3 ToHls(float3 c)\n"
    "{\n"
    "    float hi = max(c.r, max(c.g, c.b));\n"
    "    float lo = min(c.r, min(c.g, c.b));\n"
    "    float l = (hi + lo) / 2;\n"
    "    if (hi - lo < 1.0 / 256) return float3(0, l, 0);\n"
    "    float s = l <= 0.5 ? (hi - lo) / (hi + lo) : (hi - lo) / (2 - hi - lo);\n"
    "    float h = c.r == hi ? (c.g - c.b) / (hi - lo)\n"
    "            : c.g == hi ? 2 + (c.b - c.r) / (hi - lo) : 4 + (c.r - c.g) / (hi - lo);\n"
    "    h *= 60;\n"
    "    if (h < 0) h += 360;\n"
    "    return float3(h, l, s);\n"
    "}\n"
    "float Channel(float a, float b, float h)\n"
    "{\n"
    "    h = h >= 360 ? h - 360 : h < 0 ? h + 360 : h;\n"
    "    if (h < 60) return a + (b - a) * h / 60;\n"
    "    if (h < 180) return b;\n"
    "    if (h < 240) return a + (b - a) * (240 - h) / 60;\n"
    "    return a;\n"
    "}\n"
    "float3 ToRgb(float3 hls)\n"
    "{\n"
    "    float l = hls.y, s = hls.z;\n"
    "    float b = l <= 0.5 ? l * (1 + s) : l + s - l * s;\n"
    "    float a = 2 * l - b;\n"
    "    return float3(Channel(a, b, hls.x + 120), Channel(a, b, hls.x), Channel(a, b, hls.x - 120));\n"
    "}\n"
    "float Raise(float v, float p)\n"
    "{\n"
    "    return p > 0 ? v + (1 - v) * pow(p, 2.2) : v * (p + 1);\n"
    "}\n"
    "float4 HSVPixelShader(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv);\n"
    "    float3 hls = ToHls(c.rgb);\n"
    "    float S = Raise(hls.z, g_hsv.y);\n"
    "    hls.y = Raise(hls.y, g_hsv.z);\n"
    "    hls.x = fmod(hls.x * g_mul + g_hsv.x * 360, 360);\n"
    "    hls.z = hls.z * g_mul + S * (1 - g_mul);\n"
    "    c.rgb = ToRgb(hls);\n"
    "    return c * d + g_addColor;\n"
    "}\n";

/* HLSL, entry "main", ps_2_b: the tone-curve recolouring. */
inline constexpr const char kToneCurveHlsl[] =
    "sampler2D input : register(s0);\n"
    "sampler2D toneCurveMap : register(s6);\n"
    "float4 g_addColor : register(c0);\n"
    "float4 main(float4 d : COLOR0, float2 uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    float4 c = tex2D(input, uv) * d + g_addColor;\n"
    "    c = c * 0.992 + 0.0039;\n"
    "    float4 o;\n"
    "    o.rgb = tex2D(toneCurveMap, float2(c.r, 0.125)).rgb\n"
    "          + tex2D(toneCurveMap, float2(c.g, 0.375)).rgb\n"
    "          + tex2D(toneCurveMap, float2(c.b, 0.625)).rgb;\n"
    "    o.a = c.a;\n"
    "    return saturate(o);\n"
    "}\n";

}  // namespace d3d9lite

#endif
