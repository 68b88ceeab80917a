// The volume editor's list arithmetic: the cursor over the musics and the
// EXIT row, the 75-row window, the volume keys and the decibel column.
#include <algorithm>
#include <cmath>

#include "devtest-music-volume.h"

namespace {

constexpr int32_t kMusicVolumeSteps[4] = {-5, -1, 1, 5};

// The edge rows scroll before the cursor moves: the top row moving up
// shows the row above (or, at the very top, the last window), the bottom
// row moving down the row below (or, once EXIT shows, the top).
void ScrollMusicVolumeEdge(MusicVolumeWindow *w, int32_t delta, int32_t n) {
  if (w->cursor == w->first && delta < 0) {
    if (w->first > 0)
      --w->first;
    else if (n >= kMusicVolumeWindowRows)
      w->first = n - (kMusicVolumeWindowRows - 1);
  } else if (w->cursor == w->last && delta > 0) {
    w->first = w->last >= n ? 0 : w->first + 1;
  }
}

}  // namespace

void MoveMusicVolumeCursor(MusicVolumeWindow *w, int32_t delta, int32_t n) {
  if (delta == 0) return;
  ScrollMusicVolumeEdge(w, delta, n);
  int32_t cursor = w->cursor + delta;
  if (cursor > n) cursor = w->cursor == n ? 0 : n;
  if (cursor < 0) cursor = w->cursor == 0 ? n : 0;
  w->cursor = cursor;
  w->first = std::min(w->cursor, w->first);
  if (w->cursor > w->last) w->first = w->cursor - std::min(n, kMusicVolumeWindowRows) + 1;
  w->first = std::max(w->first, 0);
  w->last = n < kMusicVolumeWindowRows + 1 ? w->first + n - 1 : w->first + kMusicVolumeWindowRows - 1;
}

int32_t StepMusicVolume(int32_t volume, int32_t button) {
  if (button < 0 || button > 3) return volume;
  return std::clamp(volume + kMusicVolumeSteps[button], 0, kMusicVolumeMax);
}

double MusicVolumeDecibels(int32_t initial, int32_t edited) {
  if (initial == edited) return 0;
  return 20.0 * std::log10((double)edited / initial);
}
