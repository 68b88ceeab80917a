// The faces' font set: one for all slots, drawn with the face's layers in
// their draw group.
#include "gamehelper-card-face.h"

namespace {

constexpr int32_t kFaceFontCapacity = 6144;
constexpr int32_t kFaceFontWidth = 2048, kFaceFontHeight = 1024;
constexpr const char *kFaceFontName = "DFPMaruGothic-SB";
constexpr uint32_t kFaceFontCharset = 128;

}  // namespace

// Never destroyed at exit: the set is released with the last slot, while
// the device it draws on still exists.
FontSetHandle *GetCardFaceFontSet() {
  static FontSetHandle *fonts = new FontSetHandle;
  return fonts;
}

void CreateCardFaceFontSet() {
  FontSetHandle *fonts = GetCardFaceFontSet();
  CreateFontSet(fonts, kFaceFontCapacity, kFaceFontWidth, kFaceFontHeight);
  SetFontFace(fonts, 0, kFaceFontName, kFaceFontCharset);
  SetFontSetRenderGroup(fonts, kFaceDrawGroup);
}

void DeleteCardFaceFontSet() { ReleaseFontSet(GetCardFaceFontSet()); }
