// The auto-start mode: an unattended cabinet that presses START now and
// then and SERVICE when the application asks, for soak runs. Both presses
// are due only while the I/O board's auto-start switch is on. Main thread.
#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-jrma.h"

namespace {

enum { kStartCountdownBase = 480, kStartCountdownSpread = 100 };

bool g_auto_start_input;
bool g_start_held_back;
int32_t g_start_countdown;
int32_t g_service_countdown;

// Counts down and answers true in the frame it reaches 1.
bool CountDown(int32_t *countdown) {
  if (*countdown <= 0) return false;
  --*countdown;
  return *countdown == 1;
}

}  // namespace

void SetAutoStartInput(bool on) { g_auto_start_input = on; }

bool IsAutoStartInput() { return g_auto_start_input; }

bool IsAutoStartDue() {
  if (!g_auto_start_input || g_start_held_back) return false;
  if (g_start_countdown == 0) {
    g_start_countdown = kStartCountdownBase + RandomInt(kStartCountdownSpread);
    return false;
  }
  return CountDown(&g_start_countdown);
}

bool IsAutoServiceDue() { return g_auto_start_input && CountDown(&g_service_countdown); }

void HoldBackAutoStart(bool held_back) { g_start_held_back = held_back; }

void SetAutoServiceCountdown(int32_t frames) { g_service_countdown = frames; }
