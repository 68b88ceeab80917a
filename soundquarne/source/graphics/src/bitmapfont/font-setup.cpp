// Setting the bitmap font up and down, and its font slots. Slot 0 is the
// set-up's face; slots 1..31 are registered and removed by the game.
#include <cstring>
#include <new>

#include "bitmapfont/bitmap-font.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

BitmapFontState *g_bitmapFont = nullptr;

constexpr int32_t kStandardTextureSide = 2048;
constexpr int32_t kStandardQuads = 16384;
constexpr int32_t kStandardGlyphEntries = 12000;
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The 95 printable ASCII characters, blank included.
void PrintableAscii(char text[96]) {
  for (int i = 0; i < 95; i++) text[i] = static_cast<char>(0x20 + i);
  text[95] = '\0';
}

bool ClearTexture(IDirect3DTexture9 *texture, int32_t height) {
  D3DLOCKED_RECT locked;
  if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return false;
  std::memset(locked.pBits, 0, static_cast<size_t>(locked.Pitch) * static_cast<size_t>(height));
  return texture->UnlockRect(0) == D3D_OK;
}

void FreeState(BitmapFontState *font) {
  if (font == nullptr) return;
  if (font->texture != nullptr) font->texture->Release();
  delete[] font->entries;
  delete[] font->cells;
  delete[] font->quads;
  delete[] font->staging;
  delete font;
}

BitmapFontState *NewState(int32_t quads, int32_t glyphEntries) {
  BitmapFontState *font = new (std::nothrow) BitmapFontState();
  if (font == nullptr) return nullptr;
  // Entry 0 and quad 0 are never used.
  font->entryCount = glyphEntries + 1;
  font->entries = new (std::nothrow) GlyphEntry[static_cast<size_t>(font->entryCount)]();
  font->cells = new (std::nothrow) AtlasCell[static_cast<size_t>(font->entryCount)]();
  font->quadCapacity = quads + 1;
  font->quads = new (std::nothrow) FontQuad[static_cast<size_t>(font->quadCapacity)]();
  font->staging = new (std::nothrow) FontVertex[static_cast<size_t>(font->quadCapacity) * 6]();
  if (font->entries == nullptr || font->cells == nullptr || font->quads == nullptr ||
      font->staging == nullptr) {
    FreeState(font);
    return nullptr;
  }
  font->nextUnused = 1;
  font->quadCount = 1;
  font->drawMark = -1;
  return font;
}

void FillSlot(FontSlot *slot, const char *faceName, int32_t size, int32_t boldWidth,
              int32_t outlineWidth, const float body[4], const float outline[4], int32_t charset) {
  *slot = FontSlot{};
  slot->size = size;
  slot->boldWidth = boldWidth;
  slot->outlineWidth = outlineWidth;
  std::memcpy(slot->bodyColor, body, sizeof slot->bodyColor);
  std::memcpy(slot->outlineColor, outline, sizeof slot->outlineColor);
  if (faceName != nullptr) std::strncpy(slot->faceName, faceName, sizeof slot->faceName - 1);
  slot->charset = charset;
  slot->used = true;
}

bool IsRegisteredSlot(int32_t slot) { return slot >= 1 && slot < kBitmapFontSlots; }

}  // namespace

BitmapFontState *GetBitmapFont() { return g_bitmapFont; }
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
  return Setup(faceName, size, charset, kStandardTextureSide, kStandardTextureSide, kStandardQuads,
               kStandardGlyphEntries);
}

int32_t BitmapFont::Setup(const char *faceName, int32_t size, int32_t charset,
                          int32_t textureWidth, int32_t textureHeight, int32_t quads,
                          int32_t glyphEntries) {
  Release();
  IDirect3DDevice9 *device = GetTextureDevice();
  if (device == nullptr || textureWidth <= 0 || textureHeight <= 0 || quads < 0 || glyphEntries < 0)
    return kBitmapFontNoTexture;
  IDirect3DTexture9 *texture = nullptr;
  if (device->CreateTexture(static_cast<UINT>(textureWidth), static_cast<UINT>(textureHeight), 1,
                            D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                            nullptr) != D3D_OK)
    return kBitmapFontNoTexture;
  BitmapFontState *font = NewState(quads, glyphEntries);
  if (font == nullptr || !ClearTexture(texture, textureHeight)) {
    texture->Release();
    FreeState(font);
    return kBitmapFontNoTexture;
  }
  font->texture = texture;
  font->textureWidth = textureWidth;
  font->textureHeight = textureHeight;
  FillSlot(&font->slots[0], faceName, size, 0, 0, kWhite, kWhite, charset);
  g_bitmapFont = font;
  char ascii[96];
  PrintableAscii(ascii);
  if (Rasterise(0, ascii, faceName, size, 0, 0, kWhite, kWhite, charset) != 0)
    return kBitmapFontNoGlyphs;
  return kBitmapFontOk;
}

void BitmapFont::Release() {
  FreeState(g_bitmapFont);
  g_bitmapFont = nullptr;
}

bool BitmapFont::IsSetUp() { return g_bitmapFont != nullptr; }

int32_t BitmapFont::RegisterFont(int32_t slot, const char *faceName, int32_t size,
                                 int32_t boldWidth, int32_t outlineWidth, const char *characters,
                                 const float bodyColor[4], const float outlineColor[4],
                                 int32_t charset) {
  if (!IsRegisteredSlot(slot)) return kBitmapFontBadSlot;
  if (g_bitmapFont == nullptr) return kBitmapFontRasterFailed;
  if (characters != nullptr &&
      Rasterise(slot, characters, faceName, size, boldWidth, outlineWidth, bodyColor, outlineColor,
                charset) != 0)
    return kBitmapFontRasterFailed;
  FillSlot(&g_bitmapFont->slots[slot], faceName, size, boldWidth, outlineWidth, bodyColor,
           outlineColor, charset);
  return kBitmapFontOk;
}

int32_t BitmapFont::RemoveFont(int32_t slot) {
  if (!IsRegisteredSlot(slot)) return kBitmapFontBadSlot;
  if (g_bitmapFont == nullptr) return kBitmapFontOk;
  ReleaseSlotGlyphs(g_bitmapFont, slot);
  ReleaseSlotCells(g_bitmapFont, slot);
  g_bitmapFont->slots[slot] = FontSlot{};
  return kBitmapFontOk;
}

}  // namespace TL2D
