// Rasterising: each missing character of a text gets a glyph entry and,
// unless its bitmap is empty, an atlas cell holding it in ARGB. A cell has
// a margin m = max(bold, outline) on every side: the glyph is drawn in the
// first colour (the body colour when the outline is thinner than the bold
// width, else the outline colour) and widened m times by a 3 x 3 maximum;
// with an outline the glyph is drawn once more over it in the body colour.
#include <algorithm>
#include <cstring>
#include <new>

#include "bitmapfont/bitmap-font.h"

namespace TL2D {
namespace {

const BitmapFontGlyphSource *g_glyphSource = nullptr;

constexpr uint32_t kGreyLevels = 65;

struct Pixels {
  uint8_t *bits;
  int32_t pitch;  // bytes per row
  uint32_t *Row(int32_t y) const { return reinterpret_cast<uint32_t *>(bits + y * pitch); }
};

struct Colour {
  uint32_t rgb;
  uint32_t alpha;  // 0..255
};

Colour ToColour(const float rgba[4]) {
  auto byte = [](float v) -> uint32_t {
    if (!(v > 0.0f)) return 0;
    return v >= 1.0f ? 255u : static_cast<uint32_t>(v * 255.0f + 0.5f);
  };
  return {byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]), byte(rgba[3])};
}

uint32_t CoverageAlpha(const Colour &colour, uint32_t level) {
  return colour.alpha * std::min(level, kGreyLevels - 1) * 255u / (kGreyLevels * 255u);
}

struct Cell {
  int32_t x, y, width, height;
};

// The glyph's coverage drawn at offset m, replacing the cell's pixels.
void DrawCoverage(const Pixels &target, const Cell &cell, int32_t margin, const uint8_t *grey,
                  const BitmapFontGlyphMetrics &m, const Colour &colour) {
  int32_t rowBytes = (m.blackBoxX + 3) & ~3;
  for (int32_t gy = 0; gy < m.blackBoxY; gy++) {
    uint32_t *row = target.Row(cell.y + margin + gy) + cell.x + margin;
    for (int32_t gx = 0; gx < m.blackBoxX; gx++)
      row[gx] = CoverageAlpha(colour, grey[gy * rowBytes + gx]) << 24 | colour.rgb;
  }
}

// Source-over of the coverage in the colour onto the cell.
void BlendCoverage(const Pixels &target, const Cell &cell, int32_t margin, const uint8_t *grey,
                   const BitmapFontGlyphMetrics &m, const Colour &colour) {
  int32_t rowBytes = (m.blackBoxX + 3) & ~3;
  for (int32_t gy = 0; gy < m.blackBoxY; gy++) {
    uint32_t *row = target.Row(cell.y + margin + gy) + cell.x + margin;
    for (int32_t gx = 0; gx < m.blackBoxX; gx++) {
      uint32_t sa = CoverageAlpha(colour, grey[gy * rowBytes + gx]);
      uint32_t dst = row[gx], da = dst >> 24;
      uint32_t keep = da * (255u - sa) / 255u;
      uint32_t outA = sa + keep;
      if (outA == 0) continue;
      uint32_t out = outA << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = colour.rgb >> shift & 0xFF, d = dst >> shift & 0xFF;
        out |= ((s * sa + d * keep) / outA) << shift;
      }
      row[gx] = out;
    }
  }
}

