// The player's story records from the load answer: the saved positions,
// the carry-over of an older profile's position, which stories are open,
// their titles and the story the menu starts on.
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "gamedata-story-rules.h"
#include "gamedata-story.h"
#include "story/story-screens.h"

namespace {

// "？？？" in Shift-JIS.
const char kUnknownTitle[] = "\x81\x48\x81\x48\x81\x48";
// Once this story has a clear in the answer, the older profile's position is no longer carried
// over.
constexpr int32_t kCarryOverStory = 2;
constexpr int32_t kStartStory = 24, kStartNode = 248, kStartCount = 18270;
// The one story whose own clear count is passed on when its opponents' hit points are computed.
constexpr int32_t kBattleBonusStory = 19;
constexpr int32_t kItemKindCrewExperience = 8;
// Compared with a strict greater-than, so level 10 is the first that opens the story.
constexpr int32_t kMemberLevelNeeded = 9;

bool is_drama_node(const StoryNode &node) { return node.kind == 3 || node.kind == 4; }

bool in_node_table(int32_t node) { return node >= 1 && node < kStoryNodeCount; }

// Answers 0 for a missing child, because the read result is ignored and the value starts at 0.
int32_t story_of_answer(property_node info, const char *name) {
  int32_t value = 0;
  ReadPropertyS32(nullptr, info, name, &value);
  return value;
}

const PlayerItemData *find_story_item(int32_t kind, int32_t id) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  return items ? items->FindItem(kind, id) : nullptr;
}

}  // namespace

// The tables are read at Initialize, once the file system is up.
CStoryGameData::CStoryGameData() : tables_(std::make_unique<StoryTables>()) {}

void CStoryGameData::ClearRecords() {
  current_ = 0;
  std::memset(records_, 0, sizeof records_);
  std::memset(loaded_, 0, sizeof loaded_);
}

// The tables are kept once loaded, while the records are cleared on each call. After a failed load
// the next call tries the file again.
void CStoryGameData::Initialize() {
  if (!tables_->loaded) LoadDatabase();
  ClearRecords();
}

// Copies the saved stories into records_. The tables must be loaded first, since each saved
// position is checked against the node graph.
void CStoryGameData::ReadInfos(property_node story) {
  int32_t taken = 0;
  for (property_node info = FindPropertyNode(story, "info"); info && taken < kStoryAnswerInfos;
       info = NextSameNameNode(info), ++taken) {
    int32_t id = story_of_answer(info, "story_id");
    int32_t progress = story_of_answer(info, "progress_id");
    int32_t param = story_of_answer(info, "progress_param");
    int32_t clears = story_of_answer(info, "clear_cnt");
    uint32_t route = 0;
    ReadPropertyU32(nullptr, info, "route_flg", &route);
    // Story 0 means "none" and is not accepted from the answer. A skipped entry still counts
    // towards the limit of entries read.
    if (id < 1 || id >= kStoryCount) continue;
    StoryRecord &r = records_[id];
    // A saved position holds only if its node belongs to the same story. If story 3 comes with a
    // node of story 5, it restarts at its own first node with a count of 0 and is marked dirty;
    // clears and route are kept either way.
    if (in_node_table(progress) && GetNode(progress).story == id) {
      r.dirty = 0;
    } else {
      progress = GetFirstNode(id);
      param = 0;
      r.dirty = 1;
    }
    r.clear_cnt = r.loaded_clear_cnt = clears;
    r.route_flg = route;
    r.progress_id = progress;
    r.progress_param = param;
  }
}

// Used when the answer has no story node at all. Clear counts and routes stay 0 from ClearRecords.
void CStoryGameData::StartEveryStory() {
  for (int32_t id = 1; id < kStoryCount; ++id) {
    records_[id].progress_id = GetFirstNode(id);
    records_[id].progress_param = 0;
  }
  // Has to follow the loop, which would otherwise put this story back on its first node.
  records_[kStartStory].progress_id = kStartNode;
  records_[kStartStory].progress_param = kStartCount;
}

// Overwrites param3 of the battle nodes in the shared tables with the opponent's hit points. The
// value is worked out afresh from param2, so repeated calls do not add up. It needs the clear
// counts from ReadInfos, and without battle data the target is 1.
void CStoryGameData::ComputeBattleTargets() {
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  for (StoryNode &node : tables_->nodes) {
    if (node.kind != kStoryBattleKind) continue;
    int32_t bonus = node.story == kBattleBonusStory ? records_[kBattleBonusStory].loaded_clear_cnt : 0;
    node.param3 = battle ? battle->GetOpponentHp(node.param2, bonus) : 1;
  }
}

