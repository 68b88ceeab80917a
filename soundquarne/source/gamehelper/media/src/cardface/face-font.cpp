// The faces' font set: one for all slots, drawn with the face's layers in
// their draw group.
#include "gamehelper-card-face.h"

namespace {

constexpr int32_t kFaceFontCapacity = 6144;
constexpr int32_t kFaceFontWidth = 2048, kFaceFontHeight = 1024;
constexpr const char *kFaceFontName = "DFPMaruGothic-SB";
constexpr uint32_t kFaceFontCharset = 128;

FontSetHandle g_face_fonts;

}  // namespace

FontSetHandle *GetCardFaceFontSet() { return &g_face_fonts; }

void CreateCardFaceFontSet() {
  CreateFontSet(&g_face_fonts, kFaceFontCapacity, kFaceFontWidth, kFaceFontHeight);
  SetFontFace(&g_face_fonts, 0, kFaceFontName, kFaceFontCharset);
  SetFontSetRenderGroup(&g_face_fonts, kFaceDrawGroup);
}

void DeleteCardFaceFontSet() { ReleaseFontSet(&g_face_fonts); }
