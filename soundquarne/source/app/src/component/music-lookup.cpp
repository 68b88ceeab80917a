// Stand-ins for the music record, jacket and MIX part lookups: nothing is
// known, so nothing is reported found.
#include "component/music-lookup.h"

bool LookUpStageMusic(int32_t, int32_t, StageMusicTexts *) { return false; }

bool LookUpStageMixParts(int32_t, StageMusicTexts *) { return false; }

StageJacketState LookUpStageJacket(int32_t, int32_t, std::string *) { return kStageJacketNone; }
