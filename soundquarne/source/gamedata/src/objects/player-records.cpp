// The profile object: both records back to empty on reset.
#include "gamedata-player.h"

void CPlayerInfoGameData::Reset() {
  current_ = PlayerInfoRecord();
  backup_ = PlayerInfoRecord();
}
