// The adjust panel of the hi-speed pop-up: the fixed-speed target as four
// digit sprites and the draw and judge offsets as a sign and two digits
// each, redrawn only when their value, placement or visibility changed.
#include <cstdio>

#include "play-hud.h"
#include "tl2d-sprite.h"

namespace {

// Digit images are named by this prefix plus one digit, so a new sprite starts on a valid picture
// before its first real digit is set.
constexpr const char *kZeroDigit = "h_hi_bpm_00";
// The sign's distance left of the placement, in digit pitches, by offset.
constexpr int32_t kSignPitches[2] = {7, 11};

// Gives null when the pool yields no sprite, which the helpers below tolerate. A new sprite stays
// hidden until an Update shows it.
TL2D::CSprite *MakeDigitSprite(int32_t priority, float scale) {
  TL2D::CSprite *sprite = TL2D::CreateSprite(TL2D::GetSpritePools(), kZeroDigit, priority);
  if (sprite) {
    sprite->SetScale(scale);
    sprite->SetEffectKind((int32_t)0x80000001);
    sprite->SetVisible(false);
  }
  return sprite;
}

// The digit must be 0 to 9, because the name has room for a single figure after its fixed zero.
// The array is taken by reference so that sizeof sees its full length, and the name is written
// even when there is no sprite.
void SetSpriteDigit(TL2D::CSprite *sprite, char (&name)[cSpriteNumber::kDigitNameBytes], int32_t digit) {
  std::snprintf(name, sizeof name, "h_hi_bpm_0%d", digit);
  if (sprite) sprite->SetBitmap(name);
}

void ShowSprite(TL2D::CSprite *sprite, bool visible) {
  if (sprite) sprite->SetVisible(visible);
}

void PlaceSprite(TL2D::CSprite *sprite, int32_t x, int32_t y, const float colour[4], float alpha) {
  if (!sprite) return;
  sprite->SetPosition(x, y);
  sprite->SetMultiplyColor(alpha, colour[0], colour[1], colour[2]);
}

// Clamps, then truncates to a byte: 0.5 gives 127, and 1.0 or more gives 255.
uint8_t ColourChannel(float value) { return (uint8_t)(value < 0 ? 0 : value > 1 ? 255 : value * 255.0f); }

}  // namespace

// Keeps an offset within the two digit sprites it has: -120 is shown as -99.
int32_t cSpriteNumber::ClampedOffset(int32_t value) { return value < -99 ? -99 : value > 99 ? 99 : value; }

// Releasing first lets a second call replace the sprites instead of leaking them. The pitch
// follows the scale, so 0.8 puts the digits 16 apart.
void cSpriteNumber::Create(int32_t priority, float scale) {
  Release();
  pitch_ = (int32_t)(scale * 20);
  for (TL2D::CSprite *&digit : digits_) digit = MakeDigitSprite(priority, scale);
  for (auto &number : signed_)
    for (TL2D::CSprite *&sprite : number) sprite = MakeDigitSprite(priority, scale);
  value_ = 0;
  offsets_[0] = offsets_[1] = 0;
  // Forces the first drawing even if the new value equals the one drawn last.
  redraw_ = true;
}

void cSpriteNumber::CreateAdjust(int32_t priority) {
  static const float kPlacement[4] = {1, 0, 0, 1}, kDraw[4] = {0, 0.75f, 1.0f, 1.0f},
                     kJudge[4] = {0.93f, 0.72f, 0.09f, 1.0f};
  Create(priority, 0.8f);
  SetColour(kPlacement);
  SetOffsetColour(0, kDraw);
  SetOffsetColour(1, kJudge);
}

// Each pointer is cleared after its sprite is destroyed, so a repeated call does nothing.
void cSpriteNumber::Release() {
  for (TL2D::CSprite *&digit : digits_) {
    if (digit) digit->Destroy();
    digit = nullptr;
  }
  for (auto &number : signed_) {
    for (TL2D::CSprite *&sprite : number) {
      if (sprite) sprite->Destroy();
      sprite = nullptr;
    }
  }
}

void cSpriteNumber::SetColour(const float colour[4]) {
  for (int32_t i = 0; i < 4; ++i) colour_[i] = colour[i];
  redraw_ = true;
}

