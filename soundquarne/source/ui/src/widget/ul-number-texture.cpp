// A number of digit textures. Each place is a texture of its own given a
// ready record, so a draw of an unchanged number is the textures' quick
// exit; the digits are laid out only when the value or a setting changed.
#include <cstring>

#include "tl2d-clip-int.h"
#include "tl2d-package-table.h"
#include "tl2d-sprite.h"
#include "ui-checked-format.h"
#include "ui-ul-number.h"
#include "widget/widget-host.h"

// Ten names from a format of one integer conversion; a bad format gives
// the format itself, a null one empty names.
static void format_ten_names(char (*names)[kWidgetNameBytes], const char *format) {
  for (int32_t d = 0; d < kNumberPlaces; d++) {
    // Emptied first, so a null format leaves a valid empty string.
    names[d][0] = '\0';
    if (format == nullptr) continue;
    CheckedFormatArg arg = {kCheckedFormatInteger, nullptr, d};
    FormatChecked(names[d], kWidgetNameBytes, format, &arg);
  }
}

static void copy_number_name(char *out, const char *name) {
  std::strncpy(out, name != nullptr ? name : "", kWidgetNameBytes - 1);
  // strncpy adds no terminator when the name fills the space, so one is written here.
  out[kWidgetNameBytes - 1] = '\0';
}

// Zero counts as one digit, so it still shows a place; 305 gives 3.
static int32_t count_decimal_digits(int32_t value) {
  int32_t n = 1;
  while (value >= 10) {
    value /= 10;
    n++;
  }
  return n;
}

// Three digits give 999 and none gives 0. The product is kept in 64 bits, and the result fits an
// int32_t for up to nine digits.
static int32_t largest_number(int32_t digits) {
  int64_t limit = 1;
  for (int32_t i = 0; i < digits; i++) limit *= 10;
  return static_cast<int32_t>(limit - 1);
}

bool CULNumberTexture::SetupFromRecord(const ULNumberSetupRecord &r) {
  return SetupBasic(r.layer, r.digits, r.zeroFill, r.paths, r.digitFormat, r.extraPath, r.extraFormat);
}

bool CULNumberTexture::SetupBasic(TL2D::CLayerBase *layer, int32_t digits, bool zeroFill, const char *const *paths,
                                  const char *digitFormat, const char *extraPath, const char *extraFormat) {
  return Setup(layer, digits, zeroFill, true, paths, digitFormat, extraPath, extraFormat);
}

// Place 0 is the units digit, so paths run from right to left in the number. Paths and names are
// copied, and the caller's strings need not outlive the call.
bool CULNumberTexture::Setup(TL2D::CLayerBase *layer, int32_t digits, bool zeroFill, bool colourOn,
                             const char *const *paths, const char *digitFormat, const char *extraPath,
                             const char *extraFormat) {
  host_ = layer;
  digits_ = digits;
  zeroFill_ = zeroFill;
  colourOn_ = colourOn;
  if (digits < 0 || digits > kNumberMaxPlaces) {
    // With no digits, Layout and GetDigit touch no place.
    digits_ = 0;
    return false;
  }
  // Frees the textures of an earlier setup before their slots are filled again.
  Release();
  for (int32_t i = 0; i < digits; i++) copy_number_name(paths_[i], paths != nullptr ? paths[i] : nullptr);
  format_ten_names(digitNames_, digitFormat);
  for (int32_t i = 0; i < digits; i++) {
    places_[i] = new CULTexture();
    places_[i]->SetupBasic(layer, paths_[i], digitNames_[0]);
  }
  // Set also switches the roll on; without it the updates of rolling_ would return at once and a
  // rolled value would never move.
  rolling_.Set(0, 0, 1);
  Layout(0);
  // The extra texture needs both its path and its format.
  if (extraPath != nullptr && extraFormat != nullptr) {
    format_ten_names(extraNames_, extraFormat);
    extraOn_ = true;
    extra_ = new CULTexture();
    extra_->SetupBasic(layer, extraPath, extraNames_[0]);
  }
  return true;
}

