// The matched partners of the play's stage, from the matching's final
// records: every valid member but this cabinet, at most three.
#ifndef PLAY_SCENE_STAGE_PARTNERS_H
#define PLAY_SCENE_STAGE_PARTNERS_H

#include "gamedata-stage-result.h"

class cGameSceneWork;

void FillStagePartners(const cGameSceneWork &work, StageResultData *stage);

#endif
