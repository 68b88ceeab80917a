// The profile object: both records back to their reset state.
#include "gamedata-player.h"

void ResetPlayerInfoData(PlayerInfoData *record) {
  int32_t fes_id = record->fes_id;
  *record = PlayerInfoData();
  record->fes_id = fes_id;
}

void CPlayerInfoGameData::Reset() {
  ResetPlayerInfoData(&current_);
  ResetPlayerInfoData(&loaded_);
}
