// UL textures: a bitmap on a placeholder clip of a host layer, by name
// from the loaded graphics packages, by a ready texture record, or as a
// whole movie attached into the clip. A draw writes visibility and the
// texture to the clip once (the applied flags), then only colour and
// scale every frame; an idle texture costs a few comparisons.
//
// CULAutoSetTexture pulls its record from a source every frame (music
// jackets, which arrive asynchronously); CULMusicJacketTexture is the
// same class under its own name. The host layer is never owned. Main
// thread only.
#ifndef UI_UL_TEXTURE_H
#define UI_UL_TEXTURE_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

constexpr int32_t kWidgetNameBytes = 64;
constexpr int32_t kAnyGraphicPackage = -1;

// The engine's record of a loaded bitmap; only its fields are copied.
typedef TL2D::BitmapInfo ULTextureRecord;

enum ULTextureMode { kULTextureByName = 0, kULTextureRecord = 1, kULTextureMovie = 2 };

struct ULTextureSetupRecord {
  TL2D::CLayerBase *layer;
  const char *path;
  const char *textureName;
};

class CULTexture {
 public:
  CULTexture() = default;
  virtual ~CULTexture() = default;
  CULTexture(const CULTexture &) = delete;
  CULTexture &operator=(const CULTexture &) = delete;

  // Alignments: 0 keep, 1 start, 2 end, 3 centre. A null name keeps the
  // previous one.
  virtual void Setup(TL2D::CLayerBase *layer, const char *path, const char *textureName, int32_t alignX,
                     int32_t alignY, int32_t blendMode);
  virtual bool SetupFromRecord(const ULTextureSetupRecord &record);
  virtual void SetupBasic(TL2D::CLayerBase *layer, const char *path, const char *textureName);
  virtual void Release();
  virtual void Update() {}
  virtual void Draw();
  // The next draw applies visibility and texture again.
  virtual void Reset();
  virtual bool SetTextureRecord(const ULTextureRecord &record);
  // False when nothing changed (or for a null name).
  virtual bool SetTexture(const char *textureName, int32_t packageId);
  virtual bool AttachMovie(int32_t packageId, const char *movieName);
  virtual TL2D::CLayerBase *GetSpriteLayer() { return nullptr; }
  virtual void SetBlendMode(int32_t mode);

  void SetVisible(bool visible);
  bool IsVisible() const { return visible_; }
  // Percent -1 keeps the clip's own alpha.
  void SetMultiplyColor(int32_t percent, float red, float green, float blue);
  // Percent -1 adds nothing.
  void SetAddColor(int32_t percent, float red, float green, float blue);
  // Applied while both are at least 0.
  void SetScale(float x, float y);
  void SetCentreAlign();
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetClipRectOn(bool on) { clipRectOn_ = on; }
  // Moves the clip to its home position plus dy.
  void SetOffsetY(int32_t dy);
  // The placeholder's rectangle; false when it does not resolve.
  bool GetClipRect(TL2D::IntRect *out) const;
  void Rebind(TL2D::CLayerBase *layer);
  const char *GetPath() const { return path_; }
  const char *GetTextureName() const { return textureName_; }
  // Left untouched when the placeholder does not resolve.
  void GetPlaceholderScale(float *x, float *y) const;
  float GetPlaceholderScaleX() const;
  float GetPlaceholderScaleY() const;
  float GetPlaceholderRotation() const;

  const ULTextureRecord &GetRecord() const { return record_; }
  int32_t GetMode() const { return mode_; }
  int32_t GetPackageId() const { return packageId_; }
  int32_t GetMultiplyPercent() const { return multiplyPercent_; }
  TL2D::CLayerBase *GetHostLayer() const { return host_; }
  bool IsTextureApplied() const { return textureApplied_; }
  bool IsVisibilityApplied() const { return visibilityApplied_; }

 protected:
  // The placeholder for this frame, or null.
  TL2D::CMovieClip *ResolvePlaceholder() const;
  bool HasScale() const { return scaleX_ >= 0 && scaleY_ >= 0; }
  bool IsMultiplyWhite() const;
  void ApplyTexture(TL2D::CMovieClip *clip);
  void ApplyColour(TL2D::CMovieClip *clip) const;

  TL2D::CLayerBase *host_ = nullptr;
  char path_[kWidgetNameBytes] = {};
  char textureName_[kWidgetNameBytes] = {};
  ULTextureRecord record_ = {};
  int32_t alignX_ = 0, alignY_ = 0;
  int32_t blendMode_ = 0;
  int32_t multiplyPercent_ = -1;
  int32_t addPercent_ = -1;
  float multiplyRed_ = 1, multiplyGreen_ = 1, multiplyBlue_ = 1, multiplyAlpha_ = 1;
  float addRed_ = 0, addGreen_ = 0, addBlue_ = 0, addAlpha_ = 1;
  bool visible_ = true;
  bool visibilityApplied_ = false;
  bool textureApplied_ = false;
  int32_t homeX_ = 0, homeY_ = 0;
  float scaleX_ = -1, scaleY_ = -1;
  int32_t mode_ = kULTextureByName;
  int32_t packageId_ = kAnyGraphicPackage;
  TL2D::IntRect clipRect_ = {0, 0, 1080, 1920};
  bool clipRectOn_ = false;
};

// Where a source's records come from: nothing (an empty record) or a
// callable the texture owns.
typedef std::function<ULTextureRecord()> ULTextureSource;

class CULAutoSetTexture : public CULTexture {
 public:
  // Draws the source's record of this frame.
  void Draw() override;
  // All three stop the source first: a released jacket grid gives its
  // target back to the device at once.
  void Release() override;
  bool SetTextureRecord(const ULTextureRecord &record) override;
  bool SetTexture(const char *textureName, int32_t packageId) override;

  // Replaces the source and applies its first record.
  bool SetSource(ULTextureSource source);
  bool HasSource() const { return static_cast<bool>(source_); }
  // The normal-size jacket of (music id, difficulty).
  bool SetJacket(int32_t musicId, int32_t difficulty);
  // The small (108 pixel) one.
  bool SetSmallJacket(int32_t musicId, int32_t difficulty);
  // One pair is one jacket; any other list a 2 x 2 grid of up to four.
  bool SetJackets(const std::vector<std::pair<int32_t, int32_t>> &jackets);

 private:
  ULTextureSource source_;
};

class CULMusicJacketTexture : public CULAutoSetTexture {};

#endif
