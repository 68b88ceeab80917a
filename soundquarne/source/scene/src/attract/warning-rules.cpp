/*
 * Decides what the warning scene does with its input, without touching any device. The scene fills
 * a WarningInput each frame and acts on the decision returned; IdTextsOffer alone keeps state,
 * from one attach to the next.
 */
#include "attract/warning-rules.h"

#include "app-shutter.h"

namespace {

constexpr int64_t kAnniversaryEnd = 1585699200;  // 2020-04-01 00:00:00 UTC
constexpr int32_t kIdFrames = 1200;

}  // namespace

bool IsAnniversaryLogoShown(bool marker, bool serverConnected, int64_t gmt) {
  return marker && serverConnected && gmt < kAnniversaryEnd;
}

bool IdTextsOffer::Attach(bool startHeld) {
  countdown_ = 0;
  if (!pending_ || !startHeld) return false;
  countdown_ = kIdFrames;
  pending_ = false;
  return true;
}

bool IdTextsOffer::Step(bool startPressed) {
  if (countdown_ > 0) {
    // The attach sets 1200 and the first step leaves 1199. A START press ends the texts in the
    // same call.
    --countdown_;
    if (startPressed) countdown_ = 0;
  }
  return IsShown();
}

bool IsWarningInputOpen(const WarningInput &input) { return input.playAllowed && !input.firstLogoPending; }

WarningDecision DecideWarningInput(const WarningInput &input) {
  if (!IsWarningInputOpen(input)) return {WarningAction::kNone, false};
  const bool shutterIdle = input.shutterState == kShutterOpen;
  if (input.cardTouched && shutterIdle) return {WarningAction::kCloseForCardEntry, false};
  const bool start = input.startPressed && shutterIdle;
  const bool covered = input.freePlay || input.shortfall == 0;
  // Free play needs START itself; a paid credit also starts by button 1 or a coin seen earlier,
  // even while the shutter is not open.
  const bool ends = input.freePlay ? start : covered && (input.button1Held || start || input.coinSeen);
  return {ends ? WarningAction::kStartOut : WarningAction::kNone, covered};
}
