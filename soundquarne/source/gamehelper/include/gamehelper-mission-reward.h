// Story mission rewards: the definition texts of the story table are lists
// of tokens "step:letter:number" (or "step:S:'text'" and "step:X:'text'"),
// merged per step into one reward record.
#ifndef GAMEHELPER_MISSION_REWARD_H
#define GAMEHELPER_MISSION_REWARD_H

#include <cstdint>

// The kind of a step's main reward.
enum {
  kMissionRewardNone = 0,
  kMissionRewardAppealCard = 1,
  kMissionRewardText = 2,
  kMissionRewardMusic = 3,
  kMissionRewardKL = 4,
  kMissionRewardCrew = 5,
  kMissionRewardSkillTicket = 6,
  kMissionRewardFirstClearCrew = 8
};

struct StoryMissionReward {
  int32_t step;
  int32_t kind;
  int32_t blocks;
  int32_t packets;
  int32_t l_amount;
  int32_t k_amount;
  // Music id x 100 + difficulty bits 0..4; 0 for none.
  int32_t music;
  int32_t appeal_card1;
  int32_t appeal_card2;
  int32_t crew;
  int32_t first_clear_crew;
  char reward_text[256];
  char explanation[256];
  int32_t reserved;
};

void ClearStoryMissionReward(StoryMissionReward *reward);
// One token from the start of text into *out; the characters consumed, 0
// when the token fails (*out is then unchanged). e_only and force steer
// the music rule.
int32_t ParseStoryMissionToken(const char *text, StoryMissionReward *out, bool e_only, bool force);
// Every token of the given step, up to the first failing token, merged into
// *out; then the default explanation and the block and packet halvings.
void MergeStoryMissionStep(int32_t step, const char *text, StoryMissionReward *out, int32_t halvings,
                           bool e_only, bool force);
// The largest step number of the tokens before the first failing one.
int32_t CountStoryMissionSteps(const char *text);

// Joins the difficulty bits of reward's music into *accumulated (music id
// x 100 + bits); false when reward names another music or none (music 0,
// ignored).
bool MergeMusicReward(int32_t *accumulated, int32_t reward);
// Grants a merged music reward: each difficulty bit whose chart the player
// already holds (record value 2) is dropped, every other one opens its
// chart through the player's music item and makes the music the last one
// played. The reward that was granted (music x 100 + the bits left; the
// music alone when no bit is left).
int32_t GrantMusicReward(int32_t reward);

#endif
