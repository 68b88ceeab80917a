// What the network information reads and drives outside itself, and its
// ticker, shared by its sources and its tests.
#ifndef UI_OVERLAY_NETINFO_INTERNAL_H
#define UI_OVERLAY_NETINFO_INTERNAL_H

#include <cstdint>

#include "tl2d-primitive.h"

struct ExtendData;

namespace ui_overlay {

// The partner board's two flags, the online updater's state (8: ready for
// install), whether the eco schedule applies now, and the eco outputs
// (monitor backlight off and the I/O board's eco mode on, or back).
struct NetworkInfoSources {
  void (*read_partner)(bool *play_allowed, bool *server_connected);
  int32_t (*updater_state)();
  bool (*eco_time)();
  void (*set_eco_outputs)(bool eco);
};

// Null puts the cabinet's own back.
void SetNetworkInfoSources(const NetworkInfoSources *sources);
const NetworkInfoSources &GetNetworkInfoSources();

enum { kUpdaterReadyForInstall = 8 };

struct NetworkTicker {
  int32_t width;  // 0: inactive
  int32_t x, y;
  float distance;
  float speed;     // pixels per frame at 60 frames a second
  int32_t box[4];  // x, y, width, height
  TL2D::PrimitiveColor boxColor;
  bool hasBox;
};

constexpr int32_t kTickerScreenWidth = 1080;
constexpr int32_t kTickerPriority = 26;
constexpr int32_t kTickerBoxPriority = 28;

// Inactive at y 0, distance and speed 0; the shared line created with a
// font set of its own.
void ResetNetworkTicker();
// The ticker from an extend record (kind 6) while running; without a
// record or while not running, emptied and inactive.
void ReloadNetworkTicker(const ExtendData *record, bool running);
void AdvanceNetworkTicker();
void RenderNetworkTicker();
const NetworkTicker &GetNetworkTicker();
// "x,y,width,height,AARRGGBB": false when the text does not hold all five.
bool ParseTickerBox(const char *text, int32_t box[4], TL2D::PrimitiveColor *color);

}  // namespace ui_overlay

#endif
