// The battle's character cut-ins: the crew's experience cut-in that opens
// the sequence, then each bonus cut-in added, every one a layer of the
// battle's texts package (loaded with the battle's) that plays once at
// its place. Up to twelve play at once. Main thread only.
#ifndef SCENE_CUT_IN_H
#define SCENE_CUT_IN_H

#include <cstdint>

#include "tl2d-layer.h"

enum { kCutInPackage = 143, kCutInSlots = 12 };

class CCutInComponent {
 public:
  explicit CCutInComponent(int32_t priority) : priority_(priority) {}
  ~CCutInComponent() { Release(); }
  CCutInComponent(const CCutInComponent &) = delete;
  CCutInComponent &operator=(const CCutInComponent &) = delete;

  // Kind 1 the battle's or the support crews' bonus, 2 and 4 a crew bonus,
  // 3 and 5 a special attack. False when every slot is playing.
  bool Add(int32_t kind, int32_t x, int32_t y);
  // The experience cut-in over the experience bar's layer.
  void Start(TL2D::CLayer *experience_bar);
  bool IsFinished() const { return running_ == 0; }
  void Update();
  void Release();

  // 1 once the experience cut-in is over; the battle counts on from there.
  int32_t counter = 0;
  // refresh: the crew's values changed, to be shown again; fast: skipping.
  bool refresh = false, fast = false;

 private:
  struct Slot {
    TL2D::CLayer *layer = nullptr;
    bool opening = false;
  };
  bool Play(const char *movie, int32_t x, int32_t y, bool opening);

  int32_t priority_;
  Slot slots_[kCutInSlots];
  int32_t running_ = 0;
};

#endif
