// The stages of the current credit in play order, at most four: the play
// scene appends one record per finished track, the result scenes and the
// save request read them, and the flow asks whether another stage may be
// played. Records are plain values, copied whole.
#ifndef GAMEDATA_STAGE_RESULT_H
#define GAMEDATA_STAGE_RESULT_H

#include <cstdint>

#include "gamedata-base.h"
#include "kzm-property.h"

enum { kStageSlots = 4, kStagePartners = 3, kStageSourceMusics = 16, kStageGaugeGraph = 150 };

// Gauge options of a play: 0 effective, 1 permissive, 2 excessive,
// 3..12 the BLASTIVE levels 1..10.
enum { kGaugeOptionEffective = 0, kGaugeOptionPermissive = 1 };

enum { kStageNameBytes = 8, kStageShopBytes = 58, kStageTitleParts = 3 };

// The play settings a stage was played with, as the play scene copied them
// from the player's matching entry. A partner's texts are its own bytes:
// cut at their fields, always terminated, never markup.
struct StagePlaySettings {
  int32_t kind;  // 5 in a cleared record, else the partner's matching side
  uint8_t gauge_option;
  uint32_t status_word;  // the creator item bits: the titles the player holds
  int32_t appeal_card;
  int32_t play_mode;
  char player_name[kStageNameBytes + 1];
  char shop_name[kStageShopBytes + 1];
  uint8_t rank_mark;                 // the score-holder stars, 0..9
  uint8_t skill_level, skill_name;   // the skill badge's level and name
  uint8_t skill_frame;               // the skill medal's frame kind, 0 none
  uint8_t rating_class;              // 0..9
  uint8_t crew, crew_level;          // crew 0 none
  int32_t title_parts[kStageTitleParts];
};

// The play's judgement table, copied whole: by group (the criticals of
// chips, longs, lasers and slams, the nears, three unused, the errors of
// the four kinds) the counts of the nine judgement columns (VOL-L, VOL-R,
// one unused, BT-A..D, FX-L, FX-R).
enum { kStageTallyGroups = 12, kStageTallyColumns = 9 };
struct PlayTallyBlock {
  uint16_t counters[kStageTallyGroups][kStageTallyColumns];
};

struct StagePlayerResult {
  StagePlaySettings settings;
  int32_t difficulty;  // sent as 8 bits
  int32_t clear_mark;
  int32_t score_grade;
  uint32_t score;       // 0..10000000
  float gauge_rate;     // 0..1, the effective gauge
  float chosen_gauge_rate;
  uint8_t rate;         // 0..100
  int32_t max_chain;
  int32_t critical;
  int32_t near;
  int32_t error;
  float completion_ratio;  // 0..1, 1 when the chart was played to its end
  PlayTallyBlock tallies;
};

struct StagePartnerResult {
  int32_t player_index;  // 0..3
  uint8_t entered;
  StagePlaySettings settings;
  int32_t difficulty;
  int32_t clear_mark;
  int32_t score_grade;
  uint32_t score;
  uint8_t rates[2];  // 0..100 each: the effective and the chosen gauge
  uint8_t local;     // set for a partner of the local matching
  float completion_ratio;
};

// What only the stage report sends of a stage, as the play scene recorded
// it.
enum { kStageReportSources = 8, kStageMatchingMembers = 4 };

struct StageReportFacts {
  uint32_t btn_rate, long_rate, vol_rate;
  uint32_t option_word;  // the own entry's flags: bit 10 mirrored, bit 11 shuffled
  uint16_t just_checker[7];  // before_3 .. after_3
  uint16_t drop_frame, drop_frame_max, drop_count;
  int32_t dfmt;
  int32_t mix_id;
  int64_t generator_seed;  // a generated music's
  int32_t source_count;    // its source parts, 0..8
  struct {
    int32_t music_id, difficulty;
  } sources[kStageReportSources];
  uint8_t is_extrack, is_omega;
  int32_t own_matching_slot;  // the player's member slot 0..3
  struct {
    char code[17];
    uint32_t score;
  } matching[kStageMatchingMembers];
};

struct StageResultData {
  StagePlayerResult player;
  StagePartnerResult partners[kStagePartners];
  int32_t partner_count;  // 0..3
  uint32_t music_id;
  uint8_t stage_state;      // set when the play ended on a game-over stage
  uint8_t generated_music;  // set for a generated (partial) music
  int32_t blaster_gate;     // the blaster target the play went for, 0 none
  // A generated music's parts as the play result gave them: the source
  // musics (the first source_count entries) and the generated chart's
  // lowest and highest tempo in hundredths of a BPM (0 when unread).
  int32_t source_musics[kStageSourceMusics];
  int32_t source_count;  // 0..kStageSourceMusics
  uint32_t lowest_tempo, highest_tempo;
  StageReportFacts report;
  // The active gauge in percent at 150 evenly spaced points of the chart,
  // -1 where the play took no sample.
  int8_t gauge_graph[kStageGaugeGraph];
};

void ClearStageResult(StageResultData *record);
uint8_t GetGaugeOption(const StagePlaySettings &settings);
// 1..10 for the gauge options 3..12, else 0.
int32_t GetBlastiveGaugeLevel(uint8_t gauge_option);

// The rescue tests: a failed effective-gauge stage that still counts as
// cleared, for the player and for one partner of a record.
bool CanRescueStage(const StageResultData &record);
bool CanRescuePartner(const StageResultData &record, int32_t partner);
int32_t CountEnteredPartners(const StageResultData &record);
int32_t CountAbsentPartners(const StageResultData &record);
// The matching partners who played the stage along, and those of them who
// cleared it.
int32_t CountMatchingBonus(const StageResultData &record);
int32_t CountMatchingClears(const StageResultData &record);

class CStageResultGameData : public CBaseGameData {
 public:
  CStageResultGameData() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // Ignored once four stages are stored.
  void AddStage(const StageResultData &record);
  // The stage number is clamped into 0..3.
  const StageResultData *GetStage(int32_t stage) const;
  int32_t GetStageCount() const { return count_; }
  const StageResultData *GetLastStage() const { return GetStage(count_ - 1); }

  int32_t CountBlastiveStages() const;
  bool IsLastStageBlastive() const;
  bool IsLastStageNotEffective() const;
  bool IsFirstStagePermissive() const;
  bool IsLastStagePermissive() const;
  bool IsPermissiveClearEarly() const;
  bool AnyGeneratedMusic() const;
  bool CanPlayNextStage() const;
  // Stages were played and the first on the course gauge (option 1).
  bool IsSkillCoursePlay() const;
  bool IsExtraStageOffered() const;

  // The save request's "music" node with one "info" per stage and the
  // BLASTIVE count; true.
  bool WriteSaveMusic(property doc, property_node request) const;

 private:
  StageResultData stages_[kStageSlots];
  int32_t count_ = 0;
};

#endif
