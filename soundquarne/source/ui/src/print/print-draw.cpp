// Drawing one text with a print context: a bitmap name for font -1, the
// on-demand font 6, the other fonts as they were prepared.
#include "print/print-internal.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-package-loader.h"
#include "tl2d-sprite.h"

namespace ui_print {
namespace {

// Turns a print context and a text into a sprite or a bitmap font print. DrawPrintContext picks
// the way by font number: the sprite font looks the text up as a bitmap name, and font 6 first
// registers characters it has not met. MakePrintStyle then translates the context into the font's
// style. The record of met characters is shared by all prints and must be cleared when the fonts
// are set up anew.
constexpr int32_t kOnDemandFont = 6;
// Room for every one or two byte code: the highest lead byte 0xFC with 0xFF gives 0xFCFF, or
// 64767.
constexpr int32_t kOnDemandCodes = 65536;
constexpr float kOnDemandWhite[4] = {1, 1, 1, 1};

bool g_onDemandSeen[kOnDemandCodes];

// The Shift-JIS lead byte ranges; the bytes between them, such as half-width katakana, stand
// alone.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A missing bitmap shows its name in red, at scale 1 with font 0.
void PrintMissingBitmapName(const SystemPrintContext *context, const char *name) {
  // A copy, so the caller's colour, font and scale survive; alpha, clip and alignment carry over.
  SystemPrintContext red = *context;
  red.font = 0;
  red.scaleX = red.scaleY = 1;
  red.color[0] = 1, red.color[1] = 0, red.color[2] = 0;
  TL2D::BitmapFont::Print(0, static_cast<float>(red.x), static_cast<float>(red.y), false, name,
                          red.priority, MakePrintStyle(&red), nullptr);
}

void DrawBitmapByName(const SystemPrintContext *context, const char *name) {
  if (name[0] == '\0') return;
  if (!GraphicUtility::IsBitmapLoaded(name)) {
    PrintMissingBitmapName(context, name);
    return;
  }
  TL2D::CSprite *sprite = TL2D::DrawSprite(TL2D::GetSpritePools(), name, context->x, context->y,
                                           context->color[3], context->priority, 0);
  if (sprite != nullptr) sprite->SetAlign(3, 3);
}

int32_t ListOfFont(const SystemPrintContext *context) {
  return context->font == 0 || context->font == kOnDemandFont ? 0 : context->priority;
}

}  // namespace

TL2D::FontStyle MakePrintStyle(const SystemPrintContext *context) {
  TL2D::FontStyle style = TL2D::DefaultFontStyle();
  style.fixedCell = 0;
  style.clipGiven = context->clipOn ? 1 : 0;
  style.clipX = context->clip[0], style.clipY = context->clip[1];
  style.clipWidth = context->clip[2], style.clipHeight = context->clip[3];
  for (int i = 0; i < 4; i++) style.color[i] = context->color[i], style.secondColor[i] = 1;
  style.gradient = 0;
  style.blend = TL2D::kFontBlendNormal;
  bool scaled = context->scaleX != 1 || context->scaleY != 1;
  // Point filtering is kept for unscaled text; a change of either scale switches to linear.
  style.filter = scaled ? TL2D::kFontFilterLinear : TL2D::kFontFilterPoint;
  style.pitchX = context->pitchX, style.pitchY = context->pitchY;
  style.alignH = context->alignH == 1 || context->alignH == 2 ? context->alignH : 0;
  // Maps 4 to 1 and 8 to 2; other values fall back to 0.
  style.alignV = context->alignV == 4 ? 1 : context->alignV == 8 ? 2 : 0;
  style.scaleX = context->scaleX, style.scaleY = context->scaleY;
  return style;
}

void ClearOnDemandCharacters() {
  for (bool &seen : g_onDemandSeen) seen = false;
}

void PrepareOnDemandCharacters(const char *text) {
  bool added = false;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; p++) {
    uint32_t code = *p;
    // The bytes 0x81 0xA6 become code 0x81A6. A lead byte right before the terminator counts
    // alone, so the loop cannot step past the end.
    if (IsLeadByte(*p) && p[1] != 0) code = code << 8 | *++p;
    // Must read the mark before the next line sets it, or nothing would count as new.
    added |= !g_onDemandSeen[code];
    g_onDemandSeen[code] = true;
  }
  if (!added) return;
  const PrintFont &font = kPrintFonts[kOnDemandFont];
  TL2D::BitmapFont::RegisterFont(kOnDemandFont, font.face, font.size, 0, 0, text, kOnDemandWhite,
                                 kOnDemandWhite, kPrintFontCharset);
}

void DrawPrintContext(SystemPrintContext *context, const char *text) {
  if (context->font == kPrintSpriteFont) {
    DrawBitmapByName(context, text);
    return;
  }
  // Comes before Print so that new characters are registered by the time they are drawn.
  if (context->font == kOnDemandFont) PrepareOnDemandCharacters(text);
  TL2D::BitmapFont::Print(context->font, static_cast<float>(context->x),
                          static_cast<float>(context->y), false, text, ListOfFont(context),
                          MakePrintStyle(context), nullptr);
}

}  // namespace ui_print
