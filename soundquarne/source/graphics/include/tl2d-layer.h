// Layers: each player layer a scene shows is wrapped in a CLayerBase,
// which adds a ready handle on the layer's root clip "/" and the effect
// block the render callbacks read. Movie layers (CLayer) come from one
// pool of 1024; sprites (CSprite) from the sprite pools. Main thread only.
//
// TL2D priorities 0 to 200 become player priority 210 - p: 200 is drawn
// first, at the back, 0 last. Other values pass unchanged, leaving player
// priorities 0 to 9 below every mapped one.
#ifndef TL2D_LAYER_H
#define TL2D_LAYER_H

#include <cstdint>

#include "tl2d-effect.h"
#include "tl2d-movie-clip.h"
#include "tl2d-values.h"

namespace TL2D {

class PackageSlot;

constexpr int32_t kNoPackage = -1;

// Player priority of a TL2D priority, and back (for 10..210).
int32_t ToPlayerPriority(int32_t priority);
int32_t ToTL2DPriority(int32_t playerPriority);

class CLayerBase {
 public:
  CLayerBase();
  virtual ~CLayerBase();
  CLayerBase(const CLayerBase &) = delete;
  CLayerBase &operator=(const CLayerBase &) = delete;

  virtual void Release() { Destroy(); }
  virtual void Unload() { Destroy(); }
  // Frees the player layer unless the player has freed it already.
  virtual void Destroy();
  virtual void GetSize(int32_t *width, int32_t *height) const = 0;

  // Sets the priority and forgets a pixel shader (without sending it).
  void InitPriority(int32_t priority);
  void SetVisible(bool visible);
  void SetBlendMode(int32_t mode);
  void SetPosition(float x, float y);
  void SetPosition(const IntPoint *point);
  void SetPosition(int32_t x, int32_t y);
  // Replaces the rotation, keeping scale and translation.
  void SetRotation(float radians);
  // Modes: 1 start, 2 end, 3 centre, others keep the current origin.
  void SetAlign(int32_t horizontal, int32_t vertical);
  void SetOrigin(float x, float y);
  void SetOrigin(int32_t x, int32_t y);
  void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetRect(const IntRect *rect);
  void SetLayerBit11(bool on);
  // Sets 0x1000 when false, clears it when true.
  void MarkTransformChanged(bool settled);
  // 0, 1 or 2; other values are ignored.
  void SetLayerModeA(int32_t mode);
  void SetLayerModeB(int32_t mode);
  void SetMultiplyColor(float alpha, float red, float green, float blue);
  void SetMultiplyColor(const Color *color);
  void SetAddColor(float alpha, float red, float green, float blue);
  void SetAddColor(const Color *color);
  void SetMultiplyColorPercent(int32_t alphaPercent, float red, float green, float blue);
  void SetAddColorPercent(int32_t alphaPercent, float red, float green, float blue);
  // The root clip's scale, on every instance of "/".
  void SetScale(float x, float y);
  void SetScale(float scale) { SetScale(scale, scale); }
  // Multiplies the layer matrix by a scale.
  void SetLayerScale(float x, float y);
  void SetLayerScale(float scale) { SetLayerScale(scale, scale); }
  void SetPriority(int32_t priority);
  // Draw groups 0 to 15; others are ignored.
  void SetSubPriority(int32_t group);
  void SetEffectKind(int32_t flags);
  void SetEffectParam(int32_t shaderIndex);
  void SetEffectColor(float a, float b, float c);
  void SetEffectValues(float a, float b, float c) { SetEffectColor(a, b, c); }
  void SetEffectPointers(void (*callback)(IDirect3DDevice9 *device, void *user), void *user);
  void Draw();
  const char *GetName() const;
  void GetOrigin(float *x, float *y) const;
  void GetOrigin(int32_t *x, int32_t *y) const;
  bool IsValid() const { return layerId_ != 0; }
  bool IsVisible() const;
  // The player's priority (the mapped value).
  int32_t GetPriority() const;

  int32_t GetLayerId() const { return layerId_; }
  CMovieClip *GetRootClip() { return &rootClip_; }
  const CMovieClip *GetRootClip() const { return &rootClip_; }
  const EffectBlock &GetEffectBlock() const { return effect_; }
  ixa_mc_id GetClipId(const char *path) const;
  int32_t ListClipTree() const;

