/*
 * Turns plain values into the title scene's decisions: auto-start plan, lamp speed, credit, prompt
 * label, next state and printer text. Nothing is kept between calls, so the scene passes in the
 * previous frame's credit itself. ApplyTitleAutoStart alone has an effect, handing the plan for a
 * mode to the auto-start device.
 */
#include "attract/title-rules.h"

#include <algorithm>
#include <cstdio>

#include "device-auto-start.h"

namespace {

constexpr float kCoinLampSpeedUp = 5.0f / 3686400.0f;
constexpr int32_t kTimeoutFrames = 1921;

}  // namespace

TitleAutoStartPlan GetTitleAutoStartPlan(int32_t mode) {
  switch (mode) {
    case 1:
      return {43200, true, 60};
    case 2:
      return {180, false, 60};
    case 3:
      return {60, false, 5};
    default:
      return {0, false, 0};
  }
}

void ApplyTitleAutoStart(int32_t mode) {
  const TitleAutoStartPlan plan = GetTitleAutoStartPlan(mode);
  // A zero leaves that device setting untouched, so a mode outside 1 to 3 changes nothing.
  if (plan.countdown > 0) SetAutoStartCountdown(plan.countdown, plan.randomise);
  if (plan.coinDelay > 0) ArmAutoStart(plan.coinDelay);
}

float GetTitleCoinLampSpeed(int32_t frames) {
  const float n = static_cast<float>(frames);
  return 1.0f + kCoinLampSpeedUp * n * n;
}

bool IsTitleCreditReady(bool wasReady, bool covered, bool autoPlay, bool playAllowed) {
  return wasReady || (covered && (autoPlay || playAllowed));
}

const char *GetTitlePromptLabel(bool firstFrame, bool creditReady, bool creditReadyBefore) {
  if (firstFrame) return creditReady ? "in_but" : "in_insert_coin";
  if (creditReady == creditReadyBefore) return nullptr;
  return creditReady ? "push_coin" : "in_insert_coin";
}

TitleNext GetTitleInsertCoinNext(bool creditReady, bool playAllowed, bool start, int32_t framesSinceAttach) {
  if (framesSinceAttach >= kTimeoutFrames) return TitleNext::kTimeout;
  return creditReady && playAllowed && start ? TitleNext::kStart : TitleNext::kStay;
}

std::string MakeTitlePrinterText(bool shown, int32_t showRemaining, int32_t error, int32_t count) {
  // A setting other than exactly 1 hides the error code as well as the paper count.
  if (!shown || showRemaining != 1) return "";
  char text[24];
  if (error != 0) std::snprintf(text, sizeof text, "  P%04d", error);
  else std::snprintf(text, sizeof text, "  %03d", std::max(count, 0));
  return text;
}
