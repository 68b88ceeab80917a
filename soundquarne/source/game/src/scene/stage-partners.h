// The matched partners of the play's stage, from the matching's final
// records and the members' entries: every valid member but this cabinet,
// at most three.
#ifndef PLAY_SCENE_STAGE_PARTNERS_H
#define PLAY_SCENE_STAGE_PARTNERS_H

#include "gamedata-stage-result.h"

class cGameSceneWork;
struct PlayerEntryRecord;

// The play settings a matching entry tells, its texts and marks bounded.
void ReadStageSettings(const PlayerEntryRecord &entry, StagePlaySettings *out);
void FillStagePartners(const cGameSceneWork &work, StageResultData *stage);

#endif
