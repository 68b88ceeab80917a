// Numbers and short names shown as one placeholder clip per digit or
// character: each clip's bitmap is swapped for the digit's or character's.
// Digit clip paths run from the most significant digit to the ones digit;
// digit textures are indexed by the digit value. A path that does not
// resolve is skipped. Main thread only.
#ifndef TL2D_NUMBER_CLIPS_H
#define TL2D_NUMBER_CLIPS_H

#include <cstdint>

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-values.h"

namespace GraphicUtility {

// Character sprites cover the codes 32 (space) to 95 (underscore).
constexpr int32_t kCharSpriteCount = 64;
constexpr int32_t kCharacterClipCount = 8;
// Font kind 4 names the characters themselves rather than sprites.
constexpr int32_t kPlainCharacterKind = 4;

// ---- digits; the value is clamped to what the digit count can show ----
// The number of digit clips found; leading zeros hidden unless asked for.
int32_t SetDigitMovieClips(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                           const char *const *paths, const char *const *textures, bool showLeadingZeros);
int32_t SetChildDigitMovieClips(int32_t value, int32_t digits, const TL2D::CMovieClip *clip,
                                const char *const *childPaths, const char *const *textures,
                                bool showLeadingZeros);
// Every digit shown; leading zeros at the given alpha percent.
void SetDigitMovieClipsDimmed(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                              const char *const *paths, const char *const *textures, int32_t alphaPercent);
// Significant digits in one colour, leading zeros in the other.
void SetDigitMovieClipsTwoColours(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                                  const char *const *paths, const char *const *textures,
                                  const TL2D::Color &significant, const TL2D::Color &leadingZeros);
// Two digits (0..99), both shown, in the colour's red, green and blue with
// each clip's own alpha (fallbackAlpha when it cannot be read).
void SetTwoDigitClipsColoured(int32_t value, const TL2D::CLayerBase *layer, const char *const paths[2],
                              const char *const *textures, const TL2D::Color &colour, float fallbackAlpha);
// A level (0..99) on "leve0_usr" and "leve00_usr" with "hi_bpm_%02d".
void SetLevelDigitClips(int32_t value, const TL2D::CLayerBase *layer);

// ---- characters ----
// The sprite name of a character in a font kind 0..4; null for another kind
// outside the table's range.
const char *GetCharSpriteName(uint8_t character, int32_t kind);
// The kind's 64 names; a kind outside 0..4 gives kind 2's.
const char *const *GetCharSpriteTable(int32_t kind);
// Up to eight characters of text on the eight clips, blanks after its end.
void SetCharacterClipsEx(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                         const char *text, int32_t kind, const TL2D::Color &colour, bool applyColour);
void SetCharacterClips(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                       const char *text, int32_t kind, const TL2D::Color &colour);
void SetCharacterClipsWhite(const TL2D::CLayerBase *layer, const char *const paths[kCharacterClipCount],
                            const char *text);

}  // namespace GraphicUtility

#endif
