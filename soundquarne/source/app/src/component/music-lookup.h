// What the track loading screen reads of a chart: the music record's
// texts and level, the jacket image, and for a generated MIX the texts of
// its parts. Until the game data store, the game helpers and the
// generated music exist, these stand-ins know no music: the texts are not
// found and there is no jacket, so the loading screen shows its
// placeholders' own pictures.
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
// A MIX's parts joined as one title and artist; false when unknown.
bool LookUpStageMixParts(int32_t musicId, StageMusicTexts *out);
enum StageJacketState { kStageJacketPending, kStageJacketReady, kStageJacketNone };
// The jacket's image name once it is loaded (ready), still loading
// (pending), or none to be had (the placeholder's picture stays).
StageJacketState LookUpStageJacket(int32_t musicId, int32_t difficulty, std::string *imageName);

#endif
