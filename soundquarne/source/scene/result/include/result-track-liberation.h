// The track liberation of the total result: while the service runs such
// an event (extend entries of type 11: number 0 the daily limit, text 1
// the filter, texts 2 and 3 the message), each play may open one more
// catalog track at random, up to the day's limit. The choice is made when
// the scene loads; the window later shows the row of today's tracks with
// the new one arriving, then a pop-up with its jacket, title, artist and
// opened difficulties. Today's tracks live in the player's parameter list
// (4, 1), values 0..4, -1 when empty, and travel with the saved data.
//
// Filter text: blank-separated tokens, a key and comma-separated values,
// a value a number or an inclusive range "a-b": "M:" music ids, "E:"
// difficulties, "L:" levels as shown (1..20), "V:" editions (0-based),
// "D:" the latest distribution date (YYYYMMDD). An empty list passes all.
#ifndef RESULT_TRACK_LIBERATION_H
#define RESULT_TRACK_LIBERATION_H

#include <cstdint>
#include <vector>

#include "app-2d-component.h"
#include "gamehelper-jacket.h"

struct MusicInfoData;

enum {
  kLiberationExtendType = 11,
  kLiberationTodayMax = 5,
  kLiberationCandidatesMax = 1536,
  kLiberationMusicFilterMax = 1536,
  kLiberationDifficultyFilterMax = 5,
  kLiberationLevelFilterMax = 20,
  kLiberationVersionFilterMax = 5,
  kLiberationShownMax = 4,
};

// One list of filter values with its room.
template <int32_t Room>
struct LiberationFilterList {
  int32_t values[Room] = {};
  int32_t count = 0;
  void Add(int32_t v) {
    if (count < Room) values[count++] = v;
  }
  bool IsFull() const { return count >= Room; }
  bool Passes(int32_t v) const {
    if (count == 0) return true;
    for (int32_t i = 0; i < count; ++i)
      if (values[i] == v) return true;
    return false;
  }
};

struct LiberationFilter {
  LiberationFilterList<kLiberationMusicFilterMax> musicIds;
  LiberationFilterList<kLiberationDifficultyFilterMax> difficulties;
  LiberationFilterList<kLiberationLevelFilterMax> levels;  // 0-based
  LiberationFilterList<kLiberationVersionFilterMax> versions;
  int32_t date = 0;  // 0: unset
  // The music ids in order, for the look-ups of a long list.
  std::vector<int32_t> sortedMusicIds;

  // After reading: the sorted ids made.
  void Index();
  bool Passes(const MusicInfoData &music, int32_t difficulty) const;
};

struct LiberationCandidate {
  int32_t musicId;
  int32_t difficulties;  // bits 0..4
};

namespace TrackLiberationComponent {

class CTrackLiberationComponent : public C2DComponent {
 public:
  CTrackLiberationComponent() = default;
  ~CTrackLiberationComponent() override;

  // Today's choice; once, when the scene loads, after Reset.
  void Prepare();
  // One step of the window per call.
  void Setup() override;

  // Always false; a null text does nothing, any other clears the choice,
  // the candidates and the filter before reading.
  bool ParseFilter(const char *text);
  // The catalog's offered entries without a condition, filtered. True.
  bool CollectCandidates();
  // One candidate at random, opened; false without a candidate.
  bool PickTrack();

  int32_t GetPickedMusicId() const { return pickedMusicId_; }
  int32_t GetPickedDifficulties() const { return pickedDifficulties_; }
  // Whether the scene's step runs the window.
  bool HasChoice() const { return pickedMusicId_ != -1 && pickedDifficulties_ != 0; }
  int32_t GetDailyLimit() const { return dailyLimit_; }
  int32_t GetTodayCount() const { return todayCount_; }
  int32_t GetTodayMusicId(int32_t i) const { return i >= 0 && i < kLiberationTodayMax ? todayMusicIds_[i] : -1; }
  const std::vector<LiberationCandidate> &GetCandidates() const { return candidates_; }
  const LiberationFilter &GetFilter() const { return filter_; }
  const char *GetEventText() const { return eventText_; }
  // 3 slots and "every_input" up to a limit of 3, else 5 and "every_input_5".
  int32_t GetSlotCount() const { return dailyLimit_ <= 3 ? 3 : 5; }
  const char *GetBaseMovie() const { return dailyLimit_ <= 3 ? "every_input" : "every_input_5"; }
  // The opened difficulties that are playable, in order, four at most.
  std::vector<int32_t> GetShownDifficulties() const;

 private:
  void ClearChoice();
  void ApplyFilterValue(const char *key, int32_t first, int32_t last);
  void AddCandidate(int32_t musicId, int32_t bits);
  void RefreshCatalogForMusic(int32_t musicId);
  void ShowBase();
  void ShowEarlierTracks();
  void ShowNewJacket();
  void StampNewSlot();
  void OpenPopup();
  void FillPopup(int32_t shownDifficulty, const std::vector<int32_t> &shown);
  void LoopFilledSlots();
  void SetSlotJacket(int32_t slot, int32_t musicId, int32_t difficulty);

  const char *eventText_ = nullptr;
  int32_t dailyLimit_ = 0;
  int32_t todayCount_ = 0;
  int32_t pickedMusicId_ = -1;
  int32_t pickedDifficulties_ = 0;
  int32_t todayMusicIds_[kLiberationTodayMax] = {};
  std::vector<LiberationCandidate> candidates_;
  LiberationFilter filter_;
  std::vector<JacketHandle> jackets_;
};

}  // namespace TrackLiberationComponent

#endif
