// A signed decimal number of sprites. The sprites come from the
// persistent pool once, at setup; each draw hides them all and shows the
// places of this frame again. A slot the pool could not fill is skipped.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tl2d-clip-int.h"
#include "tl2d-package-table.h"
#include "ui-ul-number.h"
#include "widget/widget-host.h"

// Draws a number as a row of sprites placed against two placeholder clips, one for the integer
// part and one for the decimals. Setup fixes the digit counts and creates the sprites; the setters
// store state that Draw later reads. Draw hides the sprites, then hands them out again through one
// cursor, nextSprite_, so the units come first, then the higher places, the sign and the decimals.
// A given sprite may therefore show a digit in one frame and the sign in the next.
static void format_sprite_names(char (*names)[kSpriteNameBytes], const char *base) {
  for (int32_t d = 0; d < kNumberPlaces; d++)
    std::snprintf(names[d], kSpriteNameBytes, "%s%d", base != nullptr ? base : "", static_cast<int>(d));
}

static double power_of_ten(int32_t exponent) { return std::pow(10.0, static_cast<double>(exponent)); }

CULSpriteNumber::~CULSpriteNumber() { DestroySprites(); }

// Leaves a null array and a count of 0, so it can run again at no cost; Setup relies on that for
// its first call.
void CULSpriteNumber::DestroySprites() {
  for (int32_t i = 0; i < spriteCount_; i++)
    if (sprites_[i] != nullptr) sprites_[i]->Destroy();
  delete[] sprites_;
  sprites_ = nullptr;
  spriteCount_ = 0;
}

void CULSpriteNumber::Setup(const ULSpriteNumberSetup &s) {
  // Must come before the digit counts change, because spriteCount_ still describes the old array
  // here.
  DestroySprites();
  host_ = s.layer;
  // The path and the sign names are kept as pointers, so those strings must outlive their use in
  // Draw; the digit names are formatted into the widget's own buffers.
  integerPath_ = s.integerPath;
  priority_ = s.priority;
  integerDigits_ = s.integerDigits < 0 ? 0 : (s.integerDigits > kNumberPlaces ? kNumberPlaces : s.integerDigits);
  spacing_ = s.spacing;
  oneSpacing_ = s.oneSpacing;
  fixedWidth_ = s.fixedWidth;
  leadingPercent_ = s.leadingPercent;
  format_sprite_names(digitSprites_, s.digitSpriteBase);
  std::snprintf(oneSprite_, sizeof oneSprite_, "%s", s.oneSprite != nullptr ? s.oneSprite : "");
  decimalsOn_ = s.decimalsOn;
  decimalPath_ = s.decimalPath;
  decimalDigits_ = s.decimalDigits < 0 ? 0 : (s.decimalDigits > kNumberPlaces ? kNumberPlaces : s.decimalDigits);
  signOn_ = s.signOn;
  plusSprite_ = s.plusSprite;
  minusSprite_ = s.minusSprite;
  // Needs integerDigits_ and decimalDigits_ already set, since the limit is worked out from them.
  SetValue(s.value);
  minimumPlaces_ = -1;
  offsetX_ = offsetY_ = 0;
  visible_ = true;
  spriteCount_ = integerDigits_ + decimalDigits_ + (signOn_ ? 1 : 0);
  sprites_ = new TL2D::CSprite *[spriteCount_ > 0 ? spriteCount_ : 1]();
  for (int32_t i = 0; i < spriteCount_; i++) {
    sprites_[i] = TL2D::CreateSprite(TL2D::GetSpritePools(), digitSprites_[0], priority_);
    // The slot stays null and still counts in spriteCount_, which is why each loop over the array
    // tests for null.
    if (sprites_[i] == nullptr) continue;
    sprites_[i]->SetAlign(1, 1);
    sprites_[i]->SetVisible(false);
  }
}

void CULSpriteNumber::SetValue(float value) {
  // The largest value the places can show: 3 integer and 2 decimal digits give (100000 - 1) / 100
  // = 999.99. Larger magnitudes stop there on both sides, and NaN or infinity becomes 0.
  double limit = (power_of_ten(integerDigits_ + decimalDigits_) - 1.0) / power_of_ten(decimalDigits_);
  double v = std::isfinite(value) ? value : 0.0;
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
  value_ = static_cast<float>(v);
}

