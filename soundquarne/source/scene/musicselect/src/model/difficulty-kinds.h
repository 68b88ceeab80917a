// The bitmaps a chart's difficulty kind shows on the music select widgets:
// 0, 1, 2, 6 the first three and maximum; 3, 4, 5, 7 the fourth
// difficulty's kinds.
#ifndef MUSICSELECT_MODEL_DIFFICULTY_KINDS_H
#define MUSICSELECT_MODEL_DIFFICULTY_KINDS_H

#include <cstdint>

// The plate "sel_nov_i_eab" ..., "" outside 0..7.
const char *DifficultyKindPlate(int32_t kind);
// The level layer's fourth plate: its cover "sel_nov_cover" ... (kind 7
// shares the fourth difficulty's first cover) and its text "sel_nov_b"
// ...; "" outside 0..7.
const char *DifficultyKindCover(int32_t kind);
const char *DifficultyKindFourthText(int32_t kind);
// The small monitor label "moni_s_01_nov" ..., the first outside 0..7.
const char *DifficultyKindMonitorLabel(int32_t kind);
// The blaster rows' monitor label "moni_01_nov" ..., and the candidate's
// plate "ib_bt_nov_i_eab" ...; the first outside 0..7.
const char *DifficultyKindRowLabel(int32_t kind);
const char *DifficultyKindCandidatePlate(int32_t kind);

#endif
