/*
 * Recognises shader sources by looking them up in a fixed table instead of parsing them.
 * FindKnownShader normalises and hashes the caller's text, then does the same to the entries whose
 * kind, profile and entry name match. Since both sides pass through the same functions, no stored
 * hash has to follow a change to them. The pointer returned leads into the static table and must
 * not be freed.
 */
#include "d3dx/shader_registry.h"

#include <cctype>
#include <cstring>

namespace d3d9lite {

static const std::vector<KnownShader> &Registry() {
  // Built on the first call and constant afterwards, so entry addresses stay valid. Constants list
  // name, first register and register count: g_colorMatrix takes registers 4 to 7. Two entries
  // share ps_2_b and main, and only their texts tell them apart.
  static const std::vector<KnownShader> known = {
      {ShaderSource::Assembly, "", "", kVertex2DAsm, ShaderPort::Vertex2D, nullptr, {}},
      {ShaderSource::Assembly, "", "", kBasicPixelAsm, ShaderPort::BasicPixel, nullptr, {}},
      {ShaderSource::Assembly, "", "", kTwoTexturePixelAsm, ShaderPort::TwoTexturePixel, nullptr, {}},
      {ShaderSource::Hlsl, "ps_2_b", "main", kColorAdjustHlsl, ShaderPort::ColorAdjust, nullptr,
       {{"g_addColor", 0, 1}, {"g_colorShift", 1, 1}, {"g_contrast", 2, 1}, {"g_colorMatrix", 4, 4}}},
      {ShaderSource::Hlsl, "ps_2_b", "RenderGrayPixelShader", kGrayHlsl, ShaderPort::Gray, nullptr,
       {{"g_pixelColor", 0, 1}}},
      {ShaderSource::Hlsl, "ps_2_b", "RenderSepiaPixelShader", kSepiaHlsl, ShaderPort::Sepia, nullptr,
       {{"g_pixelColor", 0, 1}}},
      {ShaderSource::Hlsl, "ps_2_b", "RasterScrollShader", kRasterScrollHlsl, ShaderPort::RasterScroll, nullptr,
       {{"g_addColor", 0, 1}, {"g_period", 1, 1}, {"g_amplitude", 2, 1}, {"g_offset", 3, 1}}},
      {ShaderSource::Hlsl, "ps_2_b", "AlphaBlurShader", kAlphaBlurHlsl, ShaderPort::AlphaBlur, nullptr,
       {{"g_addColor", 0, 1}, {"g_offset", 1, 1}}},
      {ShaderSource::Hlsl, "ps_2_b", "HSVPixelShader", kHsvHlsl, ShaderPort::None,
       "(62,20): error X3004: undeclared identifier 'g_mul'", {}},
      {ShaderSource::Hlsl, "ps_2_b", "main", kToneCurveHlsl, ShaderPort::ToneCurve, nullptr, {{"g_addColor", 0, 1}}},
  };
  return known;
}

// The dot counts as part of a word, so "1 .5" does not merge into "1.5".
static bool IsWordChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '.'; }

std::string NormaliseShaderText(const char *text, size_t length) {
  std::string out;
  bool pending_space = false;
  for (size_t i = 0; i < length; i++) {
    char c = text[i];
    if (c == '/' && i + 1 < length && text[i + 1] == '/') {
      while (i < length && text[i] != '\n') i++;
      // The loop's own i++ skips the newline, so the gap is recorded here; otherwise words on
      // either side of the comment would join.
      pending_space = true;
      continue;
    }
    if (c == '/' && i + 1 < length && text[i + 1] == '*') {
      const char *end = strstr(text + i + 2, "*/");
      // Leaves i on the closing slash, which the loop then steps over. A comment without an end
      // swallows the rest.
      i = end && (size_t)(end - text) < length ? (size_t)(end - text) + 1 : length;
      pending_space = true;
      continue;
    }
    if (std::isspace((unsigned char)c) || c == '\0') {
      pending_space = true;
      continue;
    }
    // Only a gap between two word characters is kept, as one space: "mov  r0, c1" becomes "mov
    // r0,c1".
    if (pending_space && !out.empty() && IsWordChar(out.back()) && IsWordChar(c)) out += ' ';
    pending_space = false;
    out += c;
  }
  return out;
}

uint64_t ShaderTextHash(const std::string &normalised) {
  uint64_t h = 1469598103934665603ull;
  // Unsigned bytes keep characters above 127 from being sign-extended, and the product wraps at 64
  // bits.
  for (unsigned char c : normalised) h = (h ^ c) * 1099511628211ull;
  return h;
}

const KnownShader *FindKnownShader(ShaderSource source, const std::string &profile, const std::string &entry,
                                   const char *text, size_t length) {
  uint64_t hash = ShaderTextHash(NormaliseShaderText(text, length));
  for (const KnownShader &known : Registry()) {
    // The cheap tests run first, so only entries with a matching key have their text normalised.
    // Names compare exactly, case included.
    if (known.source != source || profile != known.profile || entry != known.entry) continue;
    if (ShaderTextHash(NormaliseShaderText(known.text, strlen(known.text))) == hash) return &known;
  }
  return nullptr;
}

}  // namespace d3d9lite
