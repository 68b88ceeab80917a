// Setting the bitmap font up and down, and its font slots. Slot 0 is the
// set-up's face; slots 1..31 are registered and removed by the game.
#include <cstring>
#include <new>

#include "bitmapfont/bitmap-font.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

// Owns the single font state behind the bitmap font calls: its textures, glyph tables, atlas
// index, quad buffers and slots. Both Setup forms end in SetupFont, which drops the old state,
// builds a new one and publishes it here before the first characters are rasterised. Both
// RegisterFont forms end in RegisterSlot, which needs a published state, and RemoveFont returns a
// slot's glyph entries and atlas cells for reuse. Release frees everything, registered slots
// included, so they must be registered again after another Setup.
BitmapFontState *g_bitmapFont = nullptr;

constexpr int32_t kStandardTextureSide = 2048;
constexpr int32_t kStandardQuads = 16384;
constexpr int32_t kStandardGlyphEntries = 12000;
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The 95 printable ASCII characters, blank included.
void PrintableAscii(char text[96]) {
  // Runs from 0x20 (the blank) to 0x20 + 94 = 0x7E ('~'); the terminator takes the 96th element.
  for (int i = 0; i < 95; i++) text[i] = static_cast<char>(0x20 + i);
  text[95] = '\0';
}

bool ClearTexture(const BitmapFontState *font) {
  D3DLOCKED_RECT locked;
  if (!LockGlyphTexture(font, &locked)) return false;
  // Pitch is the byte length of a row as the driver lays it out and may exceed width x 4, so the
  // size comes from it and not from the width.
  std::memset(locked.pBits, 0,
              static_cast<size_t>(locked.Pitch) * static_cast<size_t>(font->textureHeight));
  return UnlockGlyphTexture(font) && TransferGlyphTexture(font);
}

// Also takes a half-built state: members still null are passed over, so the failure paths of
// NewState and SetupFont can share it.
void FreeState(BitmapFontState *font) {
  if (font == nullptr) return;
  if (font->texture != nullptr) font->texture->Release();
  if (font->copy != nullptr) font->copy->Release();
  delete[] font->entries;
  delete[] font->cells;
  FreeAtlasIndex(font);
  delete[] font->quads;
  delete[] font->staging;
  delete font;
}

BitmapFontState *NewState(int32_t quads, int32_t glyphEntries) {
  BitmapFontState *font = new (std::nothrow) BitmapFontState();
  if (font == nullptr) return nullptr;
  // Entry 0 and quad 0 are never used.
  font->entryCount = glyphEntries + 1;
  // Index 0 means "no glyph" and ends the chains in the glyph table, hence the extra element:
  // 12000 requested glyphs give 12001 entries. The trailing () zeroes the array.
  font->entries = new (std::nothrow) GlyphEntry[static_cast<size_t>(font->entryCount)]();
  font->cells = new (std::nothrow) AtlasCell[static_cast<size_t>(font->entryCount)]();
  font->quadCapacity = quads + 1;
  font->quads = new (std::nothrow) FontQuad[static_cast<size_t>(font->quadCapacity)]();
  // Six vertices for each quad, so 16384 requested quads give 16385 x 6 = 98310 vertices.
  font->staging = new (std::nothrow) FontVertex[static_cast<size_t>(font->quadCapacity) * 6]();
  if (font->entries == nullptr || font->cells == nullptr || font->quads == nullptr ||
      font->staging == nullptr) {
    FreeState(font);
    return nullptr;
  }
  // Matches the reserved element: the first glyph added gets entry 1, as TakeFreeEntry returns 0
  // for a full table.
  font->nextUnused = 1;
  font->quadCount = 1;
  font->drawMark = -1;
  return font;
}

