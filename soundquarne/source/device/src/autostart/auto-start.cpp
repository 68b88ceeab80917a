// The auto-start mode: an unattended cabinet that presses START now and
// then and SERVICE when the application asks, for soak runs. Both presses
// are due only while the I/O board's auto-start switch is on. Main thread.
#include "app-debug-config.h"
#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-game-queries.h"
#include "device-jrma.h"
#include "wbq.h"

namespace {

enum { kStartCountdownBase = 480, kStartCountdownSpread = 100 };

bool g_auto_start_input;
bool g_start_held_back;
int32_t g_start_countdown;
int32_t g_service_countdown;
bool g_armed;

// Counts down and answers true in the frame it reaches 1.
bool CountDown(int32_t *countdown) {
  if (*countdown <= 0) return false;
  --*countdown;
  return *countdown == 1;
}

// A countdown that falls due on the frames-th call from now.
int32_t DueAfter(int32_t frames) { return frames + 1; }

}  // namespace

void SetAutoStartInput(bool on) { g_auto_start_input = on; }

bool IsAutoStartInput() { return g_auto_start_input; }

bool IsAutoStartDue() {
  if (!g_auto_start_input || g_start_held_back) return false;
  if (g_start_countdown == 0) {
    g_start_countdown = kStartCountdownBase + RandomInt(kStartCountdownSpread);
    return false;
  }
  bool due = CountDown(&g_start_countdown);
  if (due) g_armed = false;
  return due;
}

bool IsAutoServiceDue() { return g_auto_start_input && CountDown(&g_service_countdown); }

void HoldBackAutoStart(bool held_back) { g_start_held_back = held_back; }

void SetAutoServiceCountdown(int32_t frames) { g_service_countdown = frames; }

int32_t GetAutoStartSetting() {
  int kind = DeviceSpecialLocationKind();
  bool allowed = kind == 2 || kind == 4 || GetApplicationConfig().GetInt("office_mode") > 0;
  int32_t value = allowed ? GetAutoStartMode() : 0;
  SetAutoStartInput(value != 0);
  return value;
}

int32_t GetAutoStartValue() { return GetAutoStartSetting(); }

int32_t GetAutoStart() { return GetAutoStartSetting(); }

bool IsAutoStartActive() {
  int32_t setting = GetAutoStartSetting();
  return (setting & 3) != 0 && (setting & 4) == 0;
}

void SetAutoStartCountdown(int32_t frames, bool randomise) {
  if (frames <= 0 || g_start_countdown <= DueAfter(frames)) return;
  g_start_countdown = DueAfter(randomise ? 1 + RandomInt(frames) : frames);
}

void ArmAutoStart(int32_t frames) {
  if (g_armed || GetAutoStartSetting() == 0) return;
  int shortfall = 0;
  wbq_credit_confirm(1, 1, &shortfall);
  g_armed = true;
  g_start_countdown = frames > 0 ? DueAfter(1 + RandomInt(frames)) : 0;
}
