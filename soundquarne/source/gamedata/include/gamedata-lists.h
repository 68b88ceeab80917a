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

struct InfectionEvent {
  int32_t event_id = 0;
  int32_t kind = 0;
  std::vector<int32_t> values;
};

class CFloorInfectionGameData : public CListGameData {
 public:
  std::vector<InfectionEvent> events;

 protected:
  void Clear() override { events.clear(); }
};

#endif