// Replays an older profile's single position through the node table. With n = 5, nodes 1 to 4 get
// their route bits in whichever story owns them, and node 5 becomes the position of its story with
// the saved count. With n = 0 the loop does not run.
void CStoryGameData::CarryOverFromProfile() {
  int32_t n = StoryRules()->item_type5_value(0);
  int32_t count = StoryRules()->item_type5_value(1);
  if (records_[kCarryOverStory].loaded_clear_cnt != 0) return;
  int32_t last_of_first = GetLastNode(1), last_of_second = GetLastNode(2);
  for (int32_t j = 1; j < kStoryNodeCount && j <= n; ++j) {
    int32_t story = GetNode(j).story;
    if (story < 1 || story >= kStoryCount) continue;
    StoryRecord &r = records_[story];
    if (j == n) {
      r.progress_id = n;
      r.progress_param = count;
    } else {
      r.route_flg |= GetRouteBit(j);
      // Passing the last node of story 1 or 2 counts as having cleared that story once.
      if (j == last_of_first || j == last_of_second) r.clear_cnt = r.loaded_clear_cnt = 1;
    }
    r.dirty = 1;
  }
}

// A story opens only if its prerequisites, item and member conditions all hold; the first that
// fails skips the rest. Item data must already be in place, because a missing item closes the
// story.
void CStoryGameData::ComputeStoryAvailability() {
  for (int32_t id = 1; id < kStoryCount; ++id) {
    const StoryDefinition &s = tables_->stories[id];
    bool open = s.prerequisite == 0 || GetLoadedClearCount(s.prerequisite) > 0;
    // The list ends at its first 0, so entries after a gap are not looked at.
    for (int32_t k = 0; open && k < 8 && s.prerequisites[k] != 0; ++k)
      open = GetLoadedClearCount(s.prerequisites[k]) > 0;
    if (open && s.item_kind >= 0) {
      const PlayerItemData *item = find_story_item(s.item_kind, s.item_id);
      open = item && item->GetParam(false) >= s.item_count;
    }
    if (open && s.member != 0) {
      const PlayerItemData *item = find_story_item(kItemKindCrewExperience, s.member);
      open = item && item->state != kItemStateNone &&
             GetLevelForExperience(item->GetParam(false)) > kMemberLevelNeeded;
    }
    records_[id].available = open;
  }
}

// Takes the title from the nearest drama node, searching backwards from the position first, the
// position itself included, and then forwards along the first branch. The step limit ends the walk
// on looping links.
void CStoryGameData::ComputeTitles() {
  for (int32_t id = 1; id < kStoryCount; ++id) {
    int32_t drama = 0;
    int32_t node = records_[id].progress_id;
    for (int32_t steps = 0; in_node_table(node) && steps < kStoryNodeCount && !drama; ++steps) {
      if (is_drama_node(GetNode(node))) drama = node;
      node = GetPreviousNode(node);
    }
    node = records_[id].progress_id;
    for (int32_t steps = 0; in_node_table(node) && steps < kStoryNodeCount && !drama; ++steps) {
      if (is_drama_node(GetNode(node))) drama = node;
      node = GetNode(node).next[0];
    }
    const char *title = drama ? GetDramaScriptTitle(GetNode(drama).param2) : nullptr;
    // Also covers a drama script whose title is null or empty.
    if (!title || !*title) title = kUnknownTitle;
    std::strncpy(records_[id].title, title, kStoryTitleSize - 1);
    // strncpy leaves no terminator when the title fills the buffer, so it is written here.
    records_[id].title[kStoryTitleSize - 1] = '\0';
  }
}

// Prefers the story that owns the profile's node if it is open, even when already cleared.
// Otherwise it follows next_story from story 1 to the first open story without a clear. If none is
// found, current_ stays 0.
void CStoryGameData::ChooseCurrentStory() {
  current_ = 0;
  int32_t n = StoryRules()->item_type5_value(0);
  if (in_node_table(n)) {
    int32_t story = GetNode(n).story;
    if (story >= 1 && story < kStoryCount && records_[story].available) {
      current_ = story;
      return;
    }
  }
  int32_t story = 1;
  for (int32_t steps = 0; story >= 1 && story < kStoryCount && steps < kStoryCount; ++steps) {
    if (records_[story].available && records_[story].loaded_clear_cnt < 1) {
      current_ = story;
      return;
    }
    story = tables_->stories[story].next_story;
  }
}

// The order matters. Positions and clears come first, the carry-over may add to them, availability
// is judged on the result, and the choice of the current story reads that availability.
bool CStoryGameData::ReadStory(property_node answer) {
  Initialize();
  // Set after Initialize, which zeroes the records and would wipe the ids.
  for (int32_t k = 0; k < kStoryCount; ++k) records_[k].story_id = k;
  property_node story = FindPropertyNode(answer, "story");
  if (story) ReadInfos(story);
  else StartEveryStory();
  ComputeBattleTargets();
  CarryOverFromProfile();
  ComputeStoryAvailability();
  ComputeTitles();
  // The snapshot is taken once positions, availability and titles are complete, so records_ and
  // loaded_ start out equal.
  std::memcpy(loaded_, records_, sizeof loaded_);
  ChooseCurrentStory();
  return true;
}

void CStoryGameData::UpdateAfterStage(int32_t /*flag*/) {
  if (current_ != 0) records_[current_].dirty = 1;
}

// Drops the current story whatever id is passed.
void CStoryGameData::SelectStory(int32_t /*story_id*/) { current_ = 0; }
