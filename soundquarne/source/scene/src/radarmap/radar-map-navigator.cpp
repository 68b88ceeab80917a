// The radar map's page slide, ring and selection.
#include <cmath>
#include <cstdlib>

#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-radar-map-model.h"

namespace {

// Holds the radar's place in two forms: a page position that slides in fractions, and a ring index
// that steps through the page's episodes and one empty slot. A page uses the list picked by its
// lowest bit, so two consecutive pages in view during a slide have a list each. Update runs the
// slide, then the selection, then the easing of the ring, as each reads what the one before has
// set.
enum { kLastPageItem = 3, kNewestMainItem = 4 };
constexpr float kSlideStep = 1.0f / 15.0f;

int32_t step_sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

void CRadarMapNavigator::Setup(CWHoleDataMan *holes) {
  holes_ = holes;
  current_id_ = GetCurrentStoryId();
  if (current_id_ == 0) current_id_ = kNoWormholeId;
  int32_t newest = holes->GetHighestOpenMainHole();
  if (GetPlayerItemType5Value(kNewestMainItem) < newest) {
    // A main hole above the stored value becomes the start only if no story is current and its own
    // story value is still 0.
    if (current_id_ == kNoWormholeId && GetStoryValue(newest) == 0) current_id_ = newest;
    SetPlayerItemType5Value(kNewestMainItem, current_id_);
  }
  // A current story that is not open is the empty entry, on the last page.
  if (!holes->IsWormholeOpen(current_id_, -1)) current_id_ = kNoWormholeId;
  const WormholeRecord *start = holes->FindWormhole(current_id_);
  page_count_ = holes->GetOpenGroupCount() > 0 ? holes->GetOpenGroupCount() : 0;
  // The page of the current record wins. The remembered page serves the empty entry, and becomes 0
  // when it lies outside the open pages.
  if (start) {
    current_page_ = start->group;
  } else {
    current_page_ = GetPlayerItemType5Value(kLastPageItem);
    if (current_page_ < 0 || current_page_ >= page_count_) current_page_ = 0;
  }
  for (int32_t p = 0; p < kRadarMaxPages; ++p) page_states_[p] = holes->AreGroupHolesStarted(p) ? 2 : 1;
  RefreshPages();
  offsets_[current_page_ & 1] = 0;
  // With target_ and position_ equal and no velocity, Slide returns at once until TurnPage is
  // called.
  target_ = current_page_;
  velocity_ = 0.0f;
  position_ = (float)current_page_;
  pending_ = 0;
}

int32_t CRadarMapNavigator::PageState(int32_t page) const {
  return page >= 0 && page < kRadarMaxPages ? page_states_[page] : 0;
}

// Adds to velocity_ just what the clamp lets through, so that it matches the way left to target_.
// With five pages and target 3, a delta of 3 gives target 4 and adds 1, not 3.
void CRadarMapNavigator::TurnPage(int32_t delta) {
  if (page_count_ <= 1) return;
  int32_t target = target_ + delta;
  target = target < 0 ? 0 : target >= page_count_ ? page_count_ - 1 : target;
  velocity_ += (float)(target - target_);
  target_ = target;
}

// An id that is not on the page selects the slot after the last episode, the empty one.
// ring_position_ jumps along, so the ring does not spin to it.
void CRadarMapNavigator::ResetRing() {
  int32_t index = CurrentPageObject().IndexOf(current_id_);
  ring_index_ = index >= 0 ? index : CurrentPageObject().Count();
  ring_position_ = (float)ring_index_;
}

// Works on whatever page current_page_ names. Slide uses this by setting it to each visible page
// in turn. If the list already holds the page, the ring is left alone.
bool CRadarMapNavigator::RefreshPages() {
  SetPlayerItemType5Value(kLastPageItem, current_page_);
  if (!pages_[current_page_ & 1].Build(holes_, current_page_)) return false;
  ResetRing();
  return true;
}

// Sets current_page_ but leaves position_, target_ and current_id_ as they are. A group outside
// the open pages leads to page 0.
bool CRadarMapNavigator::MoveToPageOf(int32_t id) {
  const WormholeRecord *record = holes_ ? holes_->FindWormhole(id) : nullptr;
  if (!record) return false;
  current_page_ = record->group >= 0 && record->group < page_count_ ? record->group : 0;
  RefreshPages();
  return true;
}

void CRadarMapNavigator::Slide() {
  if (position_ == (float)target_ || page_count_ <= 0) return;
  float step = 0.0f;
  // Moves 1/15 page per update while more than two such steps remain, then takes half of the rest
  // each time. A turn of one page has about 13 full steps before it slows down.
  if (velocity_ > 2 * kSlideStep) step = kSlideStep;
  else if (velocity_ < -2 * kSlideStep) step = -kSlideStep;
  else if (std::fabs(velocity_) >= 1.0f / (float)kRadarPageWidth) step = velocity_ / 2;
  if (step == 0.0f) {
    velocity_ = 0.0f;
    // The exact value matters: the test at the top compares position_ with target_ for equality to
    // see that the slide is over.
    position_ = (float)target_;
  } else {
    position_ += step;
    velocity_ -= step;
    if (position_ < 0) position_ += (float)page_count_;
    if (position_ >= (float)page_count_) position_ -= (float)page_count_;
  }
  int32_t g = (int32_t)position_;
  float f = position_ - (float)g;
  current_page_ = g;
  RefreshPages();
  // Between two pages both lists are filled and both offsets set. At position 1.25, page 1 stands
  // a quarter width to the left and page 2 three quarters to the right.
  if (f != 0.0f) {
    current_page_ = (g + 1) % page_count_;
    RefreshPages();
    offsets_[current_page_ & 1] = (int32_t)((1 - f) * (float)kRadarPageWidth);
    offsets_[g & 1] = (int32_t)(f * (float)-kRadarPageWidth);
  } else {
    offsets_[(g + 1) & 1] = kRadarPageWidth;
    offsets_[g & 1] = 0;
  }
  // The page at least half way in becomes the current one: 1.5 gives page 2, 1.4 still page 1. The
  // selection can therefore change before the slide ends.
  current_page_ = (g + (f >= 0.5f ? 1 : 0)) % page_count_;
}

// A page change first brings back the id remembered for the new page, or the empty slot if that id
// is not open there. Then one pending step is taken per call, so three waiting steps need three
// updates.
bool CRadarMapNavigator::Select(int32_t before) {
  if (pending_ == 0 && current_page_ == before) return false;
  if (current_page_ != before) {
    int32_t remembered = LoadPageSelection(current_page_);
    if (remembered != 0) current_id_ = remembered;
    if (current_id_ != kNoWormholeId && !holes_->IsWormholeOpen(current_id_, current_page_))
      current_id_ = kNoWormholeId;
    ResetRing();
  }
  int32_t h = step_sign(pending_);
  current_id_ = CurrentPageObject().Neighbour(current_id_, h);
  pending_ -= h;
  // The index wraps at kRadarRingModulus and not at the page's episode count; RingRecord folds it
  // into a slot. Adding the modulus keeps a step back from 0 from going negative.
  ring_index_ = (ring_index_ + h + kRadarRingModulus) % kRadarRingModulus;
  return true;
}

// Halves the distance on each update: from position 4 to index 5, d is -0.5 and the new position
// 4.5. Below 1/30 it snaps to the index.
void CRadarMapNavigator::MoveRing() {
  float d = RingDelta(ring_position_, (float)ring_index_) * 0.5f;
  if (std::fabs(d) < 1.0f / 30.0f) d = 0.0f;
  ring_delta_ = d;
  ring_position_ = RingWrap((float)ring_index_ + d);
}

bool CRadarMapNavigator::Update() {
  int32_t before = current_page_;
  Slide();
  bool selected = Select(before);
  MoveRing();
  return selected;
}

const WormholeRecord *CRadarMapNavigator::Selected() const { return CurrentPageObject().RingRecord(ring_index_); }

int32_t CRadarMapNavigator::RingLooks(RadarRingLook looks[kRadarRingPanels]) const {
  float d = ring_delta_;
  int32_t n = 0;
  // Gives six tiles in either case, with one more on the side the ring is still moving from: -2 to
  // 3 for a delta of 0 or more, -3 to 2 below 0.
  for (int32_t i = d >= 0 ? -2 : -3; i < (d >= 0 ? 4 : 3); ++i) {
    int32_t v = (int32_t)(ring_position_ + 0.5f) + i;
    float e = (float)i - d;
    // The panel follows from the ring value, so a tile keeps its panel while it moves and need not
    // reload. At rest, i = 1 gives x 330, y 274 and alpha of about 0.47.
    looks[n++] = {(v + kRadarRingModulus) % kRadarRingPanels, v, 300 + (int32_t)(30 * e), 220 + (int32_t)(54 * e),
                  0.8f - std::fabs(e) / 3};
  }
  return n;
}
