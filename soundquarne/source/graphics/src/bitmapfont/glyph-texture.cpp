// The glyph texture. In pool mode 1 the device texture is not locked:
// every change is made in a system-memory copy of the same size and then
// transferred to the device texture, which is the one drawn.
#include "bitmapfont/bitmap-font.h"

namespace TL2D {

IDirect3DTexture9 *EditedGlyphTexture(const BitmapFontState *font) {
  return font->copy != nullptr ? font->copy : font->texture;
}

bool LockGlyphTexture(const BitmapFontState *font, D3DLOCKED_RECT *locked, const RECT *area) {
  return EditedGlyphTexture(font)->LockRect(0, locked, area, 0) == D3D_OK;
}

bool UnlockGlyphTexture(const BitmapFontState *font) {
  return EditedGlyphTexture(font)->UnlockRect(0) == D3D_OK;
}

bool TransferGlyphTexture(const BitmapFontState *font) {
  if (font->copy == nullptr) return true;
  IDirect3DDevice9 *device = nullptr;
  if (font->texture->GetDevice(&device) != D3D_OK || device == nullptr) return false;
  bool done = device->UpdateTexture(font->copy, font->texture) == D3D_OK;
  device->Release();
  return done;
}

}  // namespace TL2D
