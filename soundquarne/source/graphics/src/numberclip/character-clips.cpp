// Short texts on eight character clips: the text's characters, then blanks.
#include "tl2d-number-clips.h"

namespace GraphicUtility {

// Writes one character to each of the eight clips and overwrites the rest with blanks, so nothing
// of a longer earlier text remains. Longer texts are cut, a null text blanks all clips, and a null
// path or missing clip is skipped but still uses up its character. The plain character kind is
// refused.
void SetCharacterClipsEx(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                         const char *text, int32_t kind, const TL2D::Color &colour, bool applyColour) {
  if (layer == nullptr || paths == nullptr || kind == kPlainCharacterKind) return;
  bool ended = text == nullptr;
  for (int32_t i = 0; i < kCharacterClipCount; i++) {
    // Once set, the flag stays set, so nothing is read beyond the terminator.
    if (!ended && text[i] == '\0') ended = true;
    char character = ended ? ' ' : text[i];
    TL2D::CMovieClip *clip = paths[i] != nullptr ? TL2D::CreateMovieClip(layer, paths[i]) : nullptr;
    if (clip == nullptr) continue;
    clip->SetTexture(GetCharSpriteName(static_cast<uint8_t>(character), kind));
    if (applyColour) clip->SetColor(colour);
  }
}

void SetCharacterClips(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                       const char *text, int32_t kind, const TL2D::Color &colour) {
  SetCharacterClipsEx(layer, paths, text, kind, colour, true);
}

void SetCharacterClipsWhite(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                            const char *text) {
  SetCharacterClipsEx(layer, paths, text, 2, TL2D::Color(1.0f, 1.0f, 1.0f, 1.0f), true);
}

}  // namespace GraphicUtility
