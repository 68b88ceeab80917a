// Numbers on placeholders. CULNumberTexture shows an integer with one
// texture per digit placeholder (ones first), a rolling value, leading
// fill and an optional extra texture; it lays its digits out only when the
// value or a setting changed. CULSpriteNumber draws a signed decimal
// number with sprites laid out from an integer and a decimal placeholder;
// its sprites are made once at setup. Main thread only.
#ifndef UI_UL_NUMBER_H
#define UI_UL_NUMBER_H

#include <cstdint>

#include "tl2d-sprite.h"
#include "ui-scroll-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kNumberPlaces = 10;
// Setup accepts 0..9 places.
constexpr int32_t kNumberMaxPlaces = 9;
constexpr int32_t kSpriteNameBytes = 32;

struct ULNumberSetupRecord {
  TL2D::CLayerBase *layer;
  int32_t digits;
  bool zeroFill;
  const char *const *paths;
  const char *digitFormat;  // one integer conversion, given the digit
  const char *extraPath;
  const char *extraFormat;
};

class CULNumberTexture {
 public:
  CULNumberTexture() = default;
  virtual ~CULNumberTexture() { Release(); }
  CULNumberTexture(const CULNumberTexture &) = delete;
  CULNumberTexture &operator=(const CULNumberTexture &) = delete;

  virtual bool SetupFromRecord(const ULNumberSetupRecord &record);
  // False for a digit count outside 0..9.
  virtual bool Setup(TL2D::CLayerBase *layer, int32_t digits, bool zeroFill, bool colourOn,
                     const char *const *paths, const char *digitFormat, const char *extraPath,
                     const char *extraFormat);
  virtual bool SetupBasic(TL2D::CLayerBase *layer, int32_t digits, bool zeroFill, const char *const *paths,
                          const char *digitFormat, const char *extraPath, const char *extraFormat);
  virtual void Release();
  virtual void Update();
  virtual void Draw();
  virtual void Reset();

  // Clamped to 0 .. 10^digits - 1; rolls over rollFrames when above 0.
  void SetValue(int32_t value, int32_t rollFrames);
  void Rebind(TL2D::CLayerBase *layer);
  void SetColor(int32_t percent, float red, float green, float blue);
  void SetFillColor(int32_t percent, float red, float green, float blue);
  void SetAddColor(int32_t percent, float red, float green, float blue);
  void SetTextureScale(float scale);
  void SetDigitVisible(bool visible);
  void SetFillTexture(const char *name);
  void SetZeroTexture(const char *name);
  void SetDigitFormat(const char *format);
  void SetExtraValue(int32_t value) { extraValue_ = value; }
  void SetPackageId(int32_t id) { packageId_ = id; }
  void StopRolling() { rolling_.SetRunning(false); }
  int32_t GetValue() const { return rolling_.GetValue(); }
  int32_t GetTargetValue() const { return rolling_.GetTarget(); }
  bool IsDigitVisible() const { return digitVisible_; }
  // Null outside the places set up.
  const CULTexture *GetDigit(int32_t place) const;
  const CULTexture *GetExtra() const { return extra_; }

 private:
  enum PlaceKind { kPlaceDigit, kPlaceFill };
  void Layout(int32_t value);
  void ShowPlace(CULTexture *texture, const char *name, PlaceKind kind);

  TL2D::CLayerBase *host_ = nullptr;
  int32_t digits_ = 0;
  bool zeroFill_ = false;
  char paths_[kNumberPlaces][kWidgetNameBytes] = {};
  char digitNames_[kNumberPlaces][kWidgetNameBytes] = {};
  char fillName_[kWidgetNameBytes] = {};
  char zeroName_[kWidgetNameBytes] = {};
  CULTexture *places_[kNumberPlaces] = {};
  int32_t multiplyPercent_ = -1, addPercent_ = -1;
  float textureScale_ = 1.0f;
  bool digitVisible_ = true;
  CScrollNumber rolling_;
  int32_t laidOut_ = -1;
  bool dirty_ = false;
  int32_t fillPercent_ = 100;
  bool colourOn_ = true;
  bool extraOn_ = false;
  char extraNames_[kNumberPlaces][kWidgetNameBytes] = {};
  CULTexture *extra_ = nullptr;
  int32_t extraValue_ = 0;
  float multiplyRed_ = 1, multiplyGreen_ = 1, multiplyBlue_ = 1;
  float fillRed_ = 1, fillGreen_ = 1, fillBlue_ = 1;
  float addRed_ = 0, addGreen_ = 0, addBlue_ = 0;
  int32_t packageId_ = kAnyGraphicPackage;
};

