// Movie-clip handles. A path inside a layer may name several clip
// instances (every later clip with the same instance name); a handle keeps
// the first instance's id. Every operation that changes a clip walks all
// instances and marks each changed (property 0x101E); queries and frame
// control act on the first instance only.
//
// Handles of the global pool live until the next frame's period step,
// which clears the pool; code that keeps a handle longer copies it or
// passes a pool of its own.
#ifndef TL2D_MOVIE_CLIP_H
#define TL2D_MOVIE_CLIP_H

#include <cstdint>

#include "ixa-movie-clip.h"
#include "ixau-records.h"
#include "tl2d-values.h"

namespace TL2D {

class PackageSlot;
class CLayerBase;

constexpr int32_t kNoClip = -18;
constexpr int32_t kClipPoolSize = 1024;
constexpr int32_t kClipNameBytes = 256;

// A package image converted for drawing (texture id, texture size, the
// part shown, name).
typedef ixau_image_info_converted BitmapInfo;

// Library blend codes; the player's codes differ.
enum BlendMode { kBlendModeNormal = 0, kBlendModeAdd = 1, kBlendModeSubtract = 2, kBlendModeMultiply = 3, kBlendModeOverlay = 4 };

class CMovieClip;
struct ClipPool;
CMovieClip *CreateChildMovieClipInPool(ClipPool *pool, ixa_mc_id parentId, const char *childPath);

class CMovieClip {
 public:
  CMovieClip() { Reset(); }

  // ---- binding ----
  // Resolves the path in the layer; false when it names no clip.
  bool Init(int32_t layerId, const char *path);
  // Binds a known clip id; the path is read back from the player.
  bool InitFromId(int32_t layerId, ixa_mc_id clipId);
  bool InitFromChild(ixa_mc_id parentId, const char *childPath);
  // The next instance of the source's path.
  bool InitNextInstance(const CMovieClip &source);
  void Reset();
  bool IsValid() const { return clipId_ > 0; }
  // The player still knows the clip.
  bool IsAlive() const;
  // A global-pool handle on a child of this clip; null when it does not
  // resolve or the pool is full.
  CMovieClip *CreateChildMovieClip(const char *childPath) const;

  ixa_mc_id GetId() const { return clipId_; }
  const char *GetPath() const { return path_; }
  const char *GetTextureName() const { return textureName_; }
  PackageSlot *GetTexturePackage() const { return texturePackage_; }
  PackageSlot *GetOwningPackage() const { return owningPackage_; }

  // ---- frame control (first instance) ----
  void Play(bool deep);
  // Holds the clip (and, deep, every clip below it) on its current frame.
  void Pause(bool deep);
  void Stop(bool deep);
  void SetFrame(int32_t frame, bool deep, bool play);
  void SetFrameLabel(const char *label, bool deep, bool play);
  void SetNextFrame(bool deep);
  void SetPrevFrame(bool deep);
  void SetFrameToStart(bool deep, bool play);
  void SetFrameToEnd(bool deep, bool play);

  // ---- frame queries (first instance; unreadable values count as 0) ----
  int32_t GetCurrentFrame() const;
  int32_t GetFrameCount() const;
  int32_t GetFrameValue() const;
  int32_t GetLabelCount() const;
  const char *GetLabelName(int32_t index) const;
  int32_t GetLabelFrameByIndex(int32_t index) const;
  bool GetLabelInfo(int32_t index, const char **name, int32_t *frame) const;
  int32_t GetLabelFrame(const char *label) const;
  int32_t GetScriptLabelCount() const;
  const char *GetScriptLabelName(int32_t index) const;
  int32_t GetScriptLabelFrameByIndex(int32_t index) const;
  bool GetScriptLabelInfo(int32_t index, const char **name, int32_t *frame) const;
  int32_t GetScriptLabelFrame(const char *label) const;
  bool IsAtLastFrame() const;
  bool IsAtFrameLabel(const char *label) const;
  bool IsPastLabel(const char *label) const;
  // Between the labels "in" (inclusive) and "out".
  bool IsBetweenInOut() const;

  // ---- properties (every instance) ----
  void SetVisible(bool visible);
  void SetTranslation(int32_t x, int32_t y);
  void SetPivotPosition(int32_t x, int32_t y);
  // The pivot point, in the clip's own coordinates.
  void SetPosition(int32_t x, int32_t y);
  void SetPosition(float x, float y);
  // Modes: 1 start, 2 end, 3 centre, others keep the current pivot; the
  // size is that of the clip's current texture.
  void SetAlign(int32_t horizontal, int32_t vertical);
  void SetColor(float alpha, float red, float green, float blue);
  void SetColor(const Color &color);
  void SetAddColor(float alpha, float red, float green, float blue);
  void SetAddColor(const Color &color);
  void SetColorPercent(int32_t alphaPercent, float red, float green, float blue);
  void SetAddColorPercent(int32_t alphaPercent, float red, float green, float blue);
  void SetScale(float x, float y);
  void SetScale(float scale) { SetScale(scale, scale); }
  void SetRotation(float radians);
  void SetBlendMode(int32_t mode);
  bool SetChildTexture(const char *childPath, const char *textureName);
  bool SetChildTextureInfo(const char *childPath, const BitmapInfo *info);
  void SetChildVisible(const char *childPath, bool visible);
  // First instance only, unmarked.
  void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetRect(const IntRect *rect);
  void ClearRect();

