// A plain device font for developer text.
#include <cstdarg>

#include "kzm-printf.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

constexpr int kDebugTextBytes = 512;
constexpr UINT kDebugFontWeight = 600;
constexpr DWORD kDebugFontPitchAndFamily = 32;
constexpr DWORD kDefaultPrecision = 0;
constexpr DWORD kDefaultQuality = 0;

}  // namespace

bool CreateDebugFont(IDirect3DDevice9 *device, const char *face, int32_t height, ID3DXFont **font) {
  return D3DXCreateFontA(device, height, 0, kDebugFontWeight, 1, FALSE, DEFAULT_CHARSET, kDefaultPrecision, kDefaultQuality,
                         kDebugFontPitchAndFamily, face, font) == D3D_OK;
}

void DrawDebugText(ID3DXFont *font, int32_t x, int32_t y, D3DCOLOR color, const char *text) {
  if (font == nullptr || text == nullptr) return;
  RECT place = {x, y, x, y};
  font->DrawTextA(nullptr, text, -1, &place, DT_NOCLIP, color);
}

void DrawDebugTextf(ID3DXFont *font, int32_t x, int32_t y, D3DCOLOR color, const char *format, ...) {
  char text[kDebugTextBytes] = {};
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  DrawDebugText(font, x, y, color, text);
}

}  // namespace TL2D
