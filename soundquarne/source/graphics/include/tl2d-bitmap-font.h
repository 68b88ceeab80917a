// The bitmap font: glyphs of installed faces rasterised once into one
// texture, texts laid out each frame into a display buffer of textured
// quads sorted into 201 priority lists, and the lists drawn during the
// render pass between the layers of matching priority (list i belongs to
// render priority 210 - i). One instance serves the whole game, on the
// main thread only.
//
// Texts may carry tags in angle brackets: <color RRGGBBAA>, <tt w h>
// (fixed cells), <font n>, <pitch x y>, <scale sx sy>, each closed by
// </name>; "<<" is one literal '<'.
//
// The faces come from a glyph source that the layer owning the fonts
// installs; without one nothing can be rasterised.
#ifndef TL2D_BITMAP_FONT_H
#define TL2D_BITMAP_FONT_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

// ----- the glyph source ---------------------------------------------------

// A glyph's metrics as the system's glyph outlines give them.
struct BitmapFontGlyphMetrics {
  int32_t blackBoxX, blackBoxY;
  int32_t originX, originY;  // left of the black box; its top above the baseline
  int32_t cellIncX;
};

struct BitmapFontGlyphSource {
  // A face of that name at em size `size` with the character set; null
  // when none can be made. Receives the face's height and ascent.
  void *(*openFace)(const char *faceName, int32_t size, int32_t charset, int32_t *height,
                    int32_t *ascent);
  // The glyph of a code (a Shift-JIS byte or lead * 256 + trail, or a
  // UTF-16 unit when `wide`) as 8-bit grey of 65 levels, rows padded to 4
  // bytes. Answers the bytes the bitmap takes (0 for an empty glyph, such
  // as a blank), or -1 for a code the face lacks. A null buffer asks for
  // the size and metrics only.
  int32_t (*glyphBitmap)(void *face, uint32_t code, bool wide, BitmapFontGlyphMetrics *metrics,
                         uint8_t *buffer, uint32_t bufferSize);
  void (*closeFace)(void *face);
};

// Null removes the source. The table must outlive its use.
void SetBitmapFontGlyphSource(const BitmapFontGlyphSource *source);

// ----- results ------------------------------------------------------------

enum {
  kBitmapFontOk = 0,
  kBitmapFontNoTexture = 1,   // Setup: the glyph texture cannot be made
  kBitmapFontNoGlyphs = 2,    // Setup: the first glyphs cannot be made
  kBitmapFontBadSlot = 2,     // RegisterFont, RemoveFont
  kBitmapFontRasterFailed = 1,  // RegisterFont
};
// Rasterise's failures.
enum {
  kRasterNoFace = 250,          // no glyph source, or the face cannot be made
  kRasterTransferFailed = 251,  // the copy does not reach the device texture
  kRasterUnlockFailed = 252,
  kRasterNoMemory = 253,
  kRasterNoRoom = 254,  // no atlas room or no free glyph entry
  kRasterLockFailed = 255,
};

constexpr int32_t kBitmapFontSlots = 32;
constexpr int32_t kFontListCount = 201;
constexpr int32_t kFontListLast = kFontListCount - 1;
// DrawFontList's end of all render priorities.
constexpr int32_t kFontListAllPriorities = 0xFFFF;

// How the glyph texture is made: its size, its usage and pool mode, and
// the sizes of the display buffer and the glyph table. Pool mode 0 locks
// the device texture itself (it needs a lockable usage such as
// D3DUSAGE_DYNAMIC); pool mode 1 makes every change in a system-memory copy
// and transfers it to the device texture.
enum { kGlyphPoolDevice = 0, kGlyphPoolCopy = 1 };
struct GlyphTextureForm {
  int32_t width, height;
  uint32_t usage;
  int32_t poolMode;
  int32_t quads;
  int32_t glyphEntries;
};

// ----- layout -------------------------------------------------------------

enum FontBlend : int32_t { kFontBlendNormal = 0, kFontBlendAdd = 1, kFontBlendSubtract = 2 };
constexpr int32_t kFontFilterPoint = static_cast<int32_t>(0x80000000u);
constexpr int32_t kFontFilterLinear = static_cast<int32_t>(0x80000001u);

// How a text is laid out; colours are 0..1, colour alpha is also the base
// alpha that an opaque <color> tag keeps.
struct FontStyle {
  uint8_t fixedCell;
  uint8_t clipGiven;  // else the clip is the whole screen
  int32_t clipX, clipY, clipWidth, clipHeight;
  float color[4];        // r, g, b, a
  float secondColor[4];  // r, g, b, a
  int32_t gradient;      // 0 none; 1 top, 2 bottom, 3 left, 4 right edge take the second colour
  int32_t blend;         // FontBlend
  int32_t filter;        // kFontFilterPoint or kFontFilterLinear
  int32_t pitchX, pitchY;
  int32_t cellWidth, cellHeight;
  int32_t alignH;  // 0 left, 1 centre, 2 right
  int32_t alignV;  // 0 top, 1 centre, 2 bottom
  float scaleX, scaleY;
};

