// What the radar map decides without drawing: which episodes sit on a page
// and in what ring order, where the ring and the page slide stand, which
// episode is selected, and the page memory. The map's layers, fonts and
// panels show this state; every rule lives here once.
#ifndef SCENE_RADAR_MAP_MODEL_H
#define SCENE_RADAR_MAP_MODEL_H

#include <cstdint>

#include "gamedata-wormhole.h"

// The ring cycle: divisible by every slot count from 1 to 10.
constexpr int32_t kRadarRingModulus = 2520;
enum { kRadarMaxPages = 10, kRadarMaxMarkers = 8, kRadarRingPanels = 6 };
// How far a page slides, in pixels.
constexpr int32_t kRadarPageWidth = 720;

// The shortest signed difference from `from` to `to` in the ring cycle.
float RingDelta(float from, float to);
// The ring value brought into 0..2520.
float RingWrap(float value);

// A record's tile texture; null stands for the empty entry.
const char *EpisodeTexture(const WormholeRecord *record);
// A record's marker movie by kind and neutralized state; null for kind 0.
const char *MarkerLayerName(const WormholeRecord *record);
// The page button's texture.
const char *PageButtonTexture(bool neutralized, bool current);
// Whether a first-time reveal still holds back the episode's marker.
bool IsRevealPending(int32_t id);

// The open episodes of one page in ring order: from the tail of the second
// links along the first links, at most eight.
class CRadarMapPageList {
 public:
  // False when page is already built; a negative page leaves it empty.
  bool Build(CWHoleDataMan *holes, int32_t page);
  void Clear();
  int32_t Page() const { return page_; }
  int32_t Count() const { return count_; }
  const WormholeRecord *Record(int32_t index) const;
  // -1 when absent.
  int32_t IndexOf(int32_t id) const;
  // The id `step` ring slots from id; kNoWormholeId for the empty slot.
  int32_t Neighbour(int32_t id, int32_t step) const;
  // The record of a ring value; null for the empty slot.
  const WormholeRecord *RingRecord(int32_t value) const;

 private:
  const WormholeRecord *records_[kRadarMaxMarkers] = {};
  int32_t count_ = 0;
  int32_t page_ = -1;
};

// One ring panel's look for this frame.
struct RadarRingLook {
  int32_t panel;  // 0..5
  int32_t value;  // the ring value it shows
  int32_t x, y;
  float alpha;
};

// The page slide, the ring and the selection of the map.
class CRadarMapNavigator {
 public:
  // Chooses the start episode and page from the current story and the page
  // memory, and builds the start page.
  void Setup(CWHoleDataMan *holes);
  // Moves the target page within 0..count-1 (nothing with one page).
  void TurnPage(int32_t delta);
  bool IsPageSettled() const { return position_ == (float)target_; }
  void AddSteps(int32_t steps) { pending_ += steps; }
  // One frame: the page slide, then the selection steps, then the ring;
  // true when the selection stepped or the page changed (the map sounds
  // the step and refreshes its information panel).
  bool Update();
  // The page of a scripted reveal: the record's page, or 0 outside the
  // pages; false when the record does not exist.
  bool MoveToPageOf(int32_t id);

  int32_t CurrentEpisode() const { return current_id_; }
  int32_t CurrentPage() const { return current_page_; }
  int32_t PageCount() const { return page_count_; }
  int32_t TargetPage() const { return target_; }
  float PagePosition() const { return position_; }
  int32_t PageState(int32_t page) const;
  int32_t RingIndex() const { return ring_index_; }
  float RingPosition() const { return ring_position_; }
  int32_t PendingSteps() const { return pending_; }
  const CRadarMapPageList &PageObject(int32_t page) const { return pages_[page & 1]; }
  const CRadarMapPageList &CurrentPageObject() const { return PageObject(current_page_); }
  // The selected record; null for the empty entry.
  const WormholeRecord *Selected() const;
  // The looks of the ring panels drawn this frame, in drawing order.
  int32_t RingLooks(RadarRingLook looks[kRadarRingPanels]) const;
  // The x offset of a page object in the slide.
  int32_t PageOffset(int32_t page) const { return offsets_[page & 1]; }

 private:
  bool RefreshPages();
  void Slide();
  bool Select(int32_t before);
  void MoveRing();
  void ResetRing();

  CWHoleDataMan *holes_ = nullptr;
  CRadarMapPageList pages_[2];
  int32_t offsets_[2] = {0, kRadarPageWidth};
  int32_t page_states_[kRadarMaxPages] = {};
  int32_t current_page_ = -1, page_count_ = 0, target_ = 0;
  float position_ = -1.0f, velocity_ = 0.0f;
  int32_t current_id_ = kNoWormholeId, pending_ = 0, ring_index_ = 0;
  float ring_position_ = 0.0f, ring_delta_ = 0.0f;
};

#endif
