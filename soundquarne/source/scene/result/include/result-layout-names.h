// The names the result screen's layout picks by the play: movies of the
// main layer, the jackets, the clear mark, the grade panel and its shine,
// the gauge and its stars, and the track number.
#ifndef RESULT_LAYOUT_NAMES_H
#define RESULT_LAYOUT_NAMES_H

#include <cstdint>

const char *ResultMainMovie(bool generated);
// Null without generated music.
const char *ResultMixJacketMovie(bool generated, int32_t parts);
const char *ResultClearMarkMovie(bool saved, int32_t clear_mark);
const char *ResultGradeBackMovie(bool grade_up, bool generated);
// Null unless the play reached a new plus or top grade.
const char *ResultGradeEffectMovie(int32_t grade, bool generated, bool new_grade);
const char *ResultGradeName(int32_t grade);
const char *ResultGaugeMovie(int32_t gauge_option);
// The textures of the five star clips of a BLASTIVE level; null hides.
void ResultGaugeStars(int32_t blastive_level, const char *textures[5]);
const char *ResultTrackNoName(int32_t stage_state);
// The level plate's difficulty texture of a difficulty kind 0..7, big on
// a plain music's plate, half on a generated music's part; null outside.
const char *ResultLevelPlate(int32_t kind, bool half);
// The small difficulty plate of a kind 0..7 on the monitor plates and the
// total result's track slots; null outside.
const char *ResultMonitorLevelPlate(int32_t kind);
// The frame a rate bar of `frame_count` frames stands at: a rate of 200
// fills it; a rate beyond stays at its last frame.
int32_t ResultRateBarFrame(int32_t frame_count, uint32_t rate);
// The EX gauge's frame of an energy: one frame a hundred, 100 full.
int32_t ResultExEnergyFrame(uint32_t energy);
// The EX gauge text's energy at the gauge's frame: 10000 past frame 99,
// the displayed energy while the gauge is (almost) invisible, else a
// hundred a frame up to 9990.
int32_t ResultExGaugeValue(int32_t frame, float scale, int32_t displayed);
// While the gauge plays, a value the frame repeats runs on by 20 more for
// each repeated frame, up to 9990, so the text never stands still.
struct ResultExTextRun {
  int32_t last = -1, repeats = 0;
};
int32_t RunOnExGaugeValue(int32_t value, bool playing, ResultExTextRun *run);

#endif
