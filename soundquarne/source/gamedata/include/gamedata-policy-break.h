// The policy-break events of the player-load answer (per event a target, a
// period, an experience value and its musics; per target the player's
// energy), the shop-wide present list read once at start, and the walk to
// a story's last row.
#ifndef GAMEDATA_POLICY_BREAK_H
#define GAMEDATA_POLICY_BREAK_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

struct PolicyBreakMusic {
  int32_t no = -1;
  int32_t point = 0;
  int32_t music_id = -1;
};

struct PolicyBreakEvent {
  int32_t id = -1;
  int32_t target_id = -1;
  uint32_t start_time = 0;  // seconds
  uint32_t end_time = 0;
  std::vector<PolicyBreakMusic> musics;
  int32_t exp = 0;

  // The highest point among the musics, 0 when none is above 0.
  int32_t GetMaxPoint() const;
};

struct PolicyBreakEnergy {
  int32_t target_id = -1;
  int32_t energy = 0;
};

class CPolicyBreakGameData : public CBaseGameData {
 public:
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The answer's "pb" group: every "info" and every "energy", in answer
  // order, appended. Nothing without "pb".
  void *ReadResponse(property_node answer);

  int32_t GetEventCount() const { return (int32_t)events_.size(); }
  // Null outside the list.
  PolicyBreakEvent *GetEvent(int32_t index);
  // The first event of that id, or null.
  PolicyBreakEvent *FindEvent(int32_t id);
  const PolicyBreakEnergy *GetEnergy(int32_t index) const;
  const PolicyBreakEnergy *FindEnergy(int32_t target_id) const;
  PolicyBreakEnergy *FindEnergy(int32_t target_id);

 private:
  std::vector<PolicyBreakEvent> events_;
  std::vector<PolicyBreakEnergy> energies_;
};

extern const char kPresentDbPath[];
enum { kPresentDbEntries = 512 };

// Reads the present list from kPresentDbPath, at most its first 512 works;
// a missing file leaves it empty.
void LoadPresentDb();
int32_t GetPresentDbCount();
// For every work of that creator: the flag at the work id becomes 1 in
// first_flags for type 2, in second_flags for type 3. A work id at or past
// its array's length is skipped (logged once per load).
void MarkPresentWorks(uint32_t creator_id, uint8_t *first_flags, size_t first_count,
                      uint8_t *second_flags, size_t second_count);

// The last row reached from the story's first row by following each row's
// first link while it stays in the story; 0 for an unknown story, the first
// row when the walk does not leave the story within 10000 steps.
int32_t GetLastStoryRow(int32_t story_id);

#endif
