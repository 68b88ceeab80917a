// What the track loading screen reads of a chart: the music record's
// texts and level, the jacket image, and for a generated MIX the texts of
// its parts. The record and jacket lookups stand in until the game helpers
// serve them: their texts are not found and there is no jacket, so the
// loading screen shows its placeholders' own pictures.
#ifndef APP_COMPONENT_MUSIC_LOOKUP_H
#define APP_COMPONENT_MUSIC_LOOKUP_H

#include <cstdint>
#include <string>

struct StageMusicTexts {
  std::string title, artist;
  int32_t level = 0;
};

// False when the music or difficulty is unknown.
bool LookUpStageMusic(int32_t musicId, int32_t difficulty, StageMusicTexts *out);
// The generated music's source parts, their titles and artists each
// joined with " / ", and its level; false when nothing is generated or no
// part is in the music database.
bool LookUpStageMixParts(int32_t musicId, StageMusicTexts *out);
enum StageJacketState { kStageJacketPending, kStageJacketReady, kStageJacketNone };
// The jacket's image name once it is loaded (ready), still loading
// (pending), or none to be had (the placeholder's picture stays).
StageJacketState LookUpStageJacket(int32_t musicId, int32_t difficulty, std::string *imageName);

#endif
