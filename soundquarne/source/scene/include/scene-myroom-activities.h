// The three activities the my room's panels lead to: the crew select and
// the live station, and the appeal-card select, the smallest stand-in with
// its component's interface until the component comes: it is done on the
// second frame after its start, having changed no card.
#ifndef SCENE_MYROOM_ACTIVITIES_H
#define SCENE_MYROOM_ACTIVITIES_H

#include <cstdint>
#include <memory>

#include "scene-crew-select.h"
#include "scene-livestation.h"

class CCardEntryWork;

class CMyRoomActivityStandIn {
 public:
  void Start() { frames_ = 0; }
  void Update() {
    if (frames_ >= 0 && frames_ < 2) ++frames_;
  }
  void Draw() {}
  bool IsDone() const { return frames_ >= 2; }

 private:
  int32_t frames_ = -1;
};

class CAppealCardSelect : public CMyRoomActivityStandIn {
 public:
  static std::unique_ptr<CAppealCardSelect> Create(CCardEntryWork *) { return std::make_unique<CAppealCardSelect>(); }
};

#endif
