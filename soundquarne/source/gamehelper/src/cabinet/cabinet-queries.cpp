// Operation mode, payment, region and identity queries. The cached values
// live in one CabinetQueryCache; a value counts as cached once it was
// found, so a failed read is tried again on the next call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "ov3-control.h"
#include "wbq.h"

namespace {

// Answers what kind of cabinet this is and how it is set up. Mode and coin answers read the
// settings data on each call, while region, boot, ROM, config and location answers go through the
// cache they are given. The ROM id and config number keep their first answer even when nothing was
// found, unlike the other cached values.
constexpr uint32_t kQueryFacility = 4;

int32_t operation_mode() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  // Without settings data the mode is 0, so the cabinet counts as not in event mode.
  return settings ? settings->GetGameSettings()->operationMode : 0;
}

const CabinetCoinSettings *coin_settings() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings ? settings->GetCoinSettings() : nullptr;
}

struct SpecialLocation {
  const char *id;
  int32_t kind;
};

const SpecialLocation kSpecialLocations[] = {
    {"OV004105", 1}, {"OVRX0001", 2}, {"OVRX0002", 2}, {"OVRX0003", 2},
    {"OV002778", 3}, {"OV900001", 4}, {"OV900002", 4}};

}  // namespace

bool IsVorsenMode() { return operation_mode() == 2; }
bool IsEventOperationMode() { return operation_mode() != 0; }
// One test is enough, since the Vorsen mode, 2, is itself a nonzero operation mode.
bool IsEventOrVorsenMode() { return IsEventOperationMode(); }

bool IsFreePlayOrEventMode() {
  if (IsEventOperationMode()) return true;
  const CabinetCoinSettings *coin = coin_settings();
  return coin && coin->freePlay == 1;
}

bool IsFreeFirstPlayEnabled() {
  const CabinetCoinSettings *coin = coin_settings();
  // Free play and event mode rule the offer out before the coin setting matters, and region K
  // never has it.
  if (IsFreePlayOrEventMode() || !coin || coin->freeFirstPlay != 1) return false;
  return GetSoftRegion() != 1;
}

bool HasStoreNetworkAddress() {
  wbq_net_property net{};
  return wbq_net_property_get(&net) == 0 && net.address != 0 && net.gateway != 0;
}

bool IsMatchingModeEnabled() {
  if (IsVorsenMode()) return false;
  // The event that switches matching on depends on whether the store has both an address and a
  // gateway.
  return IsEventActive(HasStoreNetworkAddress() ? "MATCHING_MODE" : "MATCHING_MODE_FREE_IP");
}

CabinetQueryCache *ProcessCabinetQueryCache() {
  // Created on the first call and kept to the end of the program, so the pointer may be held.
  static CabinetQueryCache cache;
  return &cache;
}

int32_t GetSoftRegion(CabinetQueryCache *cache) {
  if (cache->softRegion >= 0) return cache->softRegion;
  int32_t region = ReadSoftRegionFromEnvironment();
  // An unreadable region is answered as 0, the same as J, but not stored, so the next call can
  // still find the real one.
  if (region < 0) return 0;
  cache->softRegion = region;
  return region;
}

bool IsSoftRegionJ() { return GetSoftRegion() == 0; }
bool IsSoftRegionK() { return GetSoftRegion() == 1; }
bool IsSoftRegionA() { return GetSoftRegion() == 2; }
bool IsSoftRegionY() { return GetSoftRegion() == 3; }
bool IsSoftRegionC() { return GetSoftRegion() == 4; }

bool IsLocalBootstrap(CabinetQueryCache *cache) {
  // Negative means not known yet. A failed read answers false and leaves it negative.
  if (cache->localBootstrap < 0) {
    char version[32] = {};
    if (std_getenv("/env/boot/version", version, (int32_t)sizeof version) < 0) return false;
    version[sizeof version - 1] = '\0';
    cache->localBootstrap = std::strstr(version, "localstrap") ? 1 : 0;
  }
  return cache->localBootstrap == 1;
}

const char *GetRomIdText(CabinetQueryCache *cache) {
  if (cache->romIdRead) return cache->romId;
  // Set before the file is tried, so a missing or unusable file is not looked for again and the
  // text stays "-".
  cache->romIdRead = true;
  std::strcpy(cache->romId, "-");
  const char *drive = std::getenv("SystemDrive");
  char path[260];
  std::snprintf(path, sizeof path, "%s/000ROM.txt", drive ? drive : "-");
  FILE *file = std::fopen(path, "r");
  if (!file) return cache->romId;
  char word[17] = {};
  // One character more than allowed is read, so a word longer than 15 is noticed and refused
  // instead of being cut short.
  if (std::fscanf(file, "%16s", word) == 1 && std::strlen(word) <= 15)
    std::strcpy(cache->romId, word);
  std::fclose(file);
  return cache->romId;
}

int32_t GetPcNumber() { return 5; }
bool IsPcNumberAboveOne() { return GetPcNumber() > 1; }

int32_t GetConfigNo(CabinetQueryCache *cache) {
  if (cache->configNo >= 0) return cache->configNo;
  // Stored before probing, so having none of the files is remembered as 0. Otherwise the lowest
  // number whose file opens wins.
  cache->configNo = 0;
  for (int32_t n = 1; n <= 3; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "../ac%d", (int)n);
    if (FILE *file = std::fopen(path, "r")) {
      std::fclose(file);
      cache->configNo = n;
      break;
    }
  }
  return cache->configNo;
}

// Only whether the file opens counts; its content is not read.
bool IsLogo50thEnabled() {
  int32_t fd = kzm_fs_open("/dev/nvram/logo50th", 1, 420);
  if (fd >= 0) kzm_fs_close(fd);
  return fd >= 1;
}

const char *GetLocationId(CabinetQueryCache *cache) {
  if (cache->locationId[0]) return cache->locationId;
  // Read into a local buffer first, so a failed query leaves the cache empty and is tried again.
  char id[sizeof cache->locationId] = {};
  if (ov3_query(kQueryFacility, "location/id", id, (int32_t)sizeof id) > 0) {
    id[sizeof id - 1] = '\0';
    std::memcpy(cache->locationId, id, sizeof id);
  }
  return cache->locationId;
}

// Needs an exact match of the whole id; an unknown or still empty id gives 0.
int32_t GetSpecialLocationKind(CabinetQueryCache *cache) {
  const char *id = GetLocationId(cache);
  for (const SpecialLocation &row : kSpecialLocations)
    if (!std::strcmp(id, row.id)) return row.kind;
  return 0;
}

namespace {

int32_t online_holidays(void *buffer, int32_t size) {
  return ov3_query(10, nullptr, buffer, size);
}

}  // namespace

void InstallOnlineHolidayQuery() { SetHolidayQuery(online_holidays); }

bool IsSpecialLocation() { return GetSpecialLocationKind() != 0; }