  // ---- the root clip's frames ----
  int32_t GetCurrentFrame() const { return rootClip_.GetCurrentFrame(); }
  int32_t GetFrameCount() const { return rootClip_.GetFrameCount(); }
  int32_t GetFrameValue() const { return rootClip_.GetFrameValue(); }
  int32_t GetLabelCount() const { return rootClip_.GetLabelCount(); }
  int32_t GetLabelFrame(const char *label) const { return rootClip_.GetLabelFrame(label); }
  const char *GetLabelName(int32_t index) const { return rootClip_.GetLabelName(index); }
  int32_t GetLabelFrameByIndex(int32_t index) const { return rootClip_.GetLabelFrameByIndex(index); }
  bool GetLabelInfo(int32_t index, const char **name, int32_t *frame) const {
    return rootClip_.GetLabelInfo(index, name, frame);
  }
  int32_t GetScriptLabelCount() const { return rootClip_.GetScriptLabelCount(); }
  int32_t GetScriptLabelFrame(const char *label) const { return rootClip_.GetScriptLabelFrame(label); }
  const char *GetScriptLabelName(int32_t index) const { return rootClip_.GetScriptLabelName(index); }
  int32_t GetScriptLabelFrameByIndex(int32_t index) const { return rootClip_.GetScriptLabelFrameByIndex(index); }
  bool GetScriptLabelInfo(int32_t index, const char **name, int32_t *frame) const {
    return rootClip_.GetScriptLabelInfo(index, name, frame);
  }
  void GetPivotPosition(float *x, float *y) const { rootClip_.GetPosition(x, y); }
  void GetPivotPosition(int32_t *x, int32_t *y) const { rootClip_.GetPosition(x, y); }
  int32_t GetPivotX() const { return rootClip_.GetPositionX(); }
  int32_t GetPivotY() const { return rootClip_.GetPositionY(); }
  bool IsAtLastFrame() const { return rootClip_.IsAtLastFrame(); }
  bool IsAtLabelWithOffset(const char *label, int32_t offset) const;
  bool IsBetweenLabels(const char *first, const char *second) const;
  bool IsPastLabel(const char *label) const { return rootClip_.IsPastLabel(label); }
  void SetFrame(int32_t frame, bool deep, bool play) { rootClip_.SetFrame(frame, deep, play); }
  void SetFrameLabel(const char *label, bool deep, bool play) { rootClip_.SetFrameLabel(label, deep, play); }
  void SetFrameToStart(bool deep, bool play) { SetFrame(0, deep, play); }
  // The last frame, deep and playing.
  void SetFrameToEnd() { SetFrame(GetFrameCount() - 1, true, true); }

  // ---- every instance of a path ----
  void SetFrameOfPath(const char *path, int32_t frame, bool deep, bool play);
  void SetFrameLabelOfPath(const char *path, const char *label, bool deep, bool play);
  void SetStartOfPath(const char *path, bool deep, bool play);
  void SetEndOfPath(const char *path, bool deep, bool play);
  void SetChildVisible(const char *path, bool visible);
  void SetChildBitmapInfo(const char *path, const BitmapInfo *info);
  void SetTextureOfPath(const char *path, const char *textureName);

 protected:
  // Binds the root clip of a newly made player layer.
  void Adopt(int32_t layerId);
  void SetFlag(uint32_t mask, uint32_t bits) const;
  void SendEffect();

  int32_t layerId_;
  CMovieClip rootClip_;
  EffectBlock effect_;
};

// A layer showing a movie of a loaded graphics package.
class CLayer : public CLayerBase {
 public:
  CLayer() : mode_(1), packageNumber_(kNoPackage) {}
  ~CLayer() override;

  void Release() override;
  void Unload() override;
  void Destroy() override;
  void GetSize(int32_t *width, int32_t *height) const override;

  // A layer of the named movie; nothing when the object has a layer.
  void Create(PackageSlot *slot, const char *movieName, int32_t priority, int32_t mode);
  void Play(bool visible);
  void Stop(bool visible);
  void SetPlaySpeed(float speed);
  float GetPlaySpeed() const;
  bool IsPlaying() const;
  void SetManualDraw();
  void SetLayerFlag2000();
  int32_t GetPackageNumber() const { return packageNumber_; }
  int32_t GetMode() const { return mode_; }

 private:
  void Forget();

  int32_t mode_;
  int32_t packageNumber_;
};

// ---- raw player layer ids ----
void DrawLayerById(int32_t layerId);
bool IsLayerIdValid(int32_t layerId);
void FreeLayerById(int32_t layerId);
void SetLayerPositionById(int32_t layerId, float x, float y);
void SetLayerVisibleById(int32_t layerId, bool visible);
void SetLayerFlag10(int32_t layerId, bool on);
void SetLayerFlag200(int32_t layerId, bool on);
void SetLayerFlag2000ById(int32_t layerId, bool on);
void SetLayerBit11ById(int32_t layerId, bool on);
void SetLayerModeB4000ById(int32_t layerId);
void SetLayerModeB8000ById(int32_t layerId);
void ClearLayerModeBById(int32_t layerId);
void SetLayerModeA100ById(int32_t layerId);
void SetLayerModeA1000ById(int32_t layerId);
void ClearLayerModeAById(int32_t layerId);
int32_t CreateLayerFromStream(int32_t stream, const char *name);

}  // namespace TL2D

#endif
