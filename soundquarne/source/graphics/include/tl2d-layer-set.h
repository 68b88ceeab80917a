// A screen's layers created together from a table of definitions, each
// with an optional controller that the set owns. Entries without a layer
// are null; the operations ending in All skip them. Either both arrays
// are null and the count 0, or both hold `count` entries. Main thread
// only; log lines go to the crash report's message log.
#ifndef TL2D_LAYER_SET_H
#define TL2D_LAYER_SET_H

#include <cstdint>

#include "tl2d-graphic-utility.h"

namespace GraphicUtility {

// The base of the per-layer objects of a set: bound to one layer, it
// moves, shows, hides and stops it; scenes override Update and the rest.
class CLayerControler {
 public:
  CLayerControler() = default;
  virtual ~CLayerControler() = default;
  CLayerControler(const CLayerControler &) = delete;
  CLayerControler &operator=(const CLayerControler &) = delete;

  virtual void Init(int32_t index, TL2D::CLayerBase *layer);
  virtual void Update() {}
  virtual const char *GetClassName() const { return "CLayerControler"; }
  virtual void SetPosition(int32_t x, int32_t y);
  virtual void SetVisible(bool visible);
  virtual void Stop(bool visible);
  virtual bool IsVisible() const;

  TL2D::CLayerBase *GetLayer() const { return layer_; }
  int32_t GetIndex() const { return index_; }

 protected:
  TL2D::CLayerBase *layer_ = nullptr;
  int32_t index_ = -1;
};

class CLayerSet {
 public:
  CLayerSet() = default;
  ~CLayerSet() { Release(); }
  CLayerSet(const CLayerSet &) = delete;
  CLayerSet &operator=(const CLayerSet &) = delete;

  // One layer per definition; the packages must be loaded. False (the set
  // then empty) when a layer cannot be made.
  bool Create(const LayerDefinition *definitions, int32_t count, int32_t basePriority);
  // Empty entries only.
  bool Allocate(int32_t count);
  void Release();

  TL2D::CLayer *GetLayer(int32_t index) const {
    return layers_ != nullptr && InRange(index) ? layers_[index] : nullptr;
  }
  int32_t GetCount() const { return count_; }
  // The index must be in range.
  void SetLayer(int32_t index, TL2D::CLayer *layer) { layers_[index] = layer; }
  int32_t AddLayer(TL2D::CLayer *layer);
  int32_t IndexOfLayer(const TL2D::CLayerBase *layer) const;

  CLayerControler *GetObject(int32_t index) const;
  void SetObject(int32_t index, CLayerControler *controller);
  CLayerControler *GetObjectOfLayer(const TL2D::CLayerBase *layer) const;
  void SetObjectOfLayer(const TL2D::CLayerBase *layer, CLayerControler *controller);

  bool ReleaseLayer(int32_t index);
  bool ReleaseLayerByPointer(TL2D::CLayer *&layer);
  bool ReleaseControllerLayer(CLayerControler **controller);
  void SwapLayers(int32_t a, int32_t b);

  TL2D::CLayer *CreateLayerAt(int32_t index, int32_t packageId, const char *movieName, int32_t priority,
                              uint32_t flags, bool visible);
  TL2D::CLayer *CreateLayerAtFromDefinition(int32_t index, const LayerDefinition *definition);
  // Replaces entry 4 by the definition's layer.
  bool SetInto(const LayerDefinition *definition, int32_t basePriority);
  TL2D::CMovieClip *CreateMovieClip(int32_t index, const char *path) const;

  void UpdateObjects();
  void StopAll();
  void RestartAll(bool visible);
  void PlayAll(bool rewind);
  void SetVisibleAll(bool visible);
  void SetScaleAll(float scale);
  void ResetEffectAll();
  void ResetEffect(int32_t index);
  void CenterAll();
  void GotoLabelAll(const char *label);
  // Every layer from its label (deep), playing.
  void PlayLabelAll(const char *label);

 private:
  bool InRange(int32_t index) const { return index >= 0 && index < count_; }
  bool AllocateArrays(int32_t count);

  TL2D::CLayer **layers_ = nullptr;
  CLayerControler **objects_ = nullptr;
  int32_t count_ = 0;
  int32_t basePriority_ = 0;
};

}  // namespace GraphicUtility

#endif