// Pool mode 0 locks the device texture itself; mode 1 keeps a copy.
bool CreateGlyphTextures(BitmapFontState *font, uint32_t usage, int32_t poolMode) {
  IDirect3DDevice9 *device = GetTextureDevice();
  if (device == nullptr || (poolMode != kGlyphPoolDevice && poolMode != kGlyphPoolCopy))
    return false;
  UINT width = static_cast<UINT>(font->textureWidth),
       height = static_cast<UINT>(font->textureHeight);
  if (device->CreateTexture(width, height, 1, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                            &font->texture, nullptr) != D3D_OK) {
    // Nulled so that the caller's FreeState does not call Release on a texture that was never
    // created.
    font->texture = nullptr;
    return false;
  }
  if (poolMode == kGlyphPoolCopy &&
      device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &font->copy,
                            nullptr) != D3D_OK) {
    // The device texture made above stays in the state; FreeState releases it once the caller sees
    // false.
    font->copy = nullptr;
    return false;
  }
  // Direct3D does not define the contents of a new texture, so it is zeroed before any glyph goes
  // in.
  return ClearTexture(font);
}

void FillSlot(FontSlot *slot, const char *faceName, const char16_t *wideFaceName, int32_t size,
              int32_t boldWidth, int32_t outlineWidth, const float body[4], const float outline[4],
              int32_t charset) {
  *slot = FontSlot{};
  slot->size = size;
  slot->boldWidth = boldWidth;
  slot->outlineWidth = outlineWidth;
  std::memcpy(slot->bodyColor, body, sizeof slot->bodyColor);
  std::memcpy(slot->outlineColor, outline, sizeof slot->outlineColor);
  FillFaceNames(slot, faceName, wideFaceName);
  slot->charset = charset;
  slot->used = true;
}

bool IsRegisteredSlot(int32_t slot) { return slot >= 1 && slot < kBitmapFontSlots; }

// Either name may be given; the slot keeps both forms.
int32_t SetupFont(const char *faceName, const char16_t *wideFaceName, int32_t size, int32_t charset,
                  const GlyphTextureForm &form) {
  // Runs before the form is checked, so even a rejected form leaves no font set up.
  BitmapFont::Release();
  // Zero quads or glyph entries pass: the arrays then hold just their reserved element.
  if (form.width <= 0 || form.height <= 0 || form.quads < 0 || form.glyphEntries < 0)
    return kBitmapFontNoTexture;
  BitmapFontState *font = NewState(form.quads, form.glyphEntries);
  if (font == nullptr) return kBitmapFontNoTexture;
  font->textureWidth = form.width;
  font->textureHeight = form.height;
  // InitAtlasIndex sizes its bitmaps from textureWidth and textureHeight, so both must be set by
  // now.
  if (!InitAtlasIndex(font) || !CreateGlyphTextures(font, form.usage, form.poolMode)) {
    FreeState(font);
    return kBitmapFontNoTexture;
  }
  FontSlot *slot = &font->slots[0];
  FillSlot(slot, faceName, wideFaceName, size, 0, 0, kWhite, kWhite, charset);
  // Published ahead of Rasterise, which is not handed the state. From here a failure no longer
  // frees it: after kBitmapFontNoGlyphs, IsSetUp() still returns true.
  g_bitmapFont = font;
  char ascii[96];
  PrintableAscii(ascii);
  if (BitmapFont::Rasterise(0, ascii, slot->faceName, size, 0, 0, kWhite, kWhite, charset) != 0)
    return kBitmapFontNoGlyphs;
  return kBitmapFontOk;
}

// The slot keeps its values only once its characters are rasterised.
int32_t RegisterSlot(int32_t slot, const char *faceName, const char16_t *wideFaceName, int32_t size,
                     int32_t boldWidth, int32_t outlineWidth, const char *characters,
                     const float bodyColor[4], const float outlineColor[4], int32_t charset) {
  if (!IsRegisteredSlot(slot)) return kBitmapFontBadSlot;
  if (g_bitmapFont == nullptr) return kBitmapFontRasterFailed;
  FontSlot values;
  FillSlot(&values, faceName, wideFaceName, size, boldWidth, outlineWidth, bodyColor, outlineColor,
           charset);
  // Passes values.faceName because faceName is null when the wide form was called. Null characters
  // skip this step and the slot is filled straight away.
  if (characters != nullptr &&
      BitmapFont::Rasterise(slot, characters, values.faceName, size, boldWidth, outlineWidth,
                            bodyColor, outlineColor, charset) != 0)
    return kBitmapFontRasterFailed;
  g_bitmapFont->slots[slot] = values;
  return kBitmapFontOk;
}

}  // namespace

