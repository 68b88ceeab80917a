// Line breaking and glyph placement of an exported message. Both passes
// break a line at the same character, so the measured box is the box drawn.
#include <algorithm>

#include "devtest-acm-export.h"
#include "ui-text-fold.h"

namespace TeldaneTest {
namespace {

constexpr uint32_t kAcmLineFeed = 10, kAcmFirstPrinted = 32;
constexpr int32_t kAcmCoverageFull = 64;

struct AcmBox {
  int32_t width, height;
};

int32_t AcmAdvance(AcmGlyphSource *glyphs, uint32_t code) {
  AcmGlyph glyph = {};
  return glyphs->GetGlyph(code, &glyph) ? glyph.advance : 0;
}

AcmBox MeasureAcmText(AcmGlyphSource *glyphs, const uint32_t *codes, size_t count) {
  const int32_t line = glyphs->LineHeight();
  int32_t x = 0, top = 0, widest = 0;
  for (size_t i = 0; i < count; ++i) {
    if (codes[i] == kAcmLineFeed) {
      x = 0;
      top += line;
      continue;
    }
    if (codes[i] < kAcmFirstPrinted) continue;
    const int32_t advance = AcmAdvance(glyphs, codes[i]);
    if (x + advance <= kAcmWidth) {
      x += advance;
    } else {
      top += line;
      x = advance;
    }
    widest = std::max(widest, x);
  }
  return {widest, top + line};
}

uint32_t AcmAlpha(uint8_t gray) {
  const uint32_t level = std::min<uint32_t>(gray, kAcmCoverageFull);
  return level * 255 * 4 / 256;
}

void PlaceAcmGlyph(const AcmGlyph &glyph, int32_t penX, int32_t penY, int32_t ascent, uint32_t *pixels) {
  if (!glyph.coverage) return;
  const int32_t pitch = (glyph.width + 3) & ~3;
  const int32_t top = penY + ascent - glyph.top, left = penX + glyph.left;
  for (int32_t row = 0; row < glyph.height; ++row) {
    const int32_t y = top + row;
    if (y < 0 || y >= kAcmHeight) continue;
    for (int32_t column = 0; column < glyph.width; ++column) {
      const int32_t x = left + column;
      if (x < 0 || x >= kAcmWidth) continue;
      pixels[(size_t)y * kAcmWidth + x] = AcmAlpha(glyph.coverage[(size_t)row * pitch + column]) << 24;
    }
  }
}

}  // namespace

size_t SplitAcmCodes(const char *text, uint32_t *codes, size_t capacity) {
  size_t count = 0;
  while (*text && count < capacity) {
    const uint8_t lead = (uint8_t)text[0];
    if (IsLeadByte(text) && text[1]) {
      codes[count++] = lead * 256u + (uint8_t)text[1];
      text += 2;
    } else {
      codes[count++] = lead;
      text += 1;
    }
  }
  return count;
}

void RenderAcmMessage(AcmGlyphSource *glyphs, const uint32_t *codes, size_t count, uint32_t *pixels) {
  std::fill(pixels, pixels + kAcmPixels, 0u);
  const AcmBox box = MeasureAcmText(glyphs, codes, count);
  const int32_t line = glyphs->LineHeight(), ascent = glyphs->Ascent();
  const int32_t left = (kAcmWidth - box.width) / 2, top = (kAcmHeight - box.height) / 2;
  int32_t x = left, y = top;
  for (size_t i = 0; i < count; ++i) {
    if (codes[i] == kAcmLineFeed) {
      x = left;
      y += line;
      continue;
    }
    if (codes[i] < kAcmFirstPrinted) continue;
    AcmGlyph glyph = {};
    if (!glyphs->GetGlyph(codes[i], &glyph)) glyph = AcmGlyph{};
    if (x + glyph.advance > kAcmWidth) {
      x = left;
      y += line;
    }
    PlaceAcmGlyph(glyph, x, y, ascent, pixels);
    x += glyph.advance;
  }
}

}  // namespace TeldaneTest