// One widening step: each alpha becomes the largest of its 3 x 3
// neighbourhood, then the cell takes the colour, alpha scaled by its alpha.
void Widen(const Pixels &target, const Cell &cell, uint8_t *scratch, const Colour &colour) {
  for (int32_t y = 0; y < cell.height; y++) {
    const uint32_t *row = target.Row(cell.y + y) + cell.x;
    for (int32_t x = 0; x < cell.width; x++) scratch[y * cell.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  for (int32_t y = 0; y < cell.height; y++) {
    uint32_t *row = target.Row(cell.y + y) + cell.x;
    for (int32_t x = 0; x < cell.width; x++) {
      uint32_t alpha = 0;
      for (int32_t ny = std::max(0, y - 1); ny <= std::min(cell.height - 1, y + 1); ny++)
        for (int32_t nx = std::max(0, x - 1); nx <= std::min(cell.width - 1, x + 1); nx++)
          alpha = std::max<uint32_t>(alpha, scratch[ny * cell.width + nx]);
      row[x] = (alpha * colour.alpha / 255u) << 24 | colour.rgb;
    }
  }
}

struct RasterRequest {
  int32_t slot;
  int32_t margin;
  int32_t outlineWidth;
  Colour first, body;
  int32_t faceHeight, faceAscent;
};

void FillEntry(GlyphEntry *entry, const BitmapFontGlyphMetrics &m, const RasterRequest &request) {
  entry->bearingX = m.originX;
  entry->topOffset = request.faceAscent - m.originY;
  entry->advance = 2 * request.margin + m.cellIncX;
  entry->lineHeight = 2 * request.margin + request.faceHeight;
}

// One character into the locked texture; 0 or a raster code.
int32_t RasteriseCharacter(BitmapFontState *font, const Pixels &target, void *face, uint32_t code,
                           bool wide, const RasterRequest &request) {
  BitmapFontGlyphMetrics m = {};
  int32_t bytes = g_glyphSource->glyphBitmap(face, code, wide, &m, nullptr, 0);
  if (bytes < 0) return 0;  // the face lacks it: the character stays without a glyph
  if (!HasFreeGlyph(font)) return kRasterNoRoom;
  if (bytes == 0 || m.blackBoxX <= 0 || m.blackBoxY <= 0) {
    FillEntry(&font->entries[AddGlyph(font, request.slot, code)], m, request);
    return 0;
  }
  Cell cell = {0, 0, m.blackBoxX + 2 * request.margin, m.blackBoxY + 2 * request.margin};
  uint8_t *grey = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
  uint8_t *scratch = new (std::nothrow) uint8_t[static_cast<size_t>(cell.width) * cell.height];
  int32_t rc = 0;
  if (grey == nullptr || scratch == nullptr) {
    rc = kRasterNoMemory;
  } else if (g_glyphSource->glyphBitmap(face, code, wide, &m, grey, static_cast<uint32_t>(bytes)) < 0 ||
             m.blackBoxX + 2 * request.margin != cell.width ||
             m.blackBoxY + 2 * request.margin != cell.height ||
             static_cast<int64_t>((m.blackBoxX + 3) & ~3) * m.blackBoxY > bytes) {
    rc = 0;  // an answer that does not hold together: no glyph
  } else if (!AllocateCell(font, request.slot, cell.width, cell.height, &cell.x, &cell.y)) {
    rc = kRasterNoRoom;
  } else {
    for (int32_t y = 0; y < cell.height; y++)
      std::memset(target.Row(cell.y + y) + cell.x, 0, static_cast<size_t>(cell.width) * 4);
    DrawCoverage(target, cell, request.margin, grey, m, request.first);
    for (int32_t i = 0; i < request.margin; i++) Widen(target, cell, scratch, request.first);
    if (request.outlineWidth > 0) BlendCoverage(target, cell, request.margin, grey, m, request.body);
    GlyphEntry &entry = font->entries[AddGlyph(font, request.slot, code)];
    entry.x = cell.x;
    entry.y = cell.y;
    entry.width = cell.width;
    entry.height = cell.height;
    FillEntry(&entry, m, request);
  }
  delete[] grey;
  delete[] scratch;
  return rc;
}

int32_t RasteriseText(int32_t slot, const void *text, bool wide, const char *faceName,
                      int32_t size, int32_t boldWidth, int32_t outlineWidth,
                      const float bodyColor[4], const float outlineColor[4], int32_t charset) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || g_glyphSource == nullptr || text == nullptr) return kRasterNoFace;
  if (slot < 0 || slot >= kBitmapFontSlots) return kRasterNoFace;
  RasterRequest request = {};
  request.slot = slot;
  request.margin = std::max(0, std::max(boldWidth, outlineWidth));
  request.outlineWidth = outlineWidth;
  request.body = ToColour(bodyColor);
  request.first = outlineWidth < boldWidth ? request.body : ToColour(outlineColor);
  void *face = g_glyphSource->openFace(faceName, size, charset, &request.faceHeight,
                                       &request.faceAscent);
  if (face == nullptr) return kRasterNoFace;
  D3DLOCKED_RECT locked;
  if (!LockGlyphTexture(font, &locked)) {
    g_glyphSource->closeFace(face);
    return kRasterLockFailed;
  }
  Pixels target = {static_cast<uint8_t *>(locked.pBits), locked.Pitch};
  int32_t rc = 0, cellsBefore = font->cellCount;
  TextCursor cursor = MakeTextCursor(text, wide);
  for (int32_t units; rc == 0;) {
    uint32_t code = PeekCharacter(cursor, &units);
    if (code == 0) break;
    if (FindGlyph(font, slot, code) == 0) rc = RasteriseCharacter(font, target, face, code, wide, request);
    AdvanceCursor(&cursor, units);
  }
  // The glyphs made before a failure are handed on too; without a new
  // cell there is nothing to hand on.
  bool changed = font->cellCount != cellsBefore;
  int32_t handOn = !UnlockGlyphTexture(font)                ? kRasterUnlockFailed
                   : changed && !TransferGlyphTexture(font) ? kRasterTransferFailed
                                                            : 0;
  if (rc == 0) rc = handOn;
  g_glyphSource->closeFace(face);
  return rc;
}

}  // namespace