// Hiding acts at once on the sprites; showing waits for the next Draw.
void CULSpriteNumber::SetVisible(bool visible) {
  visible_ = visible;
  if (visible) return;
  for (int32_t i = 0; i < spriteCount_; i++)
    if (sprites_[i] != nullptr) sprites_[i]->SetVisible(false);
}

void CULSpriteNumber::SetDigitSprites(const char *base) { format_sprite_names(digitSprites_, base); }

void CULSpriteNumber::SetDecimalSprites(const char *base) {
  format_sprite_names(decimalSprites_, base);
  alternateDecimals_ = true;
}

// The index counts slots in creation order, not places of the number; null comes back for an index
// out of range and for an unfilled slot.
TL2D::CSprite *CULSpriteNumber::GetSprite(int32_t index) const {
  return index >= 0 && index < spriteCount_ ? sprites_[index] : nullptr;
}

// Steps past unfilled slots and returns null once the array is used up. Draw must set the cursor
// back to 0 first.
TL2D::CSprite *CULSpriteNumber::NextSprite() {
  while (nextSprite_ < spriteCount_) {
    TL2D::CSprite *sprite = sprites_[nextSprite_++];
    if (sprite != nullptr) return sprite;
  }
  return nullptr;
}

void CULSpriteNumber::ShowSprite(TL2D::CSprite *sprite, float x, float y, const char *name, float alpha) {
  sprite->SetPosition(x, y);
  // A package that is set but not loaded falls back to the lookup by name alone.
  TL2D::PackageSlot *slot = packageId_ == kAnyGraphicPackage ? nullptr : FindLoadedGraphicPackage(packageId_);
  if (slot != nullptr) {
    sprite->SetBitmapFromPackage(slot, name);
  } else {
    sprite->SetBitmap(name);
  }
  sprite->SetBlendMode(TL2D::kBlendModeNormal);
  sprite->SetMultiplyColor(alpha, 1, 1, 1);
  sprite->SetVisible(true);
}

void CULSpriteNumber::DrawInteger(float clipAlpha) {
  // An invisible number still goes on until its placeholder has been hidden once; otherwise the
  // placeholder itself would stay on screen.
  if ((!visible_ && integerHidden_) || integerPath_ == nullptr) return;
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host_, integerPath_);
  if (clip == nullptr) return;
  if (!integerHidden_) {
    clip->SetVisible(false);
    integerHidden_ = true;
    if (!visible_) return;
  }
  int32_t x = 0, y = 0;
  ReadWidgetClipPosition(clip, &x, &y);
  // The origin is read once and kept, while the position is read on each draw, so the digits
  // follow a moving clip.
  if (!integerOriginRead_) {
    float ox = 0, oy = 0;
    clip->GetOrigin(&ox, &oy);
    integerOriginX_ = ClipTruncToInt(ox);
    integerOriginY_ = ClipTruncToInt(oy);
    integerOriginRead_ = true;
  }
  int32_t a = ClipTruncToInt(std::fabs(static_cast<double>(value_)));
  int32_t significant = 1;
  for (int32_t rest = a; rest >= 10; rest /= 10) significant++;
  int32_t places = significant;
  // With fixed width, a minimum below 1 means all integer places: 7 with three digits shows 007. A
  // minimum of 2 shows 07, and a longer number is not cut to the minimum.
  if (fixedWidth_) places = minimumPlaces_ < 1 ? integerDigits_ : (minimumPlaces_ > significant ? minimumPlaces_ : significant);
  // The integer part has integerDigits_ sprites; a larger minimum would
  // only take the sign's and the decimals' sprites.
  if (places > integerDigits_) places = integerDigits_;
  double px = static_cast<double>(x) + offsetX_ - integerOriginX_;
  // Digits are laid from the units leftwards, so this finds the units' x. With 3 places and a
  // spacing of 20, alignment 0 starts 40 to the right and ends on the clip, 1 starts 20 to the
  // right and is centred, and other values put the units on the clip.
  if (alignment_ == 0) px += static_cast<double>(places - 1) * spacing_;
  if (alignment_ == 1) px += static_cast<double>(places - 1) * (spacing_ / 2);
  double py = static_cast<double>(y) + offsetY_ - integerOriginY_;
  for (int32_t j = 0; j < places; j++) {
    int32_t digit = a % 10;
    a /= 10;
    const char *name = digitSprites_[digit];
    // Only a 1 in the highest possible place gets its own step and sprite. For 123 with three
    // digits, spacing 20 and oneSpacing 14, the units at +40 are followed by +20 and then +6.
    if (j + 1 == integerDigits_ && digit == 1) {
      px -= oneSpacing_;
      if (oneSprite_[0] != '\0') name = oneSprite_;
    } else if (j > 0) {
      px -= spacing_;
    }
    TL2D::CSprite *sprite = NextSprite();
    if (sprite == nullptr) continue;
    float alpha = clipAlpha * alpha_;
    // Places beyond the number's own digits are padding zeros, faded by leadingPercent_.
    if (j >= significant) alpha = alpha * static_cast<float>(leadingPercent_) / 100.0f;
    ShowSprite(sprite, static_cast<float>(px), static_cast<float>(py), name, alpha);
  }
  // Zero counts as positive. A null sign name draws nothing and leaves its sprite for the
  // decimals.
  const char *sign = value_ >= 0 ? plusSprite_ : minusSprite_;
  if (signOn_ && sign != nullptr) {
    TL2D::CSprite *sprite = NextSprite();
    if (sprite != nullptr) {
      ShowSprite(sprite, static_cast<float>(px - spacing_), static_cast<float>(py), sign, 1.0f);
      sprite->SetMultiplyColorPercent(ClipTruncToInt(static_cast<double>(alpha_) * 100.0), 1, 1, 1);
    }
  }
}

