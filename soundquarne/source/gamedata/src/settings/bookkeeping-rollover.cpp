/*
 * Defines a roll-over that ignores both arguments and changes nothing.
 */
#include "settings/bookkeeping-rollover.h"

namespace gamedata_settings {

void BookkeepingDataRollOver(CabinetBookkeeping *, int32_t) {}

}  // namespace gamedata_settings
