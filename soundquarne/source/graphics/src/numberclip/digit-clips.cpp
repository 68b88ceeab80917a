// Digits on clips. Every form walks the digits from the ones upward with
// the value clamped to what the digit count can show; a digit is
// significant while a higher digit is non-zero, and the ones digit always
// is, so the forms differ only in what they do with a leading zero.
#include "tl2d-number-clips.h"

namespace GraphicUtility {
namespace {

// Where digit paths resolve: below a layer's root or below a clip.
struct ClipSource {
  // Exactly one of the two is set: Resolve uses the parent, untested, whenever the layer is null.
  const TL2D::CLayerBase *layer;
  const TL2D::CMovieClip *parent;

  TL2D::CMovieClip *Resolve(const char *path) const {
    if (path == nullptr) return nullptr;
    return layer != nullptr ? TL2D::CreateMovieClip(layer, path) : parent->CreateChildMovieClip(path);
  }
};

// Negative values become 0 and too large ones all nines: 1234 on 3 digits meets the limit 1000 and
// becomes 999.
int32_t ClampToDigits(int32_t value, int32_t digits) {
  int64_t limit = 1;
  // The limit is 64 bits wide and stops growing once it is past INT32_MAX, so a large digit count
  // cannot overflow it; from ten digits on, no value is clamped.
  for (int32_t i = 0; i < digits && limit <= INT32_MAX; i++) limit *= 10;
  if (value < 0) return 0;
  return value >= limit ? static_cast<int32_t>(limit - 1) : value;
}

// Returns how many clips were found. With 42 on 3 digits, the passes set 2 on paths[2], 4 on
// paths[1] and 0 on paths[0]; only the last is not significant, because nothing remained by then.
template <typename Action>
int32_t WalkDigits(int32_t value, int32_t digits, const ClipSource &source, const char *const *paths,
                   const char *const *textures, Action action) {
  int32_t remaining = ClampToDigits(value, digits);
  int32_t found = 0;
  for (int32_t i = 0; i < digits; i++) {
    // Tested before the division below, so an inner zero counts: in 105 the tens pass still has 10
    // remaining.
    bool significant = i == 0 || remaining != 0;
    // Paths are listed from the highest digit down, while the walk starts at the ones.
    TL2D::CMovieClip *clip = source.Resolve(paths[digits - 1 - i]);
    if (clip != nullptr) {
      // The textures need ten entries, indexed by digit.
      clip->SetTexture(textures[remaining % 10]);
      action(clip, significant);
      found++;
    }
    // Done even when the clip is missing, so the digits above it keep their places.
    remaining /= 10;
  }
  return found;
}

int32_t ShowDigits(int32_t value, int32_t digits, const ClipSource &source, const char *const *paths,
                   const char *const *textures, bool showLeadingZeros) {
  if (paths == nullptr || textures == nullptr || digits < 1) return 0;
  return WalkDigits(value, digits, source, paths, textures,
                    [showLeadingZeros](TL2D::CMovieClip *clip, bool significant) {
                      // Set both ways on each call, so a clip hidden for a small value comes back
                      // when the value grows. A hidden clip has its zero texture already.
                      clip->SetVisible(significant || showLeadingZeros);
                    });
}

}  // namespace

int32_t SetDigitMovieClips(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                           const char *const *paths, const char *const *textures, bool showLeadingZeros) {
  if (layer == nullptr) return 0;
  return ShowDigits(value, digits, ClipSource{layer, nullptr}, paths, textures, showLeadingZeros);
}

int32_t SetChildDigitMovieClips(int32_t value, int32_t digits, const TL2D::CMovieClip *clip,
                                const char *const *childPaths, const char *const *textures,
                                bool showLeadingZeros) {
  if (clip == nullptr) return 0;
  return ShowDigits(value, digits, ClipSource{nullptr, clip}, childPaths, textures, showLeadingZeros);
}

void SetDigitMovieClipsDimmed(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                              const char *const *paths, const char *const *textures, int32_t alphaPercent) {
  if (layer == nullptr || paths == nullptr || textures == nullptr || digits < 1) return;
  // 50 becomes an alpha of 0.5; the percentage is not clamped.
  float dimmed = static_cast<float>(alphaPercent) / 100.0f;
  WalkDigits(value, digits, ClipSource{layer, nullptr}, paths, textures,
             [dimmed](TL2D::CMovieClip *clip, bool significant) {
               clip->SetVisible(true);
               // Alpha comes first, then red, green and blue, so this also resets any earlier tint
               // to white.
               clip->SetColor(significant ? 1.0f : dimmed, 1.0f, 1.0f, 1.0f);
             });
}

void SetDigitMovieClipsTwoColours(int32_t value, int32_t digits, const TL2D::CLayerBase *layer,
                                  const char *const *paths, const char *const *textures,
                                  const TL2D::Color &significant, const TL2D::Color &leadingZeros) {
  if (layer == nullptr || paths == nullptr || textures == nullptr || digits < 1) return;
  WalkDigits(value, digits, ClipSource{layer, nullptr}, paths, textures,
             [&](TL2D::CMovieClip *clip, bool isSignificant) {
               // Visibility is left alone here, so a clip hidden earlier by SetDigitMovieClips
               // stays hidden.
               clip->SetColor(isSignificant ? significant : leadingZeros);
             });
}

void SetTwoDigitClipsColoured(int32_t value, const TL2D::CLayerBase *layer, const char *const paths[2],
                              const char *const *textures, const TL2D::Color &colour, float fallbackAlpha) {
  if (layer == nullptr || paths == nullptr || textures == nullptr) return;
  // Significance is ignored: 7 shows as 07, with both digits in the given colour.
  WalkDigits(value, 2, ClipSource{layer, nullptr}, paths, textures, [&](TL2D::CMovieClip *clip, bool) {
    TL2D::Color own;
    // The clip's own alpha is read before SetColor replaces it, so only the tint changes; a
    // negative result selects the fallback.
    float alpha = clip->GetColorRecord(&own) >= 0 ? own.alpha : fallbackAlpha;
    clip->SetVisible(true);
    clip->SetColor(alpha, colour.red, colour.green, colour.blue);
  });
}

void SetLevelDigitClips(int32_t value, const TL2D::CLayerBase *layer) {
  static const char *const kLevelPaths[2] = {"leve0_usr", "leve00_usr"};
  static const char *const kLevelDigits[10] = {"hi_bpm_00", "hi_bpm_01", "hi_bpm_02", "hi_bpm_03",
                                               "hi_bpm_04", "hi_bpm_05", "hi_bpm_06", "hi_bpm_07",
                                               "hi_bpm_08", "hi_bpm_09"};
  // The first path is the tens digit: 7 puts "hi_bpm_00" on "leve0_usr" and "hi_bpm_07" on
  // "leve00_usr". Values above 99 show as 99, and a null layer does nothing.
  SetDigitMovieClips(value, 2, layer, kLevelPaths, kLevelDigits, true);
}

}  // namespace GraphicUtility
