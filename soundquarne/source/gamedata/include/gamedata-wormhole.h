// The wormholes of the story map: numbered map points grouped into
// chapters and linked into paths, each tied to the story of the same id.
// The records come from 23 built-in definition lines applied at each
// reset; a line may also add, replace or remove a hole later.
#ifndef GAMEDATA_WORMHOLE_H
#define GAMEDATA_WORMHOLE_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"

constexpr int32_t kNoWormholeId = 0x7FFFFFF;
enum { kWormholeMaxId = 33, kWormholeNameSize = 256, kWormholeIconSize = 64, kWormholeMaxSteps = 1000 };

// The state of a hole as its story's condition gives it.
struct WormholeState {
  int32_t count, companion;  // a count and its companion value
  int32_t level;             // -1: none
  int32_t value;
  uint8_t flags[3];
  int32_t last;
};

struct WormholeRecord {
  int32_t id;
  int32_t kind;   // 1 main, 2 side, or the number written
  int32_t stage;
  int32_t group;  // chapter 0..3
  int32_t x, y;
  int32_t next_ids[2];  // [0] leads on to, [1] comes from (0 none)
  char name[kWormholeNameSize];
  bool story_present;
  WormholeState state;
  char icon[kWormholeIconSize];
};

// 3, 5, 1, 6, 4, 8, 7 or 0 by the first part of the state that is set.
int32_t GetHoleStateKind(const WormholeState &state);

class CWHoleDataMan : public CBaseGameData {
 public:
  CWHoleDataMan() { Initialize(); }
  void Initialize() override;
  void Finalize() override { Initialize(); }
  // Empties the records, then applies the built-in lines in order.
  void Reset() override;
  bool IsValid() override { return !records_.empty(); }

  // False when the line does not parse or names an id above 33.
  bool ApplyWormholeLine(const char *line);
  int32_t GetWormholeCount() const { return (int32_t)records_.size(); }
  WormholeRecord *GetWormholeByIndex(int32_t index);
  WormholeRecord *FindWormhole(int32_t id);
  bool IsWormholeOpen(int32_t id, int32_t group);
  int32_t FindLinkedWormhole(int32_t id, int32_t direction, bool open_only);
  int32_t FindPathStart(int32_t id);
  bool AreGroupHolesStarted(int32_t group) const;
  int32_t GetGroupCount() const { return groupCount_; }
  int32_t GetOpenGroupCount() const { return openGroupCount_; }
  int32_t GetHighestOpenMainHole() const { return highestOpenMain_; }
  const WormholeRecord *GetNoWormholeEntry() const { return &noWormhole_; }

 private:
  void Recount();
  std::vector<WormholeRecord> records_;
  int32_t groupCount_ = -1;
  int32_t openGroupCount_ = -1;
  int32_t highestOpenMain_ = 0;
  WormholeRecord noWormhole_{};
};

// The story of a hole: its title, its value (the loaded clear count) and
// whether it is open; for the no-wormhole entry "", 0 and false.
const char *GetHoleStoryTitle(const WormholeRecord *record);
int32_t GetHoleStoryValue(const WormholeRecord *record);

#endif
