// The grid's geometry: cells 330 pixels apart in three columns and rows
// 312 pixels apart from y 548, three rows visible (548..1172). A cell
// fades over one row's height as it leaves the band; rows below the first
// visible one wrap around when the list is longer than the band. The
// cursor frame slides between cells and fades while it crosses rows.
#include <algorithm>
#include <cmath>

#include "musicselect-list.h"

namespace {

float band_alpha(float y) {
  float d = 0;
  if (y < CMusicList::kBandTop) d = CMusicList::kBandTop - y;
  if (y > CMusicList::kBandBottom) d = y - CMusicList::kBandBottom;
  return std::clamp(1.0f - d / CMusicList::kCellHeight, 0.0f, 1.0f);
}

float base_x(int32_t column) { return column * CMusicList::kCellWidth + CMusicList::kGridLeft; }
float base_y(int32_t row) { return row * CMusicList::kCellHeight + CMusicList::kBandTop; }

}  // namespace

CMusicList::Placement CMusicList::GetSlotPlacement(int32_t slot) const {
  Placement p;
  PanelParameter entry = GetSlotParameter(slot);
  if (entry.kind == MusicSelect::kPanelNone) return p;
  float y = (entry.row - rowScroller_.GetPosition()) * kCellHeight + kBandTop;
  if (y < 0) y += std::max(rows_, 1) * kCellHeight;
  p.x = base_x(entry.column);
  p.y = std::round(y);
  p.alpha = band_alpha(p.y);
  return p;
}

CMusicList::Placement CMusicList::GetCursorPlacement() const {
  Placement p;
  int32_t count = (int32_t)entries_.size();
  if (cursor_ < 0 || count == 0) return p;
  float position = cursorScroller_.GetPosition();
  int32_t g = (int32_t)std::lround(position);
  float h = position - (float)g;
  g = ((g % count) + count) % count;
  const PanelParameter &entry = entries_[g];
  // Rounded, so that a settled row stands where its cells stand.
  int32_t scrolled = (int32_t)std::lround(rowScroller_.GetPosition() * kCellHeight);
  p.x = base_x(entry.column) + std::trunc(h * kCellWidth + 0.5f);
  if (!IsWrapping()) {
    p.y = base_y(entry.row) - (float)scrolled;
  } else {
    int32_t ring = rows_ * (int32_t)kCellHeight;
    int32_t y = (int32_t)base_y(entry.row) - scrolled - (int32_t)kCellHeight;
    p.y = (float)(((y % ring) + ring) % ring) + kCellHeight;
  }
  bool next_on_other_row = g + 1 < count && entries_[g + 1].row != entry.row;
  bool fades = (g % kColumns == 0 && h < 0) || (next_on_other_row && h > 0);
  float fade = 1.0f - 2.0f * std::fabs(h);
  p.alpha = listAlpha_ * (fades ? fade * fade : 1.0f);
  return p;
}
