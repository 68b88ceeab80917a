// The wormhole records: built from definition lines ("id,next,group,kind,
// stage,x,y name[,icon]"), kept in insertion order, each marked with what
// the story progress knew of its story when the line was applied.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-wormhole.h"
#include "kzm-log.h"
#include "story/story-screens.h"

namespace {

// Turns text lines into wormhole records and answers lookups on them. Reset empties the list and
// feeds these lines to ApplyWormholeLine, which parses a line, asks the story data about that id,
// and adds, replaces or removes the record before Recount refreshes the totals. The story records
// must therefore be read before Reset, since a hole's open state does not follow later story
// changes until its line is applied again. The link queries follow the ids stored in the records.
const char *const kBuiltInWormholeLines[] = {
    "001,002,0,01,00,-140,-200 \x93\xac\x82\xa2\x82\xcc\x8b\xf3\x82\xd6\x81" "B",
    "002,003,0,01,01,-300,   0 \x91N\x97\xf3\x82\xc8\x8dg\x82\xf0\x81" "B",
    "003,004,0,01,02, -50, 160 \x8d\xac\x93\xd7\x82\xe6\x82\xe8\x8fo\x82\xc3\x82\xe9\x8e\xd2",
    "004,005,0,02,01, 250,  30 \x8f\x9f\x8e\xe8\x82\xc9!GW\x92" "e\x8a\xdb\x83" "c\x83" "A\x81[",
    "005,006,0,01,03,  40, -60 \x91o\x8eq\x90\xaf\x82\xc6\x82\xa2\x82\xc1\x82\xb5\x82\xe5\x81I",
    "006,000,0,03,01, 260, -60 \x82\xe6\x82\xa4\x82\xb1\x82\xbb\x83\x8d\x83\x93\x83\x8d\x83\x93\x82\xd6!",
    "007,008,1,M,04,-150,-220 \x91o\xe0\xf8\x82\xcc\x90\xbe\x82\xa2",
    "008,010,1,M,05,-220,-120 \x95\xf6\x97\x8e\x82\xcc\x8f\x98\x8b\xc8",
    "009,012,1,04,06, 190,   0 \x93\x8c\x82\xcc\x89" "B\x96\xa7,4boss_seiryu_i_eab",
    "010,011,1,04,06,-190,   0 \x90\xbc\x82\xcc\x90\xed\x89\xb3\x8f\x97,4boss_byakko_i_eab",
    "011,009,1,04,06,   0, 190 \x93\xec\x82\xcc\x94j\x89\xf3\x8e\xd2,4boss_suzaku_i_eab",
    "012,013,1,04,06,   0,-190 \x96k\x82\xcc\x8bH\x90l,4boss_genbu_i_eab",
    "013,000,1,04,06,   0,   0 \x8b\xbe\x8d\x87\x82\xed\x82\xb9\x82\xcc\x93\xf1\x90l,4boss_mirror_i_eab",
    "014,015,2,M,07,-200,-200 \x91N\x8c\x8c\x82\xcc\x91\xc2\x93V\x8eg",
    "015,016,2,M,08,-230, -10 \x8b\x8c\x8dZ\x8e\xc9\x82\xcc\x89\xf6\x92k",
    "016,017,2,M,09,-110, 150 \x8d\xac\x93\xd7\x82\xcc\x8a" "C\x82\xd6\x81" "B",
    "017,019,2,M,10,   0,   0 \x8cN\x82\xaa\x82\xa2\x82\xe9\x8f\xea\x8f\x8a\x82\xd6\x81" "B",
    "018,021,2,02,02, 260, -50 \x91O\x97\xaa\x81" "A\x90\xbc\x93\xfa\x95\xe9\x97\xa2\x82\xe6\x82\xe8\x81" "B",
    "019,020,2,06,01,  20, 200 V.R. ENEMY AI(\x8a\xfa\x8a\xd4\x8c\xc0\x92\xe8)",
    "020,018,2,05,01, 210, 100 \x96\xda\x8ew\x82\xb9\x81I\x8c\xc0\x8a" "E\x93\xcb\x94j\x83" "f\x83X\x81I",
    "021,000,2,M,11, 100,-150 \x8f\x9d\x82\xbe\x82\xe7\x82\xaf\x82\xcc\x8d\x95\x94L",
    "022,023,3,M,12,-200,-200 \x8b\xf0\x82\xa9\x82\xc8\x89p\x97Y",
    "023,000,3,M,13,-100,-100 \x90\xa2\x8a" "E\x82\xcc\x83\x8b\x81[\x83\x8b",
};

const char kNoWormholeName[] =
    "[c:f4f102]\x83\x8f\x81[\x83\x80\x83z\x81[\x83\x8b\x82\xf0\x91I\x91\xf0\x82\xb5\x82\xc8\x82\xa2";

// "M" gives 1, the same as "01". Text that is no number gives 0, which ApplyWormholeLine treats as
// a removal.
int32_t kind_of_token(const char *token) {
  if (std::strcmp(token, "M") == 0) return 1;
  if (std::strcmp(token, "S") == 0) return 2;
  return (int32_t)std::strtol(token, nullptr, 10);
}

// The story progress's view of the hole's story: whether it is open, and
// the state its condition gives.
void take_story_state(WormholeRecord *record) {
  CStoryGameData *story = GetStoryGameData();
  // Without story data the hole counts as closed.
  record->story_present = story && story->IsAvailable(record->id);
  if (!record->story_present) {
    record->state = WormholeState{};
    record->state.companion = -1;
    return;
  }
  int32_t value = story->GetLoadedClearCount(record->id);
  // A story with at least one clear passes 5 as the level, any other passes 0.
  ParseStoryCondition("", value > 0 ? 5 : 0, &record->state);
}

}  // namespace