// White, unclipped, normal blend, point filter, scale 1.
FontStyle DefaultFontStyle();

struct FontTextBox {
  int32_t x, y, width, height;
};

// One vertex of the display buffer, pre-transformed.
struct FontVertex {
  float x, y, z, rhw;
  uint32_t color;  // ARGB
  float u, v;
};

class BitmapFont {
 public:
  // The standard set-up: a 2048 x 2048 dynamic glyph texture, 16384 quads,
  // 12000 glyph entries, slot 0 the face at the size, white, with the 95
  // printable ASCII characters. 0, or kBitmapFontNoTexture /
  // kBitmapFontNoGlyphs. A second set-up replaces the first.
  static int32_t Setup(const char *faceName, int32_t size, int32_t charset);
  // The same with a wide face name and a texture of that form; an unknown
  // pool mode is kBitmapFontNoTexture.
  static int32_t Setup(const char16_t *faceName, int32_t size, int32_t charset,
                       const GlyphTextureForm &form);
  // Frees the texture and every table.
  static void Release();
  static bool IsSetUp();

  // Slot 1..31 (else 2): rasterises the characters (1 when that fails),
  // then keeps the slot's values; 0.
  static int32_t RegisterFont(int32_t slot, const char *faceName, int32_t size, int32_t boldWidth,
                              int32_t outlineWidth, const char *characters,
                              const float bodyColor[4], const float outlineColor[4],
                              int32_t charset);
  // The wide form rasterises the 95 printable ASCII characters when asked.
  static int32_t RegisterFont(int32_t slot, const char16_t *faceName, int32_t size,
                              int32_t boldWidth, int32_t outlineWidth, bool withAscii,
                              const float bodyColor[4], const float outlineColor[4],
                              int32_t charset);
  // Slot 1..31 (else 2): every glyph and atlas cell of the slot go; 0.
  static int32_t RemoveFont(int32_t slot);
  // Makes sure each character of the text has a glyph of the slot; 0 or
  // one of the kRaster codes. Glyphs made before a failure stay.
  static int32_t Rasterise(int32_t slot, const char *text, const char *faceName, int32_t size,
                           int32_t boldWidth, int32_t outlineWidth, const float bodyColor[4],
                           const float outlineColor[4], int32_t charset);
  static int32_t RasteriseWide(int32_t slot, const uint16_t *text, const char *faceName,
                               int32_t size, int32_t boldWidth, int32_t outlineWidth,
                               const float bodyColor[4], const float outlineColor[4],
                               int32_t charset);
  // An 8-bit alpha image in the colour's red, green and blue (ARGB); a
  // null image makes the metrics only. 0, -1 when the glyph exists or the
  // texture cannot be locked, -2 without room, -4 when the changed texture
  // cannot be unlocked, -5 when it does not reach the device texture.
  static int32_t AddImageGlyph(int32_t slot, uint32_t code, const uint8_t *image, int32_t width,
                               int32_t height, uint32_t color);

  // Lays the text out at (x, y) into list `list` (0..200; outside, the
  // text is laid out but queues nothing). `wide`: the text is UTF-16
  // units, else Shift-JIS bytes; both end at a zero. A negative slot does
  // nothing.
  static void Print(int32_t slot, float x, float y, bool wide, const void *text, int32_t list,
                    const FontStyle &style, FontTextBox *box);

  // The widest line's width, and whether every character up to the first
  // line feed has a glyph.
  static int32_t MeasureWidth(int32_t slot, bool wide, const void *text, const FontStyle &style);
  static bool HasGlyphs(int32_t slot, bool wide, const void *text);

  // Appends one quad (six vertices) to a list; false, after the line
  // "font display buffer over", when the buffer is full.
  static bool AddQuad(int32_t list, const FontVertex vertices[6], const FontStyle &style);
  static void OffsetQuad(int32_t quad, float dx, float dy);
  // Quads queued this frame, quad 0 (never used) included.
  static int32_t QuadCount();

  // Empties the display buffer and the lists: once a frame, before the
  // move pass.
  static void ResetDisplayBuffer();
  // The render pass: the mark to -1, the lists drawn as the layers reach
  // their priorities, the rest after the layers.
  static void ResetDrawMark();
  static void DrawUpTo(int32_t priority);
  static void DrawRest();
};

// Draws the lists of render priorities from..to (list 210 - P).
void DrawFontList(int32_t from, int32_t to);

// Skips to the first hexadecimal digit, then reads up to 8 of them.
uint32_t ParseHexColour(const void *text, bool wide);

}  // namespace TL2D

#endif
