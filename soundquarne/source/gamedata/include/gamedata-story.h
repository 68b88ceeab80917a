// Story progress: the fixed graph of progress nodes that every story walks
// (read once from "/data/others/story_db.xml"), and the player's position
// and counters in each of the 33 stories as the load answer sends them.
//
// No story is ever started from the game: the records change only by
// loading, and afterwards the current story's record is only marked as
// changed. Node ids and story ids are indexes of their tables; anything
// outside them reads as the empty row 0.
#ifndef GAMEDATA_STORY_H
#define GAMEDATA_STORY_H

#include <cstdint>
#include <memory>
#include <string>

#include "gamedata-base.h"
#include "kzm-property.h"

enum {
  kStoryNodeCount = 293,
  kStoryCount = 34,
  kStoryChapterCount = 80,
  kStoryRewardCount = 79,
  kStoryNodeBranches = 3,
  kStoryTitleSize = 128,
  kStoryAnswerInfos = 33,
  kStoryRewardTexts = 4,
};
constexpr int32_t kStoryEndNode = 2147483647;
constexpr int32_t kStoryBattleKind = 18;

extern const char kStoryDatabasePath[];

struct StoryNode {
  int32_t story;
  int32_t next[kStoryNodeBranches];  // 0: no branch; kStoryEndNode: the story ends
  int32_t kind;  // 3, 4 drama (param2 the script); 5..22 missions; 18 battle
  int32_t param1, param2, param3;  // param3: a mission's target
  std::string mission;
};

struct StoryDefinition {
  int32_t next_story;        // 0: none
  int32_t prerequisite;      // 0: none
  int32_t prerequisites[8];  // ends with 0
  int32_t type;              // 1 or 2
  std::string event;
  int32_t member;            // 0: none
  int32_t item_kind;         // -1: none
  int32_t item_id, item_count;
  std::string place;         // where the story plays, "" for none
};

struct StoryChapter {
  int32_t first_node, last_node;
  std::string name;
};

struct StoryReward {
  int32_t chapter;
  std::string texts[kStoryRewardTexts];  // mission reward definitions, "" for none
};

struct StoryTables {
  bool loaded;
  StoryNode nodes[kStoryNodeCount];
  StoryDefinition stories[kStoryCount];
  StoryChapter chapters[kStoryChapterCount];
  StoryReward rewards[kStoryRewardCount];
  int32_t previous[kStoryNodeCount];  // the first node whose branches hold the node
};

struct StoryRecord {
  int32_t story_id;
  int32_t progress_id;     // the current node
  int32_t progress_param;  // the count of the current mission
  int32_t clear_cnt;
  int32_t loaded_clear_cnt;
  uint32_t route_flg;      // route bits of the nodes passed
  uint8_t dirty;           // changed since loading
  uint8_t available;
  char title[kStoryTitleSize];
};

class CStoryGameData : public CBaseGameData {
 public:
  CStoryGameData();
  // Reads the tables when they are not read yet, then clears the records.
  void Initialize() override;
  void Finalize() override { ClearRecords(); }
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Reads kStoryDatabasePath into the tables; false when it or its root is
  // missing (the tables stay empty).
  bool LoadDatabase();
  bool ReadDatabaseDocument(property doc);
  const StoryTables &Tables() const { return *tables_; }

  bool ReadStory(property_node answer);
  void UpdateAfterStage(int32_t flag);
  void SelectStory(int32_t story_id);

  int32_t GetCurrentStoryId() const { return current_; }
  // The episode the player chose on the map; an id outside the stories
  // (the map's empty entry among them) leaves none current.
  void SetCurrentStoryId(int32_t story_id) { current_ = story_id >= 1 && story_id < kStoryCount ? story_id : 0; }
  int32_t GetCurrentNodeId() const;
  int32_t GetChapterIndex() const { return 0; }
  int32_t GetMissionsBeforeNode() const { return 0; }
  int32_t GetMissionsInChapter() const { return 0; }
  const char *GetChapterName() const { return ""; }

  // Story ids are clamped to 0..33.
  const StoryRecord &GetRecord(int32_t story_id) const;
  const StoryRecord &GetLoadedRecord(int32_t story_id) const;
  int32_t GetLoadedClearCount(int32_t story_id) const { return GetRecord(story_id).loaded_clear_cnt; }
  bool IsAvailable(int32_t story_id) const { return GetRecord(story_id).available != 0; }
  const char *GetTitle(int32_t story_id) const { return GetRecord(story_id).title; }
  // The story's place; "" for an id outside 0..33.
  const char *GetPlace(int32_t story_id) const;
  bool IsRouteEmpty(int32_t story_id) const { return GetRecord(story_id).route_flg == 0; }
  int32_t GetMissionPercent(int32_t story_id) const;
  int32_t GetOverallPercent(int32_t story_id) const;
  bool IsNextStepBattle(int32_t story_id) const;
  bool IsBranchTaken(int32_t k) const;
  int32_t CountBranches(int32_t node) const;
  // The reward text of the chapter part after (or, backwards, before) the
  // node; the part's number through *number. Null at the story's end.
  const char *GetChapterReward(int32_t node, int32_t *number) const;
  const char *GetChapterRewardBefore(int32_t node, int32_t *number) const;
  // Text index 0..3 of the chapter's reward row; null when the chapter has
  // no row or the row no such text.
  const char *GetMissionDefinition(int32_t chapter, int32_t index) const;

  // Table lookups; the empty row for ids outside the tables.
  const StoryNode &GetNode(int32_t node) const;
  int32_t GetFirstNode(int32_t story_id) const;
  int32_t GetLastNode(int32_t story_id) const;
  uint32_t GetRouteBit(int32_t node) const;
  // The node whose branches hold node, 0 when none.
  int32_t GetPreviousNode(int32_t node) const;
  int32_t GetChapterOf(int32_t node) const;

 private:
  void ClearRecords();
  void ReadInfos(property_node story);
  void StartEveryStory();
  void ComputeBattleTargets();
  void CarryOverFromProfile();
  void ComputeStoryAvailability();
  void ComputeTitles();
  void ChooseCurrentStory();
  int32_t MissionsBefore(int32_t node) const;
  const char *FindReward(int32_t node, int32_t *number, bool backwards) const;
  const StoryReward *FindRewardRow(int32_t chapter) const;

  std::unique_ptr<StoryTables> tables_;
  int32_t current_ = 0;
  StoryRecord records_[kStoryCount] = {};
  StoryRecord loaded_[kStoryCount] = {};
};

#endif
