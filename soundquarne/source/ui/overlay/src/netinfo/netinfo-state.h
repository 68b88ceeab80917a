// The network information's module state, moved by its process.
#ifndef UI_OVERLAY_NETINFO_STATE_H
#define UI_OVERLAY_NETINFO_STATE_H

#include <cstdint>

#include "ui-network-info.h"

namespace ui_overlay {

struct NetworkInfoModule {
  int32_t state;
  bool playAllowed;
  bool serverConnected;
  bool playAllowedOverride;
  int32_t ecoCounter;
  bool ecoActive;
  int32_t updaterSeen;
  bool shown[kNoticeCount];
};

extern NetworkInfoModule g_netinfo;

// State 0, the flags cleared, the eco counter 0 and the ticker reset.
void ResetNetworkInfo();
// The notice's layer, with a texture of its clip when one is given.
void ShowNotice(int32_t notice, bool shown, const char *clip = nullptr,
                const char *texture = nullptr);

}  // namespace ui_overlay

#endif