BitmapFontState *GetBitmapFont() { return g_bitmapFont; }
// Replaces the pointer without freeing the previous state. Release later deletes whatever is set
// here, so it must be allocated the way NewState does it.
void SetBitmapFont(BitmapFontState *state) { g_bitmapFont = state; }

FontStyle DefaultFontStyle() {
  FontStyle style = {};
  for (int i = 0; i < 4; i++) style.color[i] = style.secondColor[i] = 1.0f;
  style.blend = kFontBlendNormal;
  style.filter = kFontFilterPoint;
  style.scaleX = style.scaleY = 1.0f;
  return style;
}

int32_t BitmapFont::Setup(const char *faceName, int32_t size, int32_t charset) {
  GlyphTextureForm standard = {};
  standard.width = standard.height = kStandardTextureSide;
  // A texture in D3DPOOL_DEFAULT can be locked only if it is dynamic, and kGlyphPoolDevice locks
  // the device texture itself.
  standard.usage = D3DUSAGE_DYNAMIC;
  standard.poolMode = kGlyphPoolDevice;
  standard.quads = kStandardQuads;
  standard.glyphEntries = kStandardGlyphEntries;
  return SetupFont(faceName, nullptr, size, charset, standard);
}

int32_t BitmapFont::Setup(const char16_t *faceName, int32_t size, int32_t charset,
                          const GlyphTextureForm &form) {
  return SetupFont(nullptr, faceName, size, charset, form);
}

// Both pool modes hold a D3DPOOL_DEFAULT texture, and a Direct3D 9 device cannot be reset while
// one exists, so this has to come before a reset. A second call does nothing.
void BitmapFont::Release() {
  FreeState(g_bitmapFont);
  g_bitmapFont = nullptr;
}

bool BitmapFont::IsSetUp() { return g_bitmapFont != nullptr; }

int32_t BitmapFont::RegisterFont(int32_t slot, const char *faceName, int32_t size,
                                 int32_t boldWidth, int32_t outlineWidth, const char *characters,
                                 const float bodyColor[4], const float outlineColor[4],
                                 int32_t charset) {
  return RegisterSlot(slot, faceName, nullptr, size, boldWidth, outlineWidth, characters, bodyColor,
                      outlineColor, charset);
}

int32_t BitmapFont::RegisterFont(int32_t slot, const char16_t *faceName, int32_t size,
                                 int32_t boldWidth, int32_t outlineWidth, bool withAscii,
                                 const float bodyColor[4], const float outlineColor[4],
                                 int32_t charset) {
  char ascii[96];
  PrintableAscii(ascii);
  return RegisterSlot(slot, nullptr, faceName, size, boldWidth, outlineWidth,
                      withAscii ? ascii : nullptr, bodyColor, outlineColor, charset);
}

int32_t BitmapFont::RemoveFont(int32_t slot) {
  if (!IsRegisteredSlot(slot)) return kBitmapFontBadSlot;
  if (g_bitmapFont == nullptr) return kBitmapFontOk;
  // Entries and cells go together: an entry left behind would still point at atlas space that
  // AllocateCell may give to another glyph. Neither call touches the texture's pixels.
  ReleaseSlotGlyphs(g_bitmapFont, slot);
  ReleaseSlotCells(g_bitmapFont, slot);
  g_bitmapFont->slots[slot] = FontSlot{};
  return kBitmapFontOk;
}

}  // namespace TL2D
