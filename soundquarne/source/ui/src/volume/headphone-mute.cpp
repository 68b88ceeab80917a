// The RECORDER input silences the headphones: on its first frame the
// headphone level becomes 0, and on release that stored 0 is applied
// again, so the headphones stay silent until a level is set.
#include "device-input.h"
#include "device-table.h"
#include "ui-volume.h"

static bool g_recorderSeen = false;

void UpdateHeadphoneMute() {
  if (!AreIODevicesCreated()) return;
  bool held = IsButtonHeld(kInputRecorder);
  if (held && !g_recorderSeen) {
    SetHeadphoneLevel(0);
    g_recorderSeen = true;
  } else if (!held && g_recorderSeen) {
    g_recorderSeen = false;
    SetHeadphoneLevel(GetHeadphoneLevel());
  }
}
