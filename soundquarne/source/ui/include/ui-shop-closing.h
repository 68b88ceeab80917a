// The shop's daily closing time as a stage the rest of the game reads: the
// coin blocker takes coins only below stage 2, the attract loop's notice
// shows stages 1 to 3. Main thread only.
#ifndef UI_SHOP_CLOSING_H
#define UI_SHOP_CLOSING_H

#include <cstdint>

namespace ShopClosingUtilitySpace {

enum {
  kShopOpen = 0,
  kShopClosingSoon = 1,   // within 30 minutes
  kShopClosingNow = 2,    // within 10 minutes
  kShopClosed = 3         // the closing time is reached
};

class CShopClosingWatch {
 public:
  virtual ~CShopClosingWatch() = default;

  // Lets the per-frame hook update the stage; nothing clears it again.
  void Activate() { active_ = true; }
  bool IsActive() const { return active_; }
  // The stage is not recomputed.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // now: seconds on the cabinet clock; time of day: seconds after midnight.
  // The closing is the next occurrence of the time of day (now itself when
  // it is this second), then the stage is updated.
  void SetClosingTime(int32_t now, int32_t time_of_day);
  // The stage from the cabinet clock.
  void Update();
  // The stage as last computed.
  int32_t GetState() const { return stage_; }
  int32_t GetClosingTime() const { return closing_time_; }

 private:
  bool active_ = false;
  bool enabled_ = false;
  int32_t stage_ = kShopOpen;
  int32_t closing_time_ = 0;
};

}  // namespace ShopClosingUtilitySpace

using ShopClosingUtilitySpace::CShopClosingWatch;

// The single watch, made at its first use.
CShopClosingWatch *GetShopClosingWatch();
void UpdateShopClosingWatch();
// The frame loop's hook: an update while the watch is active.
void StepShopClosingWatch();
// From the operator's settings: the shop close time and switch on the
// cabinet clock, then an update. It also takes over the settings' re-arm
// hook, so that saving the closing or the clock arms the watch again.
void ConfigureShopClosingWatch();
// Neither closing within 10 minutes nor closed.
bool IsShopOpen();

#endif
