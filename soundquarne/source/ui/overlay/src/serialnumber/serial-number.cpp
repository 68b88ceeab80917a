// The id display's gesture is hidden from players on purpose: it only
// listens while the attract flow runs and no credit is in the machine, and
// any credit closes an open display at once.
#include "app-dispatcher.h"
#include "device-input.h"
#include "kzm-std.h"
#include "ui-print.h"
#include "ui-serial-number.h"
#include "wbq.h"

namespace {

constexpr int32_t kSerialVeilPriority = 35;
constexpr int32_t kSerialVeilQuads = 1024;
constexpr int32_t kSerialGestureFrames = 60;
constexpr int32_t kSerialHoldFrames = 120;
constexpr int32_t kSerialShowFrames = 1200;
constexpr int32_t kSerialIdFont = 1;
constexpr int32_t kSerialIdPriority = 20;
constexpr int32_t kSerialIdAlign = 2;
constexpr int32_t kSerialIdX = 660;
enum { kSerialShowing = 0, kSerialWatching = 1 };

int32_t g_serialDisplayMode = kSerialDisplayOff;
bool g_serialDisplayEnabled = false;

// Coins that do not yet make a credit count too; a failed query counts as no credit.
bool SerialSeesCredit() {
  wbq_credit_status status = {};
  if (wbq_credit_get_status(1, &status) != WBQ_OK) return false;
  return status.credits != 0 || status.coins != 0;
}

// The id cut to its field's size, as the profile's fields are fixed.
void PrintSerialId(int32_t y, const char *format, const char *path, int32_t size) {
  char id[256] = "";
  if (std_getenv(path, id, sizeof id) < 0) id[0] = 0;
  // The size includes the terminator: 13 keeps 12 characters. It has to stay within 1 to 256, the
  // buffer's range.
  id[size - 1] = 0;
  PrintText(kSerialIdX, y, format, id);
}

}  // namespace

// Only the attract mode lets Move listen. Attach switches back to off, so the mode has to be set
// after it.
void SetSerialDisplayMode(int32_t mode) {
  g_serialDisplayMode = mode;
  g_serialDisplayEnabled = mode == kSerialDisplayAttract;
}

int32_t GetSerialDisplayMode() { return g_serialDisplayMode; }
bool IsSerialDisplayEnabled() { return g_serialDisplayEnabled; }

bool CDispSerialNumber::Attach() {
  phase_ = kSerialWatching;
  shown_ = false;
  counter_ = step_ = 0;
  SetSerialDisplayMode(kSerialDisplayOff);
  veil_.Create(kSerialVeilPriority, kSerialVeilQuads);
  veil_.Clear();
  veil_.AddBox(0, 0, 1080, 1920, {0, 0, 0, 0.7f});
  veil_.Update();
  veil_.SetVisible(false);
  return true;
}

void CDispSerialNumber::Detach() { veil_.Destroy(); }

// The veil is left alone here; Render hides it once shown_ is false.
void CDispSerialNumber::Close() {
  shown_ = false;
  counter_ = step_ = 0;
  phase_ = kSerialWatching;
}

void CDispSerialNumber::Move() {
  // Checked before the phase, so a credit or a mode change ends an open display as well as a
  // half-made gesture.
  if (SerialSeesCredit() || !g_serialDisplayEnabled) {
    Close();
    return;
  }
  if (phase_ == kSerialShowing) {
    // Watch leaves the counter at 1 when it opens the display, so this closes it on the 1200th
    // Move, or earlier by START. The increment after Close does not matter, as step 0 ignores the
    // counter.
    if (counter_ >= kSerialShowFrames || IsButtonPressed(kInputStart)) Close();
    ++counter_;
    return;
  }
  Watch();
}

// Presses two and three must come within 60 frames of the first; the third
// is held until frame 120.
void CDispSerialNumber::Watch() {
  bool pressed = IsButtonPressed(kInputStart);
  if (step_ == 0) {
    if (pressed) {
      step_ = 1;
      // Returning here skips the increment below, so the counter equals the frames since the first
      // press: a press 60 frames later still counts, one at 61 resets.
      counter_ = 1;
      return;
    }
  } else if (step_ < 3) {
    if (pressed) {
      if (counter_ > kSerialGestureFrames) {
        // A late press only clears the gesture; it is not taken as a new first press.
        counter_ = step_ = 0;
      } else {
        ++step_;
      }
    }
    if (counter_ > kSerialGestureFrames) counter_ = step_ = 0;
  } else if (IsButtonHeld(kInputStart)) {
    // The counter still runs from the first press, so a third press at frame 40 has to be held for
    // 80 frames more; letting go earlier starts over.
    if (counter_ >= kSerialHoldFrames) {
      counter_ = 0;
      shown_ = true;
      phase_ = kSerialShowing;
    }
  } else {
    counter_ = step_ = 0;
  }
  ++counter_;
}

void CDispSerialNumber::Render() {
  if (!shown_) {
    veil_.SetVisible(false);
    return;
  }
  SetPrintFont(kSerialIdFont);
  SetPrintPriority(kSerialIdPriority);
  SetPrintColor(1, 1, 1, 1);
  SetPrintAlign(kSerialIdAlign);
  PrintSerialId(1202, "SOFTWARE ID %s", "/env/profile/software_id", 13);
  PrintSerialId(1218, " SYSTEM  ID %s", "/env/profile/system_id", 25);
  PrintSerialId(1234, "HARDWARE ID %s", "/env/profile/hardware_id", 25);
  veil_.SetVisible(true);
  veil_.Clear();
  veil_.AddBox(0, 0, 1080, 1920, {0, 0, 0, 0.7f});
  veil_.Update();
}

CProcess *MakeSerialNumberDisplay() { return new CDispSerialNumber; }

void StartSerialNumberDisplay(CDispatcher *dispatcher) {
  dispatcher->PostCreate(kSerialNumberProcessId, 0);
}

void StopSerialNumberDisplay(CDispatcher *dispatcher) {
  if (dispatcher->Find(kSerialNumberProcessId)) dispatcher->PostDispose(kSerialNumberProcessId);
}