// No redraw is requested, since UpdateOffset colours the visible sprites on every call.
void cSpriteNumber::SetOffsetColour(int32_t which, const float colour[4]) {
  for (int32_t i = 0; i < 4; ++i) offsetColours_[which & 1][i] = colour[i];
}

// The value is stored before the early return because UpdateNumber compares it by itself. Alpha is
// compared as a byte, so a change too small to alter that byte causes no redraw.
void cSpriteNumber::Show(int32_t value, int32_t x, int32_t y, int32_t alphaPercent) {
  value_ = value;
  float alpha = alphaPercent / 100.0f;
  if (x == x_ && y == y_ && ColourChannel(alpha) == ColourChannel(colour_[3])) return;
  x_ = x;
  y_ = y;
  colour_[3] = alpha;
  redraw_ = true;
}

void cSpriteNumber::Update() {
  UpdateNumber();
  for (int32_t which = 0; which < 2; ++which) UpdateOffset(which);
}

void cSpriteNumber::UpdateNumber() {
  if (visible_ != shown_) {
    shown_ = visible_;
    for (TL2D::CSprite *digit : digits_) ShowSprite(digit, shown_);
    redraw_ = true;
  }
  // While hidden, a pending redraw stays set and is served once the number is shown again.
  if (!shown_ || (!redraw_ && value_ == drawnValue_)) return;
  int32_t rest = value_ < 0 ? -value_ : value_;
  // Runs from the ones leftwards: at x 380 and pitch 16 the digits stand at 380, 364, 348 and 332.
  // Leading zeros are drawn, so 45 reads 0045.
  for (int32_t i = 0; i < 4; ++i, rest /= 10) {
    SetSpriteDigit(digits_[i], digitNames_[i], rest % 10);
    PlaceSprite(digits_[i], x_ - i * pitch_, y_, colour_, colour_[3]);
  }
  drawnValue_ = value_;
  redraw_ = false;
}

void cSpriteNumber::UpdateOffset(int32_t which) {
  TL2D::CSprite **sprites = signed_[which];
  bool visible = offsets_[which] != 0 && offsetsOpen_;
  // Taken before offsetShown_ is updated, or an offset that reappears with its old value would not
  // be seen as changed.
  bool changed = visible != offsetShown_[which] || offsets_[which] != drawnOffsets_[which];
  if (visible != offsetShown_[which]) {
    offsetShown_[which] = visible;
    for (int32_t i = 0; i < 3; ++i) ShowSprite(sprites[i], visible);
  }
  if (!visible) return;
  int32_t value = ClampedOffset(offsets_[which]);
  int32_t size = value < 0 ? -value : value;
  if (changed) {
    if (sprites[0]) sprites[0]->SetBitmap(value >= 1 ? "h_hi_bpm_plus" : "h_hi_bpm_minus");
    char name[cSpriteNumber::kDigitNameBytes];
    // A single digit moves up next to the sign and the last sprite is hidden: 7 uses one digit
    // sprite, 42 uses both. The hiding must follow the loop above, which shows all three.
    SetSpriteDigit(sprites[1], name, size < 10 ? size : size / 10);
    SetSpriteDigit(sprites[2], name, size % 10);
    ShowSprite(sprites[2], size >= 10);
    drawnOffsets_[which] = offsets_[which];
  }
  // At x 380 and pitch 16 the draw sign stands at 268 and the judge sign at 204, both left of the
  // four digits.
  int32_t signX = x_ - kSignPitches[which] * pitch_;
  PlaceSprite(sprites[0], signX, SignY(which), offsetColours_[which], colour_[3]);
  for (int32_t i = 1; i < 3; ++i) PlaceSprite(sprites[i], signX + i * pitch_, y_, offsetColours_[which], colour_[3]);
}

// Only the sign gets the drop worked out from the offset; its digits stay on y_.
int32_t cSpriteNumber::SignY(int32_t which) const { return y_ + SignDrop(ClampedOffset(offsets_[which & 1])); }

// The mask keeps the index within the four names, where 0 is the ones digit.
const char *cSpriteNumber::DigitName(int32_t i) const { return digitNames_[i & 3]; }
