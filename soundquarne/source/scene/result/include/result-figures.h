// What the track result screen shows and writes of the last stage: its
// figures beside the chart's records from before the play, the grade and
// clear-mark rules, the play written into the chart's record, the EX
// energy a play earns, the crew's reaction and the grade reveal's sound
// cues. Plain functions over plain records, so the scene and its tests
// share one copy of each rule.
#ifndef RESULT_FIGURES_H
#define RESULT_FIGURES_H

#include <cstdint>

#include "gamedata-records.h"
#include "gamedata-stage-result.h"

enum {
  kResultGradeA = 4,
  kResultGradeAPlus = 5,
  kResultGradeAAPlus = 7,
  kResultGradeAAA = 8,
  kResultGradeS = 10,
  kResultEnergyMax = 10000,
  kResultSoundCues = 24,
  kGeneratedMusicExempt = 1438,
};

struct ResultFigures {
  uint32_t score, best_score;
  int32_t max_chain, critical, near, error;
  int32_t gauge_percent;  // 0..100
  int32_t level, difficulty;
  int32_t grade, best_grade;  // 1..10; the best before this play
  int32_t stored_grade, clear_mark, stored_clear_mark;
  int32_t early, late;
};

// The record may be null (a chart outside the records): no best.
void FillResultFigures(const StageResultData &stage, const MusicRecordData *record, int32_t level,
                       ResultFigures *figures);

bool IsResultGradeUp(const ResultFigures &figures);
bool IsResultNewPlusGrade(const ResultFigures &figures);
bool IsResultNewTopGrade(const ResultFigures &figures);

// The grade the grade icon shows before the reveal: a new plus grade
// first shows the grade below it (A for A+, AA for AA+).
int32_t ShownGradeIcon(const ResultFigures &figures);

// A cleared stage (2 or 3) on the permissive gauge or a BLASTIVE level
// counts as played (1) in the record.
int32_t GetRecordedClearMark(const StageResultData &stage);
// A better score takes the three rates with it; the clear mark, the grade
// and the max chain only rise; the play counts and stamps the time.
void WriteStageIntoRecord(const StageResultData &stage, MusicRecordData *record);
// A generated music's mix keeps its best score, clear mark and grade the
// same way, and counts the play with its time.
void WriteStageIntoMixRecord(const StageResultData &stage, struct AutomaRecordData *record);

// The EX energy a play adds: nothing on a BLASTIVE gauge or from a full
// profile; base x rate / 10 on the excessive gauge or from a start kind
// other than 0, cut at the top of the energy.
uint32_t ComputeExEnergyGain(int32_t gauge_option, int32_t start_kind, uint32_t energy, int32_t base,
                             int32_t rate);

struct CrewMotionList {
  const char *names[3];
  int32_t count;
  int32_t flag;
};
CrewMotionList ChooseCrewMotions(int32_t crew, int32_t grade);

struct ResultSoundCue {
  int32_t grade;  // -1: any
  int32_t layer, frame, sound;
  bool enabled;
};
// The 24 cues of the grade reveal with their enabled flags for the play.
void BuildResultSoundCues(const ResultFigures &figures, ResultSoundCue cues[kResultSoundCues]);
// The cue fires this frame: enabled, its grade, its layer at its frame.
bool IsCueDue(const ResultSoundCue &cue, int32_t grade, int32_t layer_frame);

// Upper and lower four digits of an eight-digit figure, each clip from
// the thousands down; values wider than eight digits keep the low ones.
void SplitFigure(uint32_t value, int32_t upper[4], int32_t lower[4]);
// Four digits, the thousands first; 9999 at most.
void FourDigits(int32_t value, int32_t digits[4]);

// The rank position of each of four scores: the first position of its
// score in descending order (equal scores share the better one).
void RankPositions(const uint32_t scores[4], int32_t positions[4]);

// The glyph texture of a shop-name character; null for none.
const char *ShopNameGlyph(char c);

#endif