void CULNumberTexture::Release() {
  delete extra_;
  extra_ = nullptr;
  extraOn_ = false;
  for (CULTexture *&place : places_) {
    delete place;
    place = nullptr;
  }
}

// The value is held within what the places can show: 1200 on three digits becomes 999.
void CULNumberTexture::SetValue(int32_t value, int32_t rollFrames) {
  int32_t clamped = value < 0 ? 0 : value;
  if (clamped > largest_number(digits_)) clamped = largest_number(digits_);
  if (rollFrames <= 0) {
    rolling_.SetTarget(clamped, true);
  } else {
    rolling_.SetTarget(clamped, false);
    // Called after SetTarget, because the fit measures the distance from the shown value to the
    // new target.
    rolling_.FitToFrames(rollFrames);
  }
  // Forces a layout on the next Update even if the value stays the same.
  dirty_ = true;
}

// Advances the roll by one update and lays the digits out only if the value moved or something
// marked it dirty. Draw does not do this, so a new value appears only after an Update.
void CULNumberTexture::Update() {
  rolling_.Update();
  if (rolling_.GetValue() != laidOut_ || dirty_) Layout(rolling_.GetValue());
  dirty_ = false;
}

void CULNumberTexture::Draw() {
  if (!IsWidgetHostShown(host_)) return;
  for (CULTexture *place : places_)
    if (place != nullptr) place->Draw();
  if (extra_ != nullptr) extra_->Draw();
}

void CULNumberTexture::Reset() {
  for (CULTexture *place : places_)
    if (place != nullptr) place->Reset();
  if (extra_ != nullptr) extra_->Reset();
}

void CULNumberTexture::Rebind(TL2D::CLayerBase *layer) {
  host_ = layer;
  for (CULTexture *place : places_)
    if (place != nullptr) place->Rebind(layer);
  if (extra_ != nullptr) extra_->Rebind(layer);
}

const CULTexture *CULNumberTexture::GetDigit(int32_t place) const {
  return place >= 0 && place < digits_ ? places_[place] : nullptr;
}

// The bitmap's record, its size times the texture scale; an empty record
// for a name no package holds.
static ULTextureRecord lookup_number_record(const char *name, int32_t packageId, float scale) {
  ULTextureRecord record = {};
  TL2D::PackageSlot *slot = packageId == kAnyGraphicPackage ? nullptr : FindLoadedGraphicPackage(packageId);
  // Without this exit, a package that is not loaded would pass a null slot, the same argument used
  // for a search of any package.
  if (packageId != kAnyGraphicPackage && slot == nullptr) return record;
  // Returns a fresh record, whatever the lookup has written into this one.
  if (!TL2D::GetBitmapInfo(name, slot, &record)) return ULTextureRecord{};
  record.texture_width = static_cast<uint32_t>(ClipTruncToInt(static_cast<double>(record.texture_width) * scale));
  record.texture_height = static_cast<uint32_t>(ClipTruncToInt(static_cast<double>(record.texture_height) * scale));
  return record;
}

// Digits take the main colour, while fill places combine it with the fill colour. With a fill
// percent of 80 and a main percent of 50, the fill gets 80 * 0.5 = 40.
void CULNumberTexture::ShowPlace(CULTexture *texture, const char *name, PlaceKind kind) {
  texture->SetTextureRecord(lookup_number_record(name, packageId_, textureScale_));
  texture->SetVisible(digitVisible_);
  if (!colourOn_) return;
  if (kind == kPlaceDigit) {
    texture->SetMultiplyColor(multiplyPercent_, multiplyRed_, multiplyGreen_, multiplyBlue_);
  } else {
    int32_t percent = multiplyPercent_;
    // A negative fill percent leaves the main percent in force; a negative main percent counts as
    // a factor of 1.
    if (fillPercent_ >= 0) {
      double factor = multiplyPercent_ < 0 ? 1.0 : multiplyPercent_ / 100.0;
      percent = ClipTruncToInt(fillPercent_ * factor);
    }
    texture->SetMultiplyColor(percent, multiplyRed_ * fillRed_, multiplyGreen_ * fillGreen_,
                              multiplyBlue_ * fillBlue_);
  }
  texture->SetAddColor(addPercent_, addRed_, addGreen_, addBlue_);
}

