// CLayerComponent: one named layer of a 2D component, made from a movie of
// a graphics package. Every query about a missing layer, clip or label
// answers the way that lets a waiting owner go on: a trigger waiting on
// something that is not there counts as reached. Clip paths are below the
// layer's root clip; "/" is the root clip itself. Main thread only.
#ifndef APP_LAYER_COMPONENT_H
#define APP_LAYER_COMPONENT_H

#include <cstdint>

#include "tl2d-layer.h"

class CLayerComponent {
 public:
  CLayerComponent() = default;
  ~CLayerComponent();
  CLayerComponent(const CLayerComponent &) = delete;
  CLayerComponent &operator=(const CLayerComponent &) = delete;

  // A layer of the package's movie, loaded at the scene stage when needed;
  // it starts hidden at alpha 0 (unless `hidden` is false) with its root
  // clip playing from frame 0. False when no layer is made.
  bool Create(const char *packagePath, const char *movie, int32_t priority, bool hidden, uint32_t flags = 0);
  bool Create(int32_t packageId, const char *movie, int32_t priority, bool hidden, uint32_t flags = 0);
  bool Create(TL2D::PackageSlot *slot, const char *movie, int32_t priority, bool hidden, uint32_t flags = 0);
  void Release();

  TL2D::CLayer *GetLayer() const { return layer_; }
  // Full alpha and visible.
  void Show();
  // Play rate 0 and hidden.
  void Stop();
  void Hide() { Stop(); }
  // Play rate 1, visibility kept.
  void Resume();

  // ---- frames ----
  bool GotoLabel(const char *clipPath, const char *label, bool deep, bool play);
  // The root clip to the label, playing.
  bool GotoRootLabel(const char *label, bool deep);
  // The root clip to the label's frame plus the offset, clamped to the
  // last frame, and the layer's visibility.
  bool GotoRootLabelAt(const char *label, bool deep, bool play, int32_t offset, bool visible);
  void GotoFrame(int32_t frame);
  // The root clip's frame; -1 without a layer.
  int32_t GetFrame() const;
  // -1 without a layer or label.
  int32_t GetLabelFrame(const char *label) const;

  // ---- waits (true when the layer, clip or label is missing) ----
  bool IsClipPastLabel(const char *clipPath, const char *label, int32_t offset) const;
  bool IsRootPastActive() const { return IsClipPastLabel("/", "active", 0); }
  bool IsRootAtEnd() const { return IsClipAtLastFrame("/"); }
  bool IsClipAtLastFrame(const char *clipPath) const;

  // ---- clips ----
  // The child clip "tx_box"; false when missing.
  bool IsTextBoxVisible() const;
  bool SetClipVisible(const char *clipPath, bool visible);
  // The texture from the package (null: any loaded package); false when
  // the layer, clip, package or texture is missing.
  bool SetClipTexture(const char *clipPath, const char *packagePath, const char *texture);
  bool SetClipTexture(const char *clipPath, int32_t packageId, const char *texture);
  // Nothing (true) while no loaded package holds the bitmap.
  bool SetClipTextureGuarded(const char *clipPath, const char *texture);
  // A child of the root clip; false when the texture does not exist.
  bool SetChildTexture(const char *clipPath, const char *texture);
  bool AttachClipMovie(const char *clipPath, const char *packagePath, const char *movie);
  bool AttachClipMovie(const char *clipPath, int32_t packageId, const char *movie);

 private:
  TL2D::CLayer *layer_ = nullptr;
};

// The package of a path or table id at a load stage, loaded when needed;
// null for a null path or a package that does not load. Packages of the
// scene stage (5) go with the scene that loads them; the shared stage
// (2) is kept for parts that outlive scenes.
constexpr int32_t kComponentSharedStage = 2;
TL2D::PackageSlot *FindComponentPackage(const char *path, int32_t stage);
TL2D::PackageSlot *FindComponentPackage(int32_t id, int32_t stage);

#endif
