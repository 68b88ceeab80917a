// The three activities the my room's panels lead to, each the smallest
// stand-in with its component's interface until the component comes: each
// is done on the second frame after its start, having changed nothing (no
// crew chosen, no card changed, nothing bought). The shop holds one
// buyable item, so its panel stays selectable.
#ifndef SCENE_MYROOM_ACTIVITIES_H
#define SCENE_MYROOM_ACTIVITIES_H

#include <cstdint>
#include <memory>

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

class CCharacterSelectComponent : public CMyRoomActivityStandIn {
 public:
  static std::unique_ptr<CCharacterSelectComponent> Create(CCardEntryWork *) {
    return std::make_unique<CCharacterSelectComponent>();
  }
};

class CLiveStationComponent : public CMyRoomActivityStandIn {
 public:
  static std::unique_ptr<CLiveStationComponent> Create(CCardEntryWork *) {
    return std::make_unique<CLiveStationComponent>();
  }
  bool IsIdle() const { return IsDone(); }
  bool HasBuyableItem() const { return true; }
};

#endif
