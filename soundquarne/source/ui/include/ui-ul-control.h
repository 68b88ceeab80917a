// Controls: a requested visibility, play state, label or frame for one
// clip of a host layer, applied once in the first frame in which the host
// is shown and the clip resolves. The gauge control derives the frame
// from a rolling value every frame. Main thread only.
#ifndef UI_UL_CONTROL_H
#define UI_UL_CONTROL_H

#include <cstdint>

#include "tl2d-layer.h"
#include "ui-scroll-number.h"

struct ULControlSetupRecord {
  TL2D::CLayerBase *layer;
  const char *path;
  const char *label;
  int32_t frame;
  bool visible, play, deep;
};

class CULControl {
 public:
  CULControl() = default;
  virtual ~CULControl() { Release(); }
  CULControl(const CULControl &) = delete;
  CULControl &operator=(const CULControl &) = delete;

  virtual bool SetupFromRecord(const ULControlSetupRecord &record);
  virtual void Release();
  // A null label is none; frame -1 none. Deep applies to nested clips too.
  virtual void Setup(TL2D::CLayerBase *layer, const char *path, const char *label, int32_t frame, bool visible,
                     bool play, bool deep);
  virtual void Apply();
  virtual bool IsReady() { return true; }

  void SetLabel(const char *label);
  void SetFrame(int32_t frame);
  void SetPath(const char *path);
  void SetVisible(bool visible) {
    visible_ = visible;
    pending_ = true;
  }
  bool IsPending() const { return pending_; }

 protected:
  TL2D::CLayerBase *host_ = nullptr;
  char *path_ = nullptr;
  bool visible_ = true;
  bool play_ = true;
  bool deep_ = false;
  bool pending_ = false;
  char *label_ = nullptr;
  int32_t frame_ = -1;
};

class CULGaugeControl : public CULControl {
 public:
  void Apply() override;
  virtual bool SetupGaugeFromRecord(const ULControlSetupRecord &record, int32_t frames, int32_t maximum,
                                    int32_t start, int32_t target, int32_t step, int32_t minimum);
  virtual void SetupGauge(TL2D::CLayerBase *layer, const char *path, int32_t frames, int32_t maximum, int32_t start,
                          int32_t target, int32_t step, int32_t minimum, bool visible, bool deep);
  void SetGauge(int32_t minimum, int32_t maximum, int32_t start, int32_t target, int32_t step);
  void SetTarget(int32_t value) { rolling_.SetTarget(value, false); }
  void SetStep(int32_t step) { rolling_.SetStep(step); }
  bool IsRollDone() const { return rolling_.IsDone(); }
  int32_t GetValue() const { return rolling_.GetValue(); }

 private:
  int32_t frames_ = 0;
  int32_t minimum_ = 0, maximum_ = 0;
  int32_t target_ = 0, start_ = 0;
  CScrollNumber rolling_;
};

#endif
