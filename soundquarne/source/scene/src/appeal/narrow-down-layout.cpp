// The narrow-down's twenty name plates on their two wheels: which folder
// or sub-folder each shows around the cursor, and where it sits while the
// wheel glides from one slot to the next.
#include <algorithm>
#include <cmath>

#include "scene-appeal-card-select.h"
#include "tl2d-clip-placement.h"

namespace narrow_down_layout {

constexpr int32_t kCurrentFolderPlate = 0, kCurrentSubPlate = kNarrowDownWheelPlates + 1;
constexpr int32_t kCurrentPlatePriority[2] = {4, 7}, kWheelPlatePriority[2] = {5, 8};
constexpr int32_t kWheelHalf = kNarrowDownWheelPlates / 2;
// The wheel's slots, above and below the cursor, from the top; the plates
// nearer the cursor stand further apart.
constexpr int32_t kSlotOffsets[kNarrowDownWheelPlates] = {-504, -390, -276, -162, 0, 156, 270, 384, 498};
constexpr int32_t kSlotLead = 2;

TL2D::IntRect AnchorRect(TL2D::CLayer *layer, const char *path) {
  TL2D::IntRect rect{};
  if (layer == nullptr) return rect;
  if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path)) GraphicUtility::GetClipRect(&rect, clip);
  return rect;
}

// The slot position of a plate between two slots, relative to the cursor.
float SlotOffsetAt(float position) {
  const float p = std::clamp(position, static_cast<float>(-kWheelHalf), static_cast<float>(kWheelHalf));
  const int32_t low = std::min(static_cast<int32_t>(std::floor(p)), kWheelHalf - 1);
  const float t = p - static_cast<float>(low);
  const float from = static_cast<float>(kSlotOffsets[low + kWheelHalf]);
  return from + t * (static_cast<float>(kSlotOffsets[low + kWheelHalf + 1]) - from);
}

float Whole(float value) { return std::trunc(value + 0.5f); }

}  // namespace narrow_down_layout

using namespace narrow_down_layout;

namespace AppealCardSelectComponent {

void CAppealCardNarrowDownSelect::CreatePlates() {
  folderAnchor_ = AnchorRect(layers_.GetLayer(0), "folder_fuda_usr");
  subAnchor_ = AnchorRect(layers_.GetLayer(1), "folder_sub_usr");
  for (int32_t wheel = 0; wheel < 2; ++wheel) {
    const int32_t first = wheel == 0 ? kCurrentFolderPlate : kCurrentSubPlate;
    const TL2D::IntRect &anchor = wheel == 0 ? folderAnchor_ : subAnchor_;
    for (int32_t n = 0; n <= kNarrowDownWheelPlates; ++n) {
      CAppealCardNarrowDownFolder &plate = plates_[first + n];
      plate.Create(n == 0 ? 1 : 0, n == 0 ? kCurrentPlatePriority[wheel] : kWheelPlatePriority[wheel]);
      plate.PlaceNarrowDownPlate(anchor);
    }
  }
}

void CAppealCardNarrowDownSelect::LayoutNarrowDown(bool force) {
  if (folders_.empty()) return;
  if (TL2D::CLayer *shadow = layers_.GetLayer(2)) shadow->SetPosition(folderAnchor_.x, folderAnchor_.y);
  LayoutWheel(kCurrentFolderPlate, folderAnchor_, folderOffset_, false, force);
  LayoutWheel(kCurrentSubPlate, subAnchor_, subOffset_, true, force);
}

// The cursor's plate and the wheel's nine around it; a wheel of fewer
// entries shows them again.
void CAppealCardNarrowDownSelect::LayoutWheel(int32_t first, const TL2D::IntRect &anchor, float offset,
                                              bool subWheel, bool force) {
  const AppealCardFolder &current = folders_[folder_];
  const int32_t count = subWheel ? static_cast<int32_t>(current.subFolders.size()) : static_cast<int32_t>(folders_.size());
  const int32_t cursor = subWheel ? current.current : folder_;
  const bool highlight = target_ == 2;
  const auto fill = [&](CAppealCardNarrowDownFolder &plate, int32_t position) {
    if (subWheel) {
      const int32_t id = current.subFolders[position];
      plate.SetNarrowDownPlate(current.counts.empty() ? 0 : current.counts[position], GetAppealSubFolderName(id),
                               GetAppealFolderKindOfFilter(id), id, 0, highlight, force);
    } else {
      const AppealCardFolder &folder = folders_[position];
      plate.SetNarrowDownPlate(folder.total, GetAppealFolderName(folder.kind), folder.kind, -1,
                               static_cast<int32_t>(folder.subFolders.size()), highlight, force);
    }
  };
  int32_t width = 0, height = 0;
  plates_[first].GetPlateSize(&width, &height);
  const float x = static_cast<float>(anchor.x);
  const float centred = static_cast<float>(anchor.y) + static_cast<float>(anchor.height) / 2 - static_cast<float>(height) / 2;
  plates_[first].SetPosition(Whole(x), Whole(centred));
  fill(plates_[first], cursor);
  for (int32_t n = 0; n < kNarrowDownWheelPlates; ++n) {
    const int32_t relative = n - kWheelHalf;
    CAppealCardNarrowDownFolder &plate = plates_[first + 1 + n];
    // A wheel that just moved by a step starts each plate from its
    // former slot and glides to its own as the offset decays.
    const float y = centred + kSlotLead + SlotOffsetAt(static_cast<float>(relative) - offset);
    plate.SetPosition(Whole(x), Whole(y));
    fill(plate, WrapAppealFolderPosition(cursor, relative, count));
  }
}

void CAppealCardNarrowDownSelect::ShowWheel(int32_t first, bool show) {
  for (int32_t n = 0; n <= kNarrowDownWheelPlates; ++n) {
    if (show) {
      plates_[first + n].ShowNarrowDownPlate();
    } else {
      plates_[first + n].HideNarrowDownPlate();
    }
  }
}

}  // namespace AppealCardSelectComponent