  // ---- readers (first instance) ----
  bool IsVisible() const;
  // Where the pivot lies in the parent, rounded.
  void GetPosition(int32_t *x, int32_t *y) const;
  void GetPosition(float *x, float *y) const;
  int32_t GetPositionX() const;
  int32_t GetPositionY() const;
  void GetTranslation(int32_t *x, int32_t *y) const;
  void GetOrigin(int32_t *x, int32_t *y) const;
  void GetOrigin(float *x, float *y) const;
  int32_t GetOriginX() const;
  int32_t GetOriginY() const;
  void GetColor(float *alpha, float *red, float *green, float *blue) const;
  int32_t GetColorRecord(Color *color) const;
  int32_t GetAlphaPercent() const;
  void GetScale(float *x, float *y) const;
  float GetScaleX() const;
  float GetScaleY() const;
  float GetRotation() const;
  void GetMatrix(Matrix2D *matrix) const;
  void GetSize(int32_t *width, int32_t *height) const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  // The four ints hold left, top, right, bottom.
  void GetLocalBounds(IntRect *bounds) const;
  void GetContentBounds(IntRect *bounds) const;
  void GetOuterBounds(IntRect *bounds) const;
  void GetContentSize(int32_t *width, int32_t *height) const;
  int32_t GetContentWidth() const;
  int32_t GetContentHeight() const;
  int32_t GetBlendMode() const;
  int32_t GetFilterValues(float *a, float *b, float *c) const;
  int32_t GetFrameSpan() const;
  int32_t GetDisplayState() const;
  // The content's corners (left, top), (right, top), (left, bottom),
  // (right, bottom) in layer space.
  bool GetBounds(Point corners[4]) const;
  int32_t ListClipTree(int32_t depth) const;

  // ---- pictures and attached movies (every instance) ----
  // Finds the image in the remembered texture package, else the owning
  // package, else the first loaded package that holds it.
  bool SetTexture(const char *textureName);
  bool SetTextureFromPackage(PackageSlot *slot, const char *textureName);
  bool SetTextureInfo(const BitmapInfo *info);
  bool AttachMovie(const char *movieName);
  bool AttachMovieFromPackage(PackageSlot *slot, const char *movieName);

 private:
  friend CMovieClip *CreateChildMovieClipInPool(ClipPool *, ixa_mc_id, const char *);
  // False (after the message) for a handle without a clip.
  bool CheckValid(const char *function, int32_t line) const;
  void SetOnEveryInstance(uint32_t property, const float *values);
  bool AttachOnEveryInstance(PackageSlot *slot, const char *movieName);
  void KeepTexture(PackageSlot *slot, const char *name);

  char textureName_[kClipNameBytes];
  char path_[kClipNameBytes];
  ixa_mc_id clipId_;
  PackageSlot *texturePackage_;
  PackageSlot *owningPackage_;
};

// 1024 handles, the count in use and the largest count seen.
struct ClipPool {
  CMovieClip clips[kClipPoolSize];
  int32_t count = 0;
  int32_t highWater = 0;
  // The most handles Next has given out in any frame: the ones past it
  // were never touched, so stay as reset.
  int32_t taken = 0;

  // The next free handle, or null after reporting the full pool.
  CMovieClip *Next();
  // The handle Next gave is now in use.
  void Commit();
};

ClipPool *GetClipPool();
// Clears every handle; the high-water mark stays.
void ResetClipPool(ClipPool *pool);
int32_t GetClipPoolCount(const ClipPool *pool);
int32_t GetClipPoolHighWater(const ClipPool *pool);
void ResetClipPoolHighWater(ClipPool *pool);

// Handles of the global pool; null when the path does not resolve or the
// pool is full.
CMovieClip *CreateMovieClip(const CLayerBase *layer, const char *path);
CMovieClip *CreateNextInstance(const CMovieClip *handle);
CMovieClip *CreateMovieClipInPool(ClipPool *pool, int32_t layerId, const char *path);
CMovieClip *CreateChildMovieClipInPool(ClipPool *pool, ixa_mc_id parentId, const char *childPath);
CMovieClip *CreateNextInstanceInPool(ClipPool *pool, const CMovieClip *handle);

// Frame control of an id the player may no longer know; name is for the
// message.
void GotoFrameById(ixa_mc_id clip, int32_t frame, bool deep, bool play, const char *name);
void GotoLabelById(ixa_mc_id clip, const char *label, bool deep, bool play, const char *name);

// The library's blend code of a player code, and the reverse.
int32_t ToPlayerBlend(int32_t mode);
int32_t FromPlayerBlend(int32_t code);

}  // namespace TL2D

#endif
