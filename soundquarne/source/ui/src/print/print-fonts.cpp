// The seven print fonts, rasterised into the bitmap font when the context
// is made and released with it.
#include <cstdio>

#include "print/print-internal.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-builtin-glyphs.h"

// Holds the font table and makes and releases the shared print context. CreatePrintContext sets up
// font 0, registers the others, then links the context, the drawer and the face records to the
// graphics library; ReleasePrintContext removes the link before it frees anything. Both do nothing
// when there is nothing to do, so repeated calls are harmless.
extern const char kPrintBasicCharacters[];
extern const char kPrintFullCharacters[];

namespace ui_print {
namespace {

constexpr float kWhiteColor[4] = {1, 1, 1, 1};
constexpr float kBlackColor[4] = {0, 0, 0, 1};

// Null exactly while no context exists; both the create and release calls test it.
SystemPrintContext *g_printContext = nullptr;
TL2D::FontFaceRecord g_printFaces[kPrintFontCount];

void RegisterPrintFont(int32_t font) {
  const PrintFont &entry = kPrintFonts[font];
  // Edged fonts get an outline of 1 in black, the others 0 with white.
  int32_t outline = entry.edged ? 1 : 0;
  const float *outlineColor = entry.edged ? kBlackColor : kWhiteColor;
  // Rasterising first, so a font whose glyphs cannot be made keeps an
  // empty slot rather than values that promise glyphs.
  if (TL2D::BitmapFont::Rasterise(font, entry.characters, entry.face, entry.size, 0, outline,
                                  kWhiteColor, outlineColor, kPrintFontCharset) != 0)
    return;
  TL2D::BitmapFont::RegisterFont(font, entry.face, entry.size, 0, outline, nullptr, kWhiteColor,
                                 outlineColor, kPrintFontCharset);
}

void FillPrintFaces() {
  for (int32_t font = 0; font < kPrintFontCount; font++) {
    TL2D::FontFaceRecord &record = g_printFaces[font];
    std::snprintf(record.name, sizeof(record.name), "%s", kPrintFonts[font].face);
    record.pixelSize = kPrintFonts[font].size;
    record.values[0] = 0;  // bold
    record.values[1] = kPrintFonts[font].edged ? 1 : 0;
    record.values[2] = kPrintFontCharset;
    record.values[3] = 0;
  }
}

SystemPrintContext StartContext() {
  // The empty braces zero the rest: font 0, priority 0, position 0 and clipping off.
  SystemPrintContext context = {};
  context.color[0] = context.color[1] = context.color[2] = context.color[3] = 1;
  context.scaleX = context.scaleY = 1;
  // The clip covers 1080 by 1920 from the origin, though it applies only once clipOn is set.
  context.clip[2] = 1080, context.clip[3] = 1920;
  context.enabled = true;
  context.secondColor[0] = context.secondColor[1] = context.secondColor[2] = 1;
  context.secondColor[3] = 1;
  return context;
}

}  // namespace

// The index is the font number callers pass, so the order must stay. Font 0 has no characters
// because Setup prepares it, and font 6 gains more as texts are printed.
const PrintFont kPrintFonts[kPrintFontCount] = {
    {"DFPMaruGothic-Bd", 22, false, nullptr},
    {"DFPMaruGothic-Bd", 22, true, kPrintBasicCharacters},
    {"DFPMaruGothic-Bd", 16, true, kPrintBasicCharacters},
    {"DFPMaruGothic-SB", 12, false, kPrintFullCharacters},
    {"DFPMaruGothic-SB", 16, false, kPrintFullCharacters},
    {"DFPMaruGothic-SB", 22, false, kPrintFullCharacters},
    {"DFMaruGothic-Bd", 22, false, "\x81\xa6\x97\xbf\x8b\xe0"},  // the reference mark, "fee"
};

}  // namespace ui_print

void CreatePrintContext() {
  if (ui_print::g_printContext != nullptr) return;
  ui_print::g_printContext = new SystemPrintContext(ui_print::StartContext());
  // The marks outlive a context. Left set, they would make font 6 skip registering characters the
  // new set-up lacks.
  ui_print::ClearOnDemandCharacters();
  const ui_print::PrintFont &first = ui_print::kPrintFonts[0];
  TL2D::BitmapFont::Setup(first.face, first.size, ui_print::kPrintFontCharset);
  // Starts at 1, since Setup above has handled font 0.
  for (int32_t font = 1; font < kPrintFontCount; font++) ui_print::RegisterPrintFont(font);
  TL2D::RegisterPrintExChips();
  ui_print::FillPrintFaces();
  TL2D::SystemPrintLink link = {ui_print::g_printContext, ui_print::DrawPrintContext,
                                ui_print::g_printFaces, kPrintFontCount};
  // Linked last, when context, fonts and face records are all filled in.
  TL2D::SetSystemPrintLink(&link);
}

void ReleasePrintContext() {
  if (ui_print::g_printContext == nullptr) return;
  // Unlinked first, so the library no longer holds the context when it is deleted.
  TL2D::SetSystemPrintLink(nullptr);
  // The context set the bitmap font up, so its glyph textures go with it.
  TL2D::BitmapFont::Release();
  delete ui_print::g_printContext;
  ui_print::g_printContext = nullptr;
}

// Font 2 gives 16; a number outside the table, including the sprite font's -1, gives 0.
int32_t GetPrintFontSize(int32_t font) {
  return font >= 0 && font < kPrintFontCount ? ui_print::kPrintFonts[font].size : 0;
}
