// Glyph outlines drawn as paths for the supersampled chips: stroked with
// a round pen (FreeType's stroker at half the pen width), then filled,
// each rasterised with anti-aliasing straight into the caller's image,
// where coverage only grows; and the 4 : 1 box filter that brings the
// picture back to size.
#include <algorithm>

#include FT_GLYPH_H
#include FT_STROKER_H

#include "font/font-internal.h"

namespace ui_font {

bool LoadGlyph(HFONT font, UINT code, FT_Int32 flags);

namespace {

struct CoverageTarget {
  uint8_t *image;
  int width, height, pitch;
  int baselineY;
};

// Spans come in the outline's y-up rows: row y covers [y, y + 1) above
// the baseline, image row baseline - 1 - y.
void MaxSpans(int y, int count, const FT_Span *spans, void *user) {
  const CoverageTarget *target = static_cast<const CoverageTarget *>(user);
  int row = target->baselineY - 1 - y;
  if (row < 0 || row >= target->height) return;
  uint8_t *line = target->image + static_cast<ptrdiff_t>(row) * target->pitch;
  for (int i = 0; i < count; i++) {
    int start = std::max(0, static_cast<int>(spans[i].x));
    int end = std::min(target->width, spans[i].x + static_cast<int>(spans[i].len));
    for (int x = start; x < end; x++) line[x] = std::max(line[x], spans[i].coverage);
  }
}

void RasteriseOutline(FT_Outline *outline, int x, const CoverageTarget &target) {
  FT_Outline_Translate(outline, static_cast<FT_Pos>(x) * 64, 0);
  FT_Raster_Params params = {};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = &MaxSpans;
  params.user = const_cast<CoverageTarget *>(&target);
  params.clip_box = {0, target.baselineY - target.height, target.width, target.baselineY};
  FT_Outline_Render(Library(), outline, &params);
}

bool StrokeGlyph(FT_Glyph *glyph, int penWidth) {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(Library(), &stroker) != 0) return false;
  FT_Stroker_Set(stroker, static_cast<FT_Fixed>(penWidth) * 32, FT_STROKER_LINECAP_ROUND,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  bool stroked = FT_Glyph_Stroke(glyph, stroker, 1) == 0;
  FT_Stroker_Done(stroker);
  return stroked;
}

void DrawGlyph(FT_Glyph glyph, int x, const CoverageTarget &target) {
  if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  RasteriseOutline(&reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, x, target);
}

}  // namespace
}  // namespace ui_font

bool DrawGlyphPath(HFONT font, UINT code, int x, int baselineY, int penWidth, uint8_t *image,
                   int width, int height, int pitch) {
  if (font == nullptr || image == nullptr) return false;
  if (!ui_font::LoadGlyph(font, code, FT_LOAD_NO_BITMAP)) return false;
  FT_Glyph filled = nullptr;
  if (FT_Get_Glyph(font->face->glyph, &filled) != 0) return false;
  const ui_font::CoverageTarget target = {image, width, height, pitch, baselineY};
  if (penWidth > 0) {
    FT_Glyph stroked = nullptr;
    if (FT_Glyph_Copy(filled, &stroked) == 0) {
      if (ui_font::StrokeGlyph(&stroked, penWidth)) ui_font::DrawGlyph(stroked, x, target);
      FT_Done_Glyph(stroked);
    }
  }
  ui_font::DrawGlyph(filled, x, target);
  FT_Done_Glyph(filled);
  return true;
}

void ShrinkCoverage4x4(uint8_t *image, int width, int height, int pitch) {
  int outWidth = (width + 3) / 4, outHeight = (height + 3) / 4;
  for (int j = 0; j < outHeight; j++) {
    for (int i = 0; i < outWidth; i++) {
      int sum = 0;
      for (int y = 4 * j; y < std::min(4 * j + 4, height); y++)
        for (int x = 4 * i; x < std::min(4 * i + 4, width); x++) sum += image[y * pitch + x];
      image[j * pitch + i] = static_cast<uint8_t>((sum + 8) / 16);
    }
  }
}
