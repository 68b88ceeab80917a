// The total result's extended event: one server-configured event (the
// first extend entry of type 14) whose id and value the scene reports, and
// whose text a pop-up window can show for the entry's display time. The
// window closes by itself: its owner asks it to once the time is up.
#ifndef RESULT_EXTEND_EVENT_H
#define RESULT_EXTEND_EVENT_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-extend.h"
#include "ui-universal-window.h"

// The records the window steps through (the array has room for one).
constexpr int32_t kExtendEventRecords = 1;
constexpr int32_t kExtendEventOpenFrames = 10;

class CTotalResultExtendEventComponent : public CMenuComponentBase {
 public:
  CTotalResultExtendEventComponent();
  ~CTotalResultExtendEventComponent() override;

  // Loads the record and makes the window at the priority.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The event id and its value; 0 and 0 without an event.
  int32_t GetReportValue1() const { return record_.eventNumber; }
  int32_t GetReportValue2() const { return record_.value; }
  void Open();
  int32_t CountReady() const;
  bool IsIdle() const { return states_.IsState(&CTotalResultExtendEventComponent::StateIdle); }
  int32_t GetCurrent() const { return current_; }

  void StateOpen();
  void StateWait();
  void StateClose();
  void StateIdle() {}

 private:
  CStateFuncHolder<CTotalResultExtendEventComponent> states_;
  ExtendEventLine record_{};
  bool timeUp_ = false;
  int32_t current_ = 0;
  CUniversalWindow window_;
};

#endif