void CULNumberTexture::Layout(int32_t value) {
  // The setters pass -1 to lay out the current rolling value again with their new setting.
  if (value < 0) value = rolling_.GetValue();
  laidOut_ = value;
  for (int32_t i = 0; i < digits_; i++) {
    places_[i]->Reset();
    // Hiding every place first keeps old digits from staying when the number gets shorter.
    places_[i]->SetVisible(false);
  }
  if (value == 0 && zeroName_[0] != '\0') {
    // The zero texture fills every place, whatever zeroFill_ says.
    for (int32_t i = 0; i < digits_; i++) ShowPlace(places_[i], zeroName_, kPlaceDigit);
  } else {
    int32_t shown = count_decimal_digits(value);
    int32_t rest = value;
    // Takes digits from the right: 305 on five places puts 5, 0 and 3 in places 0 to 2 and leaves
    // 3 and 4 to the fill loop.
    for (int32_t i = 0; i < digits_ && i < shown; i++) {
      ShowPlace(places_[i], digitNames_[rest % 10], kPlaceDigit);
      rest /= 10;
    }
    // Without a fill texture of its own, the fill uses the digit 0 but still gets the fill colour.
    const char *fill = fillName_[0] != '\0' ? fillName_ : digitNames_[0];
    for (int32_t i = shown; zeroFill_ && i < digits_; i++) ShowPlace(places_[i], fill, kPlaceFill);
  }
  if (extraOn_ && extra_ != nullptr) {
    int32_t state = extraValue_ % 10;
    // The remainder of a negative number is zero or negative in C++, so -3 becomes 7 and the index
    // stays within 0 to 9.
    if (state < 0) state += 10;
    extra_->SetTextureRecord(lookup_number_record(extraNames_[state], packageId_, textureScale_));
    if (colourOn_) {
      extra_->SetMultiplyColor(multiplyPercent_, multiplyRed_, multiplyGreen_, multiplyBlue_);
      extra_->SetAddColor(addPercent_, addRed_, addGreen_, addBlue_);
    }
  }
}

// Takes effect at once through a new layout, as do the other colour setters, the scale and the
// digit visibility.
void CULNumberTexture::SetColor(int32_t percent, float red, float green, float blue) {
  multiplyPercent_ = percent;
  multiplyRed_ = red;
  multiplyGreen_ = green;
  multiplyBlue_ = blue;
  Layout(-1);
}

void CULNumberTexture::SetFillColor(int32_t percent, float red, float green, float blue) {
  fillPercent_ = percent;
  fillRed_ = red;
  fillGreen_ = green;
  fillBlue_ = blue;
  Layout(-1);
}

void CULNumberTexture::SetAddColor(int32_t percent, float red, float green, float blue) {
  addPercent_ = percent;
  addRed_ = red;
  addGreen_ = green;
  addBlue_ = blue;
  Layout(-1);
}

void CULNumberTexture::SetTextureScale(float scale) {
  textureScale_ = scale;
  Layout(-1);
}

void CULNumberTexture::SetDigitVisible(bool visible) {
  digitVisible_ = visible;
  Layout(-1);
}

// Only marks the number dirty, so the new fill shows after the next Update.
void CULNumberTexture::SetFillTexture(const char *name) {
  copy_number_name(fillName_, name);
  dirty_ = true;
}

void CULNumberTexture::SetZeroTexture(const char *name) {
  copy_number_name(zeroName_, name);
  dirty_ = true;
}

void CULNumberTexture::SetDigitFormat(const char *format) { format_ten_names(digitNames_, format); }