// The order of the tests is a ranking, and the first that holds decides: with both value and level
// set the answer is 5, not 1.
int32_t GetHoleStateKind(const WormholeState &s) {
  if (s.count != 0) return 3;
  if (s.value != 0) return 5;
  if (s.level > 0) return 1;
  if (s.flags[1]) return 6;
  if (s.flags[2]) return 4;
  if (s.last != 0) return 8;
  if (s.flags[0]) return 7;
  return 0;
}

void CWHoleDataMan::Initialize() {
  records_.clear();
  // On the empty list this resets the totals to -1 and the highest open id to 0.
  Recount();
  noWormhole_ = WormholeRecord{};
  noWormhole_.id = kNoWormholeId;
  noWormhole_.group = 0;
  // The name has to fit the record's name array, as strcpy does not check.
  std::strcpy(noWormhole_.name, kNoWormholeName);
}

void CWHoleDataMan::Reset() {
  Initialize();
  for (const char *line : kBuiltInWormholeLines) ApplyWormholeLine(line);
}

// Answers false for a line that does not parse or has an id out of range, and leaves the list
// unchanged in that case.
bool CWHoleDataMan::ApplyWormholeLine(const char *line) {
  int32_t id = 0, next = 0, group = 0, stage = 0, x = 0, y = 0;
  char token[16] = "", name[kWormholeNameSize] = "", icon[kWormholeIconSize] = "";
  // The widths leave room for the terminator in each buffer. %d reads decimal, so "008" is 8
  // despite its leading zeros, and it skips blanks as in ", -50".
  int fields = std::sscanf(line, "%d,%d,%d,%15[^,],%d,%d,%d %255[^,],%63s", &id, &next, &group, token,
                           &stage, &x, &y, name, icon);
  // Eight fields make a line without an icon and nine one with it, so the icon may be missing but
  // the name may not.
  if (fields < 8) return false;
  if (id < 1 || id > kWormholeMaxId) return false;
  WormholeRecord record{};
  record.id = id;
  // A line carries a link for direction 0 only; the other entry stays 0.
  record.next_ids[0] = next;
  record.group = group;
  record.kind = kind_of_token(token);
  record.stage = stage;
  record.x = x;
  record.y = y;
  std::memcpy(record.name, name, sizeof name);
  std::memcpy(record.icon, icon, sizeof icon);
  take_story_state(&record);

  WormholeRecord *existing = FindWormhole(id);
  // Kind 0 deletes the record, and the pointer difference is its index in the vector. A
  // replacement keeps its place in the order. Kind 0 for an unknown id changes nothing and still
  // answers true.
  if (existing && record.kind == 0) records_.erase(records_.begin() + (existing - records_.data()));
  else if (existing) *existing = record;
  else if (record.kind != 0) records_.push_back(record);
  Recount();
  return true;
}

