/*
 * Slides a row of pages sideways using two slots. Update moves position_, counted in pages,
 * towards target_, and SetPage changes the target when a page's time is up or a caller asks. Page
 * p goes into slot p & 1, so neighbours never share one. SetPages must come before Update, which
 * reads the current page.
 */
#include "attract/information-board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gamedata-fixed-tables.h"

namespace {

constexpr int32_t kBoardWidth = 1080;
constexpr int32_t kPageGap = 31;
constexpr int32_t kFramesPerSecond = 60;
constexpr float kEase = 5.0f;

}  // namespace

InformationPage ReadInformationPage(const ExtendData &entry) {
  return {entry.GetParam(2) * kFramesPerSecond, entry.GetParam(3), entry.GetParam(1) == 1 ? 1 : 0,
          entry.GetString(0), entry.GetString(1), entry.GetString(4)};
}

void InformationBoard::SetPages(std::vector<InformationPage> pages) {
  pages_ = std::move(pages);
  // The stable sort keeps pages of equal order as they came.
  std::stable_sort(pages_.begin(), pages_.end(),
                   [](const InformationPage &a, const InformationPage &b) { return a.order < b.order; });
  totalTime_ = 0;
  // Two pages of 300 frames give 662.
  for (const InformationPage &page : pages_) totalTime_ += page.frames + kPageGap;
  position_ = 0;
  target_ = 0;
  framesOnPage_ = totalFrames_ = 0;
  finished_ = pages_.empty();
  slots_[0] = slots_[1] = Slot();
  if (!pages_.empty()) Show(0, 0);
}

void InformationBoard::SetPage(int32_t page) {
  if (page < GetCount()) {
    target_ = std::max(page, 0);
    framesOnPage_ = 0;
  } else {
    finished_ = true;
  }
}

void InformationBoard::Show(int32_t page, int32_t offset) {
  Slot &slot = slots_[page & 1];
  slot.page = page;
  slot.offset = offset;
}

void InformationBoard::Update() {
  if (finished_) return;
  float target = (float)target_;
  if (position_ == target) {
    if (++framesOnPage_ >= pages_[(size_t)target_].frames) SetPage(target_ + 1);
  } else if (std::fabs(target - position_) <= 1.0f / kBoardWidth) {
    position_ = target;
    Show(target_, 0);
    slots_[(target_ + 1) & 1].page = -1;
    framesOnPage_ = 0;
  } else {
    position_ += (target - position_) / kEase;
    if (target > position_) {
      int32_t f = (int32_t)std::floor(position_);
      // At position 0.25 page 0 stands at -270 and page 1 at 810.
      int32_t e = (int32_t)((position_ - (float)f) * kBoardWidth);
      Show(f, -e);
      if (f + 1 < GetCount()) Show(f + 1, kBoardWidth - e);
    } else {
      // Moving back at 1.75, f is 1 and e is -270: page 2 stands at 270, page 1 at -810.
      int32_t f = (int32_t)std::floor(position_ - 0.0001f);
      int32_t e = (int32_t)((position_ - (float)(f + 1)) * kBoardWidth);
      Show(f + 1, -e);
      if (f >= 0) Show(f, -kBoardWidth - e);
    }
  }
  if (++totalFrames_ > totalTime_) SetPage(GetCount());
}
