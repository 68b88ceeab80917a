// Game data objects whose contents are only owned containers: event lists
// with inner lists. The music database, the appeal cards, the
// generated-music tracks and the sister-game links have headers of their
// own. Each object's destructor releases them; Reset empties them.
#ifndef GAMEDATA_LISTS_H
#define GAMEDATA_LISTS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata-base.h"
#include "gamedata-music-db.h"
#include "gamedata-policy-break.h"
#include "kzm-property.h"

// Implements the four operations of an object whose start state is empty
// containers: Reset (and Initialize, Finalize) calls Clear.
class CListGameData : public CBaseGameData {
 public:
  void Initialize() override { Clear(); }
  void Finalize() override { Clear(); }
  void Reset() override { Clear(); }
  bool IsValid() override { return true; }

 protected:
  virtual void Clear() = 0;
};

struct FloorInfectionMusic {
  int32_t no = 0;
  int32_t point = 0;
  int32_t music_id = 0;
};

// Dates in seconds; exp is the player's progress in the event.
struct FloorInfectionEvent {
  int32_t id = 0;
  int32_t target_id = 0;
  uint32_t start_date = 0;
  uint32_t end_date = 0;
  std::vector<FloorInfectionMusic> musics;
  int32_t exp = 0;
};

// The load answer's floor-infection events, in answer order.
class CFloorInfectionGameData : public CListGameData {
 public:
  std::vector<FloorInfectionEvent> events;

  // "floorinfection": one event per "info", its "music" children in order;
  // a missing value reads 0.
  void ReadFloorInfection(property_node answer);
  // Null outside the list.
  FloorInfectionEvent *GetFloorInfection(int32_t index);
  // The first event of that id, or null.
  FloorInfectionEvent *FindFloorInfection(int32_t id);

 protected:
  void Clear() override { events.clear(); }
};

#endif