// Group counts are the highest group number plus one, so groups 0 to 3 give 4, gaps included; with
// no matching record they stay -1.
void CWHoleDataMan::Recount() {
  groupCount_ = openGroupCount_ = -1;
  highestOpenMain_ = 0;
  for (const WormholeRecord &r : records_) {
    if (r.group + 1 > groupCount_) groupCount_ = r.group + 1;
    if (!r.story_present) continue;
    if (r.group + 1 > openGroupCount_) openGroupCount_ = r.group + 1;
    if (r.kind == 1 && r.id > highestOpenMain_) highestOpenMain_ = r.id;
  }
}

// The pointer goes into the vector, so applying another line can invalidate it.
WormholeRecord *CWHoleDataMan::GetWormholeByIndex(int32_t index) {
  return index >= 0 && index < GetWormholeCount() ? &records_[(size_t)index] : nullptr;
}

// 0 is the "no link" value and never matches a record.
WormholeRecord *CWHoleDataMan::FindWormhole(int32_t id) {
  if (id == 0) return nullptr;
  for (WormholeRecord &r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

// A negative group matches any group; a hole found under a different group counts as closed.
bool CWHoleDataMan::IsWormholeOpen(int32_t id, int32_t group) {
  for (const WormholeRecord &r : records_)
    if (id != 0 && r.id == id && (group < 0 || r.group == group)) return r.story_present;
  return false;
}

int32_t CWHoleDataMan::FindLinkedWormhole(int32_t id, int32_t direction, bool open_only) {
  if (direction < 0 || direction > 1) return 0;
  const WormholeRecord *at = FindWormhole(id);
  // A chain that loops without coming back to id ends after every record.
  for (int32_t steps = 0; at && steps <= GetWormholeCount(); ++steps) {
    int32_t linked = at->next_ids[direction];
    if (linked == 0 || linked == id) return 0;
    at = FindWormhole(linked);
    if (at && (!open_only || at->story_present)) return linked;
  }
  // at is still set here only when the step limit ran out; a link to a missing record leaves it
  // null and ends quietly.
  if (at) log_warning("wormhole", "the links after episode %d loop among episodes passed over", (int)id);
  return 0;
}

// Steps back over open holes until none precedes. If the step limit is reached, the starting id is
// returned rather than wherever the walk stopped.
int32_t CWHoleDataMan::FindPathStart(int32_t id) {
  int32_t at = id;
  for (int32_t steps = 0; steps < kWormholeMaxSteps; ++steps) {
    int32_t previous = FindLinkedWormhole(at, 1, true);
    if (previous == 0) return at;
    at = previous;
  }
  return id;
}

// Closed holes do not count against the group, so a group without open holes answers true.
bool CWHoleDataMan::AreGroupHolesStarted(int32_t group) const {
  for (const WormholeRecord &r : records_)
    if (r.group == group && r.story_present && GetHoleStoryValue(&r) == 0) return false;
  return true;
}

const char *GetHoleStoryTitle(const WormholeRecord *record) {
  CStoryGameData *story = GetStoryGameData();
  if (!record || record->id == kNoWormholeId || !story) return "";
  return story->GetTitle(record->id);
}

// This is the loaded clear count, so "started" in AreGroupHolesStarted means cleared at least
// once.
int32_t GetHoleStoryValue(const WormholeRecord *record) {
  CStoryGameData *story = GetStoryGameData();
  if (!record || record->id == kNoWormholeId || !story) return 0;
  return story->GetLoadedClearCount(record->id);
}
