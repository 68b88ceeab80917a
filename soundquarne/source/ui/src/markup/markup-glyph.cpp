// One character of the text: its advance and height from the font's
// metrics, its share of the line and the box, and the command of the
// current pass. The pen moves in every pass alike, so the three passes
// lay the text out identically.
#include <climits>

#include "kzm-log.h"
#include "markup/markup-run.h"

namespace ui_markup {
namespace {

// Wrapping sum: widths come from the text and may be any int32.
int32_t AddWidths(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

bool PassDraws(const Style &s, int32_t pass) {
  switch (pass) {
    case kPassShadow: return s.shadow.x != 0 || (s.shadow.y != 0 && s.shadowColors.c[0] != 0);
    case kPassOutline: return s.outlineWidth != 0 && s.outlineColors.c[0] != 0;
    default: return true;
  }
}

void WriteCommand(Run *run, uint32_t code, bool supersampled, float height) {
  const Style &s = run->style;
  FontRenderScriptParser::Character &out = run->output[run->count++];
  out.face = s.face;
  out.size = s.size;
  out.supersampled = supersampled;
  out.code = code;
  out.x = s.pen.x;
  out.y = s.pen.y - height;
  out.scaleX = s.scaleX / 100.0f;
  out.scaleY = s.scaleY / 100.0f;
  out.rotation = s.rotation;
  const Color4 *colors = &s.faceColors;
  out.thickness = s.bold;
  if (run->pass == kPassShadow) {
    out.x += static_cast<float>(s.shadow.x);
    out.y += static_cast<float>(s.shadow.y);
    colors = &s.shadowColors;
  } else if (run->pass == kPassOutline) {
    colors = &s.outlineColors;
  }
  if (run->pass != kPassFace) out.thickness = AddWidths(s.outlineWidth, s.bold);
  for (int i = 0; i < 4; i++) out.color[i] = colors->c[i];
}

}  // namespace

bool PlaceCharacter(Run *run, uint32_t code) {
  Style &s = run->style;
  bool supersampled = AddWidths(s.outlineWidth, s.bold) != 0;
  CHARMETRICS metrics = {};
  run->metrics(run->user, s.face, s.size, 0, supersampled, code, &metrics);
  float advance = s.fixedAdvance != 0 ? static_cast<float>(s.fixedAdvance)
                                      : static_cast<float>(metrics.cellIncX) * s.scaleX / 100.0f;
  float height = static_cast<float>(metrics.ascent) * s.scaleY / 100.0f;
  if (s.digitCell != 0 && code >= '0' && code <= '9')
    s.pen.x -= advance - static_cast<float>(s.digitCell);  // right-aligned in its cell

  int32_t top = ToInt32(s.pen.y), bottom = ToInt32(static_cast<double>(s.pen.y) + height);
  if (top < run->box.top) run->box.top = top;
  if (bottom > run->box.bottom) run->box.bottom = bottom;
  int32_t left = ToInt32(s.pen.x), right = ToInt32(static_cast<double>(s.pen.x) + advance);
  if (left < s.lineLeft) s.lineLeft = left;
  if (right > s.lineRight) s.lineRight = right;
  if (ToInt32(height) > s.lineHeight) s.lineHeight = ToInt32(height);
  s.lineHasGlyph = true;

  if (run->output != nullptr) {
    if (run->count >= run->capacity) {
      log_warning(kParserLogTag, "result run out! // 一度に描ける文字数の限界を超えている。");
      return false;
    }
    if (PassDraws(s, run->pass)) WriteCommand(run, code, supersampled, height);
  }
  s.pen.x += static_cast<float>(s.pitch) + advance;
  return true;
}

}  // namespace ui_markup
