// What the story, wormhole and menu screens ask of the story records and
// the node graph. Every walk through the graph is bounded by the node
// count, so a table whose branches loop ends the walk instead of hanging.
#include "gamedata-story.h"

namespace {

// Answers questions about the fixed node graph in the tables and the player's place in it, held in
// the records; nothing here changes either. Node 0 and story 0 stand for "none", and ids outside
// the tables lead to an empty node, a clamped record, 0 or null instead of a bad index. Forward
// walks take the first branch, and backward walks use the links derived when the database was
// read. The percentages and reward lookups are built from those walks together with the route
// bits.
const StoryNode kEmptyNode{};

// The result can always index the records: -5 becomes 0, and anything too large becomes the last
// story.
int32_t clamp_story(int32_t id) { return id < 0 ? 0 : id >= kStoryCount ? kStoryCount - 1 : id; }

bool node_in_table(int32_t node) { return node >= 1 && node < kStoryNodeCount; }

// Kinds up to 4, which include the drama kinds 3 and 4, do not count as missions.
bool is_mission_node(const StoryNode &node) { return node.kind > 4; }

int32_t clamp_story_int(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

const StoryRecord &CStoryGameData::GetRecord(int32_t story_id) const {
  return records_[clamp_story(story_id)];
}

// Reads the snapshot taken at the end of ReadStory, where GetRecord shows the records as they
// stand now.
const StoryRecord &CStoryGameData::GetLoadedRecord(int32_t story_id) const {
  return loaded_[clamp_story(story_id)];
}

int32_t CStoryGameData::GetCurrentNodeId() const {
  return current_ ? records_[current_].progress_id : 0;
}

const StoryNode &CStoryGameData::GetNode(int32_t node) const {
  return node_in_table(node) ? tables_->nodes[node] : kEmptyNode;
}

// Returns the lowest-numbered node of the story, or 0 if it owns none. The route bits are counted
// from this node.
int32_t CStoryGameData::GetFirstNode(int32_t story_id) const {
  if (story_id < 1 || story_id >= kStoryCount) return 0;
  for (int32_t n = 1; n < kStoryNodeCount; ++n)
    if (tables_->nodes[n].story == story_id) return n;
  return 0;
}

int32_t CStoryGameData::GetLastNode(int32_t story_id) const {
  if (story_id < 1 || story_id >= kStoryCount) return 0;
  for (int32_t n = kStoryNodeCount - 1; n >= 1; --n)
    if (tables_->nodes[n].story == story_id) return n;
  return 0;
}

// The bit is the node's distance from its story's first node: with first node 12, node 15 gives
// shift 3 and the value 8. A story has 32 such bits; nodes further on give 0, because a larger
// shift is undefined.
uint32_t CStoryGameData::GetRouteBit(int32_t node) const {
  int32_t first = GetFirstNode(GetNode(node).story);
  if (!node_in_table(node) || first == 0) return 0;
  int32_t shift = node - first;
  return shift >= 0 && shift < 32 ? 1u << shift : 0;
}

int32_t CStoryGameData::GetPreviousNode(int32_t node) const {
  return node_in_table(node) ? tables_->previous[node] : 0;
}

// Both ends of a chapter's range belong to it, and a first node of 0 marks an unused row. The
// answer 0 can mean chapter row 0 or no match.
int32_t CStoryGameData::GetChapterOf(int32_t node) const {
  for (int32_t c = 0; c < kStoryChapterCount; ++c) {
    const StoryChapter &chapter = tables_->chapters[c];
    if (chapter.first_node != 0 && node >= chapter.first_node && node <= chapter.last_node) return c;
  }
  return 0;
}

// Share of the story's mission nodes whose route bit is set, rounded down: 3 of 7 gives 42.
int32_t CStoryGameData::GetMissionPercent(int32_t story_id) const {
  story_id = clamp_story(story_id);
  int32_t missions = 0, passed = 0;
  for (int32_t n = 1; n < kStoryNodeCount; ++n) {
    const StoryNode &node = tables_->nodes[n];
    if (story_id == 0 || node.story != story_id || !is_mission_node(node)) continue;
    ++missions;
    if (records_[story_id].route_flg & GetRouteBit(n)) ++passed;
  }
  // The lower limit keeps a story without missions from dividing by zero; the upper one equals the
  // number of route bits.
  return passed * 100 / clamp_story_int(missions, 1, 32);
}

// Adds the missions passed to the progress within the present one. With 2 missions before, 3 from
// here on and a count of 50 towards a target of 100, that is 40 + 10 = 50 percent.
int32_t CStoryGameData::GetOverallPercent(int32_t story_id) const {
  story_id = clamp_story(story_id);
  if (story_id == 0) return 0;
  const StoryRecord &r = records_[story_id];
  int32_t n = r.progress_id;
  // A story without a position, or at its end, is measured from its first node.
  if (n == 0 || n == kStoryEndNode) n = GetFirstNode(story_id);
  int32_t before = 0;
  int32_t node = GetPreviousNode(n);
  for (int32_t steps = 0; node_in_table(node) && steps < kStoryNodeCount; ++steps) {
    before += is_mission_node(tables_->nodes[node]);
    node = GetPreviousNode(node);
  }
  int32_t after = 0;
  // Starts at the position itself, which the backward walk left out, so no node on a straight path
  // is counted twice.
  node = n;
  for (int32_t steps = 0; node_in_table(node) && steps < kStoryNodeCount; ++steps) {
    after += is_mission_node(tables_->nodes[node]);
    node = tables_->nodes[node].next[0];
  }
  int32_t m = clamp_story_int(before + after, 1, 32);
  // A target of at least 1 keeps the division below valid.
  int32_t target = GetNode(n).param3 < 2 ? 1 : GetNode(n).param3;
  // The count is widened to 64 bits before it is multiplied by 100, so a large count cannot
  // overflow.
  int64_t total = clamp_story_int(before * 100 / m, 0, 100) + (int64_t)r.progress_param * 100 / m / target;
  return total < 0 ? 0 : total > 100 ? 100 : (int32_t)total;
}

// Looks for the first mission node at or after the position, passing over dramas, and tells
// whether it is a battle. A position outside the table starts the search at the story's first
// node.
bool CStoryGameData::IsNextStepBattle(int32_t story_id) const {
  story_id = clamp_story(story_id);
  int32_t node = records_[story_id].progress_id;
  if (!node_in_table(node)) node = GetFirstNode(story_id);
  for (int32_t steps = 0; node_in_table(node) && steps < kStoryNodeCount; ++steps) {
    if (tables_->nodes[node].kind > 4) return tables_->nodes[node].kind == kStoryBattleKind;
    node = tables_->nodes[node].next[0];
  }
  return false;
}

// The end marker counts as a branch; unused entries do not.
int32_t CStoryGameData::CountBranches(int32_t node) const {
  int32_t n = 0;
  for (int32_t next : GetNode(node).next) n += next == kStoryEndNode || node_in_table(next);
  return n;
}

bool CStoryGameData::IsBranchTaken(int32_t k) const {
  if (current_ == 0) return false;
  int32_t node = records_[current_].progress_id;
  int32_t branches = CountBranches(node);
  if (branches == 0) return false;
  // With 2 branches, k = 5 becomes 1. k then indexes next directly, so valid branches have to
  // stand at the front of that list.
  k = clamp_story_int(k, 0, branches - 1);
  return (records_[current_].route_flg & GetRouteBit(GetNode(node).next[k])) != 0;
}

// Counts back only to the border of the node's own chapter, so the count starts again at 0 in each
// chapter.
int32_t CStoryGameData::MissionsBefore(int32_t node) const {
  int32_t chapter = GetChapterOf(node), n = 0;
  int32_t prev = GetPreviousNode(node);
  for (int32_t steps = 0; node_in_table(prev) && GetChapterOf(prev) == chapter && steps < kStoryNodeCount; ++steps) {
    n += is_mission_node(tables_->nodes[prev]);
    prev = GetPreviousNode(prev);
  }
  return n;
}

// Walks from the node until the chapter or the mission count changes, then looks up the reward
// text for the mission reached. *number receives its zero-based number and is set only on success.
// The result is the whole text, not the part at the token, and points into the tables.
const char *CStoryGameData::FindReward(int32_t node, int32_t *number, bool backwards) const {
  int32_t chapter = GetChapterOf(node), before = MissionsBefore(node);
  int32_t at = node;
  for (int32_t steps = 0; steps < kStoryNodeCount; ++steps) {
    at = backwards ? GetPreviousNode(at) : GetNode(at).next[0];
    // Running off the graph before reaching another mission means there is no reward in that
    // direction.
    if (at == 0 || at == kStoryEndNode || !node_in_table(at)) return nullptr;
    if (GetChapterOf(at) != chapter || MissionsBefore(at) != before) break;
  }
  int32_t part = MissionsBefore(at);
  if (part + 1 > 9) return nullptr;  // a token's mission number is one digit
  char wanted = (char)('0' + part + 1);
  const StoryReward *reward = FindRewardRow(GetChapterOf(at));
  if (reward == nullptr) return nullptr;
  for (const std::string &text : reward->texts) {
    for (size_t i = 0; i < text.size(); ++i) {
      // A token has to begin the text or follow a space, so a search for "3:" does not match
      // inside "13:".
      bool token_start = i == 0 || text[i - 1] == ' ';
      if (token_start && text[i] == wanted && i + 1 < text.size() && text[i + 1] == ':') {
        if (number) *number = part;
        return text.c_str();
      }
    }
  }
  return nullptr;
}

// The first reward row of the chapter.
const StoryReward *CStoryGameData::FindRewardRow(int32_t chapter) const {
  for (const StoryReward &reward : tables_->rewards)
    if (reward.chapter == chapter) return &reward;
  return nullptr;
}

const char *CStoryGameData::GetPlace(int32_t story_id) const {
  return story_id >= 0 && story_id < kStoryCount ? tables_->stories[story_id].place.c_str() : "";
}

// Null covers an unknown chapter, an index out of range and an empty text alike.
const char *CStoryGameData::GetMissionDefinition(int32_t chapter, int32_t index) const {
  const StoryReward *reward = FindRewardRow(chapter);
  if (reward == nullptr || index < 0 || index >= kStoryRewardTexts || reward->texts[index].empty()) return nullptr;
  return reward->texts[index].c_str();
}

const char *CStoryGameData::GetChapterReward(int32_t node, int32_t *number) const {
  return FindReward(node, number, false);
}

const char *CStoryGameData::GetChapterRewardBefore(int32_t node, int32_t *number) const {
  return FindReward(node, number, true);
}