struct ULSpriteNumberSetup {
  TL2D::CLayerBase *layer;
  const char *integerPath;
  int32_t priority;
  int32_t integerDigits;
  int32_t spacing;
  int32_t oneSpacing;  // used instead when the highest place shows a 1
  bool fixedWidth;
  int32_t leadingPercent;  // alpha of places above the significant digits
  const char *digitSpriteBase;
  float value;
  bool decimalsOn;
  const char *decimalPath;
  int32_t decimalDigits;
  bool signOn;
  const char *plusSprite;
  const char *minusSprite;
  const char *oneSprite;
};

class CULSpriteNumber {
 public:
  CULSpriteNumber() = default;
  virtual ~CULSpriteNumber();
  CULSpriteNumber(const CULSpriteNumber &) = delete;
  CULSpriteNumber &operator=(const CULSpriteNumber &) = delete;

  virtual void Draw();
  // The paths and sign sprite names are kept, not copied.
  void Setup(const ULSpriteNumberSetup &setup);
  void SetupFromRecord(const ULSpriteNumberSetup &setup) { Setup(setup); }
  // Clamped to what the places can show.
  void SetValue(float value);
  void AddValue(float delta) { SetValue(value_ + delta); }
  float GetValue() const { return value_; }
  void SetVisible(bool visible);
  void SetAlpha(float alpha) { alpha_ = alpha; }
  // With fixed width: at least this many places; below 1 all of them.
  void SetMinimumPlaces(int32_t places) { minimumPlaces_ = places; }
  void SetOffsetX(int32_t x) {
    offsetX_ = x;
    offsetY_ = 0;
  }
  void SetCentred() { alignment_ = 1; }
  void SetDigitSprites(const char *base);
  void SetDecimalSprites(const char *base);
  void SetPackageId(int32_t id) { packageId_ = id; }
  int32_t GetSpriteCount() const { return spriteCount_; }
  // Null for a slot that got no sprite.
  TL2D::CSprite *GetSprite(int32_t index) const;

 private:
  TL2D::CSprite *NextSprite();
  void ShowSprite(TL2D::CSprite *sprite, float x, float y, const char *name, float alpha);
  void DrawInteger(float clipAlpha);
  void DrawDecimals();
  void DestroySprites();

  TL2D::CLayerBase *host_ = nullptr;
  const char *integerPath_ = nullptr;
  const char *decimalPath_ = nullptr;
  int32_t priority_ = 0;
  int32_t integerDigits_ = 0, decimalDigits_ = 0;
  int32_t spacing_ = 0, oneSpacing_ = 0;
  bool fixedWidth_ = false;
  int32_t leadingPercent_ = 0;
  int32_t minimumPlaces_ = -1;
  char digitSprites_[kNumberPlaces][kSpriteNameBytes] = {};
  char oneSprite_[kSpriteNameBytes] = {};
  bool signOn_ = false;
  const char *plusSprite_ = nullptr;
  const char *minusSprite_ = nullptr;
  bool decimalsOn_ = false;
  bool visible_ = true;
  float value_ = 0;
  int32_t alignment_ = 2;
  int32_t spriteCount_ = 0;
  TL2D::CSprite **sprites_ = nullptr;
  int32_t nextSprite_ = 0;
  bool alternateDecimals_ = false;
  char decimalSprites_[kNumberPlaces][kSpriteNameBytes] = {};
  bool integerHidden_ = false, decimalHidden_ = false;
  bool integerOriginRead_ = false, decimalOriginRead_ = false;
  int32_t integerOriginX_ = 0, integerOriginY_ = 0;
  int32_t decimalOriginX_ = 0, decimalOriginY_ = 0;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t packageId_ = kAnyGraphicPackage;
  float alpha_ = 1.0f;
};

#endif
