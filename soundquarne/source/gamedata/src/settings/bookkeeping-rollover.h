// The bookkeeping data's roll-over to the current date. Its layout belongs
// to the operator menu, which is not part of this library yet: until it is,
// the 6220 bytes stay as they are and only the running totals change.
#ifndef GAMEDATA_SETTINGS_BOOKKEEPING_ROLLOVER_H
#define GAMEDATA_SETTINGS_BOOKKEEPING_ROLLOVER_H

#include <cstdint>

#include "gamedata-cabinet-setting.h"

namespace gamedata_settings {

void BookkeepingDataRollOver(CabinetBookkeeping *book, int32_t local_seconds);

}  // namespace gamedata_settings

#endif
