#include "game-queries.h"

#include "device-game-queries.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"

namespace {

int32_t SpecialLocationKind() { return GetSpecialLocationKind(); }

const DeviceGameQueries kGameHelperQueries = {
    IsGameEndSaved, IsEventActive, SpecialLocationKind, GetPartnerSoftVersionMajor,
    GetPartnerSoftVersionMinor};

}  // namespace

void InstallDeviceGameQueries() { SetDeviceGameQueries(&kGameHelperQueries); }