void SetBitmapFontGlyphSource(const BitmapFontGlyphSource *source) { g_glyphSource = source; }

int32_t BitmapFont::Rasterise(int32_t slot, const char *text, const char *faceName, int32_t size,
                              int32_t boldWidth, int32_t outlineWidth, const float bodyColor[4],
                              const float outlineColor[4], int32_t charset) {
  return RasteriseText(slot, text, false, faceName, size, boldWidth, outlineWidth, bodyColor,
                       outlineColor, charset);
}

int32_t BitmapFont::RasteriseWide(int32_t slot, const uint16_t *text, const char *faceName,
                                  int32_t size, int32_t boldWidth, int32_t outlineWidth,
                                  const float bodyColor[4], const float outlineColor[4],
                                  int32_t charset) {
  return RasteriseText(slot, text, true, faceName, size, boldWidth, outlineWidth, bodyColor,
                       outlineColor, charset);
}

int32_t BitmapFont::AddImageGlyph(int32_t slot, uint32_t code, const uint8_t *image, int32_t width,
                                  int32_t height, uint32_t color) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || slot < 0 || slot >= kBitmapFontSlots || code > 0xFFFF) return -1;
  if (FindGlyph(font, slot, code) != 0) return -1;
  if (!HasFreeGlyph(font)) return -2;
  Cell cell = {-1, -1, -1, -1};
  if (image != nullptr) {
    if (!AllocateCell(font, slot, width, height, &cell.x, &cell.y)) return -2;
    cell.width = width;
    cell.height = height;
    // Only the cell is locked: the page is big, and the images (the
    // print's chips) are many.
    const RECT area = {cell.x, cell.y, cell.x + width, cell.y + height};
    D3DLOCKED_RECT locked;
    if (!LockGlyphTexture(font, &locked, &area)) return -1;
    Pixels target = {static_cast<uint8_t *>(locked.pBits), locked.Pitch};
    for (int32_t y = 0; y < height; y++) {
      uint32_t *row = target.Row(y);
      for (int32_t x = 0; x < width; x++)
        row[x] = static_cast<uint32_t>(image[y * width + x]) << 24 | (color & 0xFFFFFFu);
    }
    if (!UnlockGlyphTexture(font)) return -4;
    if (!TransferGlyphTexture(font)) return -5;
  }
  GlyphEntry &entry = font->entries[AddGlyph(font, slot, code)];
  entry.x = cell.x;
  entry.y = cell.y;
  entry.width = cell.width;
  entry.height = cell.height;
  entry.bearingX = 0;
  entry.topOffset = 0;
  entry.advance = width;
  entry.lineHeight = height;
  return 0;
}

}  // namespace TL2D
