// The bonus plates' model: captions, amounts, the box and the slide-in.
#include "result-bonus-plates.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the bonus list into plates, sums it, and works out where each plate stands at a given
// frame. The functions keep no state: the caller picks the box by the plate count, takes the
// largest scroll from that box, and asks for each plate's pose every frame.
constexpr int32_t kNoPreviousKind = 29;
constexpr int32_t kSlideWait = 60, kSlideStagger = 10, kSlideSpeed = 11, kSlideFar = 3000;
constexpr int32_t kMaxScroll = 10000;

}  // namespace

int32_t BuildBonusPlates(const BonusList &list, BonusPlate plates[kBonusListEntries]) {
  int32_t count = 0, previous_kind = kNoPreviousKind;
  const char *previous_caption = "";
  int32_t entries = std::clamp(list.count, 0, (int32_t)kBonusListEntries);
  for (int32_t i = 0; i < entries; ++i) {
    const BonusEntry &e = list.entries[i];
    // A caption is shown once for a run of entries with the same kind and caption; the following
    // plates get an empty one.
    bool follow_up = e.kind == previous_kind && std::strcmp(e.caption, previous_caption) == 0;
    // Updated before unit captions are left out, so such an entry also counts as the previous one.
    previous_kind = e.kind;
    previous_caption = e.caption;
    if (e.state == kBonusUnitCaption) continue;
    plates[count++] = {follow_up ? "" : e.caption, e.state, std::clamp(e.amount, 0, 9999)};
  }
  return count;
}

// Amounts are summed as they stand, without the 0 to 9999 limit that the plates apply.
BonusTotals SumBonusTotals(const BonusList &list) {
  BonusTotals totals = {0, 0};
  int32_t entries = std::clamp(list.count, 0, (int32_t)kBonusListEntries);
  for (int32_t i = 0; i < entries; ++i) {
    const BonusEntry &e = list.entries[i];
    if (e.state == kBonusUnitCaption) continue;
    (e.state == kBonusUnitBlocks ? totals.blocks : totals.packets) += e.amount;
  }
  return totals;
}

void BonusAmountDigits(int32_t amount, int32_t digits[4]) {
  amount = std::clamp(amount, 0, 9999);
  int32_t value = amount;
  for (int32_t i = 3; i >= 0; --i, value /= 10) digits[i] = value % 10;
  // Leading zeros become -1 for an empty place, but the last digit always stays: 305 gives -1, 3,
  // 0, 5 and 0 gives -1, -1, -1, 0.
  for (int32_t i = 0; i < 3 && digits[i] == 0; ++i) digits[i] = -1;
}

BonusBox ChooseBonusBox(int32_t count, const BonusBox &box, const BonusBox &scroll_box) {
  // Plates that fill the box exactly still fit, so the scroll box is taken only when they go past
  // it.
  return count * kBonusPlateHeight - box.height > 0 ? scroll_box : box;
}

int32_t MaxBonusScroll(int32_t count, const BonusBox &box) {
  return std::clamp(count * kBonusPlateHeight - box.height, 0, kMaxScroll);
}

BonusPlatePose BonusSlidePose(int32_t index, int32_t frames, const BonusBox &box, float scroll) {
  // Frames left until this plate is in place, with later plates starting 10 frames apart. Plate 2
  // at frame 0 waits 80 and stands 880 to the right; at frame 80 it has arrived.
  int32_t wait = kSlideWait + kSlideStagger * index - frames;
  int32_t shift = kSlideSpeed * wait;
  BonusPlatePose pose;
  pose.x = box.x + (shift > 0 ? std::min(shift, kSlideFar) : 0);
  pose.y = (int32_t)((float)(box.y + kBonusPlateHeight * index) - scroll);
  // The fade covers the last 25 frames: a wait of 25 gives 0, 24 gives 4, and 0 gives the full
  // 100. Longer waits come out negative and are set to 0 below.
  int32_t opacity = std::min(4 * (25 - wait), 100);
  pose.opacity = opacity < 4 ? 0 : opacity;
  return pose;
}
