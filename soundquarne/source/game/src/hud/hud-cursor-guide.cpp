// The laser cursor guide's hold counter and its status line.
#include <cstdio>

#include "play-layer-controllers.h"
#include "tl2d-layer.h"

namespace {

cGpCursor::StatusSink g_statusSink = nullptr;

}  // namespace

void cGpCursor::SetStatusSink(StatusSink sink) { g_statusSink = sink; }

// The hold reloads on the first value or a changed one and runs down by one for each repeated
// value, stopping at 0.
void cGpCursor::SetValue(int32_t value) {
  if (hasValue_ && value == value_) {
    if (hold_ > 0) --hold_;
  } else {
    hold_ = kHoldFrames;
  }
  value_ = value;
  hasValue_ = true;
  auto *layer = dynamic_cast<TL2D::CLayer *>(layer_);
  // A hidden or missing layer keeps its state, and the rewind waits for a call that finds the
  // layer visible.
  if (state_ != 0 && state_ != 3 && layer && layer->IsVisible()) {
    layer->SetFrame(0, true, false);
    layer->Stop(true);
    state_ = 0;
  }
  if (!g_statusSink) return;
  char line[64];
  std::snprintf(line, sizeof line, "cursor %d hold %d state %d", (int)value_, (int)hold_, (int)state_);
  g_statusSink(line);
}