void CULSpriteNumber::DrawDecimals() {
  if ((!visible_ && decimalHidden_) || decimalPath_ == nullptr) return;
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host_, decimalPath_);
  if (clip == nullptr) return;
  if (!decimalHidden_) {
    clip->SetVisible(false);
    decimalHidden_ = true;
    if (!visible_) return;
  }
  if (!decimalOriginRead_) {
    float ox = 0, oy = 0;
    clip->GetOrigin(&ox, &oy);
    decimalOriginX_ = ClipTruncToInt(ox);
    decimalOriginY_ = ClipTruncToInt(oy);
    decimalOriginRead_ = true;
  }
  if (!decimalsOn_ || decimalDigits_ <= 0) return;
  int32_t x = 0, y = 0;
  ReadWidgetClipPosition(clip, &x, &y);
  float clipAlpha = 0;
  clip->GetColor(&clipAlpha, nullptr, nullptr, nullptr);
  double px = static_cast<double>(x) + offsetX_ - decimalOriginX_;
  double py = static_cast<double>(y) + offsetY_ - decimalOriginY_;
  double magnitude = std::fabs(static_cast<double>(value_));
  for (int32_t i = 0; i < decimalDigits_; i++) {
    if (i > 0) px += spacing_;
    // Each place is cut from the full magnitude, not rounded: 2.75 gives 27 % 10 = 7, then 275 %
    // 10 = 5. Trailing zeros are drawn as well.
    int32_t digit = ClipTruncToInt(magnitude * power_of_ten(i + 1)) % 10;
    const char *name = alternateDecimals_ ? decimalSprites_[digit] : digitSprites_[digit];
    TL2D::CSprite *sprite = NextSprite();
    if (sprite != nullptr) ShowSprite(sprite, static_cast<float>(px), static_cast<float>(py), name, clipAlpha * alpha_);
  }
}

void CULSpriteNumber::Draw() {
  // Hiding comes before the host test, so a hidden host leaves no digits of the last frame on
  // screen.
  for (int32_t i = 0; i < spriteCount_; i++)
    if (sprites_[i] != nullptr) sprites_[i]->SetVisible(false);
  nextSprite_ = 0;
  if (!IsWidgetHostShown(host_)) return;
  float clipAlpha = 1.0f;
  if (integerPath_ != nullptr) {
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host_, integerPath_))
      clip->GetColor(&clipAlpha, nullptr, nullptr, nullptr);
  }
  // The integer part goes first because both calls draw from the same cursor.
  DrawInteger(clipAlpha);
  DrawDecimals();
}
