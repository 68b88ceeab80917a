// Rendering one glyph into the coverage image. A plain glyph is the
// platform's grey bitmap with its 65 levels spread back over 0..255. A
// supersampled one is drawn at four times the size as a path, stroked
// with a pen 4t wide when it has a thickness t and filled, placed so that
// its black box starts t texels in, then shrunk 4 : 1.
#include <algorithm>
#include <cstring>

#include "fontset/fontset.h"

namespace {

void RenderPlain(GlyphRenderer *renderer, const FontObject &object, uint32_t code) {
  GLYPHMETRICS metrics = {};
  DWORD size = GetGlyphOutlineA(object.font, code, GGO_GRAY8_BITMAP, &metrics,
                                static_cast<DWORD>(renderer->bitmap.size()),
                                renderer->bitmap.data(), nullptr);
  if (size == GDI_ERROR || size == 0) return;
  int32_t pitch = static_cast<int32_t>((metrics.gmBlackBoxX + 3) & ~3u);
  int32_t width = std::min(static_cast<int32_t>(metrics.gmBlackBoxX), kCoverageSide);
  int32_t height = std::min(static_cast<int32_t>(metrics.gmBlackBoxY), kCoverageSide);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++)
      renderer->coverage[y * kCoverageSide + x] =
          static_cast<uint8_t>(renderer->bitmap[y * pitch + x] * 255 >> 6);
}

void RenderSupersampled(GlyphRenderer *renderer, const FontObject &object, uint32_t code,
                        int32_t thickness) {
  GLYPHMETRICS metrics = {};
  if (GetGlyphOutlineA(object.font, code, GGO_METRICS, &metrics, 0, nullptr, nullptr) == GDI_ERROR)
    return;
  uint8_t *image = renderer->coverage.data();
  std::memset(image, 0, renderer->coverage.size());
  int32_t margin = 4 * thickness;
  DrawGlyphPath(object.font, code, margin - metrics.gmptGlyphOrigin.x,
                metrics.gmptGlyphOrigin.y + margin, margin, image, kCoverageSide, kCoverageSide,
                kCoverageSide);
  int32_t width = std::min(static_cast<int32_t>(metrics.gmBlackBoxX) + 2 * margin + 4, kCoverageSide);
  int32_t height = std::min(static_cast<int32_t>(metrics.gmBlackBoxY) + 2 * margin + 4, kCoverageSide);
  ShrinkCoverage4x4(image, width, height, kCoverageSide);
  // Only the shrunk picture is coverage: the rest of the work area goes.
  int32_t shrunkWidth = (width + 3) / 4, shrunkHeight = (height + 3) / 4;
  for (int32_t y = 0; y < kCoverageSide; y++) {
    int32_t from = y < shrunkHeight ? shrunkWidth : 0;
    std::memset(image + y * kCoverageSide + from, 0, static_cast<size_t>(kCoverageSide - from));
  }
}

}  // namespace

void RenderGlyph(GlyphRenderer *renderer, const FontObject &object, uint32_t code,
                 int32_t thickness) {
  if (object.font == nullptr) return;
  if (object.supersampled) {
    RenderSupersampled(renderer, object, code, thickness);
  } else {
    RenderPlain(renderer, object, code);
  }
}
