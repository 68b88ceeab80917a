// The status a button moves to from the pointer's press and position, and
// the state it shows for a status.
#include "ixa-button.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-button";

int32_t ixa_button_next_status(int32_t status, bool pressed, bool over) {
  // Columns: pressed over, pressed outside, released over, released outside.
  static const int8_t kNext[5][4] = {{4, 2, 1, 1}, {4, 2, 3, 1}, {2, 2, 3, 1}, {4, 2, 3, 1}, {4, 4, 3, 1}};
  if (status < 0 || status > 4) {
    ixa_log_fatal(kModule, "unknown button status(%d)", (int)status);
    return 1;
  }
  return kNext[status][(pressed ? 0 : 2) + (over ? 0 : 1)];
}

int32_t ixa_button_display_state(int32_t status, bool pressed, bool over) {
  switch (status) {
    case 0: case 1: case 2: return IXA_BUTTON_UP;
    case 3: return IXA_BUTTON_OVER;
    case 4: return over ? IXA_BUTTON_DOWN : IXA_BUTTON_OVER;
  }
  ixa_log_fatal(kModule, "unknown button condition (status=%d,button=%d,posion=%d)", (int)status, (int)pressed,
                (int)over);
  return IXA_BUTTON_UP;
}
