// Game data objects whose contents are only owned containers: event lists
// with inner lists, link pairs, maps of play and track records. The music
// database has a header of its own. Each object's
// destructor releases them; Reset empties them.
#ifndef GAMEDATA_LISTS_H
#define GAMEDATA_LISTS_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata-base.h"
#include "gamedata-music-db.h"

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

struct PolicyBreakEvent {
  int32_t event_id = 0;
  int32_t state = 0;
  std::vector<int32_t> items;
};

class CPolicyBreakGameData : public CListGameData {
 public:
  std::vector<PolicyBreakEvent> events;
  std::vector<int32_t> presents;

 protected:
  void Clear() override {
    events.clear();
    presents.clear();
  }
};

struct LirvenLinkPair {
  int32_t music_id;
  int32_t linked_id;
};

class CLirvenLinkGameData : public CListGameData {
 public:
  std::vector<LirvenLinkPair> links;

 protected:
  void Clear() override { links.clear(); }
};

struct AutomationPlayRecord {
  int32_t track_id = 0;
  uint32_t score = 0;
  int32_t clear_mark = 0;
  int32_t play_count = 0;
};

class CAutomationRecordGameData : public CListGameData {
 public:
  std::map<int32_t, AutomationPlayRecord> records;

 protected:
  void Clear() override { records.clear(); }
};

// A generated track, copied as a whole value (its parts list duplicated).
struct AutomationTrackRecord {
  int32_t track_id = 0;
  int32_t bpm = 0;
  int32_t seed = 0;
  char title[256] = {};
  std::vector<int32_t> parts;
};

class CAutomationTrackGameData : public CListGameData {
 public:
  std::map<int32_t, std::shared_ptr<AutomationTrackRecord>> tracks;

 protected:
  void Clear() override { tracks.clear(); }
};

#endif
