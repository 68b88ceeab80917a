// What the track loading screen reads of a chart: the music record's
// texts and level, the jacket, and for a generated MIX the texts of its
// parts. Main thread only (the jacket loader's map is).
#ifndef APP_COMPONENT_MUSIC_LOOKUP_H
#define APP_COMPONENT_MUSIC_LOOKUP_H

#include <cstdint>
#include <string>

#include "gamehelper-jacket.h"

struct StageMusicTexts {
  std::string title, artist;
  int32_t level = 0;
};

// The record's title, artist and level number; false when the music or
// the difficulty is not in the music database.
bool LookUpStageMusic(int32_t musicId, int32_t difficulty, StageMusicTexts *out);
// The generated music's source parts, their titles and artists each
// joined with " / ", and its level; false when nothing is generated or no
// part is in the music database.
bool LookUpStageMixParts(int32_t musicId, StageMusicTexts *out);
// The chart's jacket (its size kind's dummy where the file is missing);
// null for a chart the database lacks or a picture that did not decode,
// so the placeholder's own picture stays.
JacketHandle LookUpStageJacket(int32_t musicId, int32_t difficulty);

#endif
