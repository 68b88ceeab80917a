// Questions every scene asks of the cabinet: operation mode and payment,
// software region, machine identity, the shop's location, and a few game
// flags other scenes set. Answers read from files, the environment or the
// online client are cached for the life of the process where said.
#ifndef GAMEHELPER_CABINET_H
#define GAMEHELPER_CABINET_H

#include <cstdint>

// Operation mode (the game settings' first value): 0 game, 1 event, 2 VORSEN.
bool IsVorsenMode();
bool IsEventOperationMode();
bool IsEventOrVorsenMode();
bool IsFreePlayOrEventMode();
bool IsFreeFirstPlayEnabled();
// True when the credit service knows the store network's address and
// gateway (both non-zero).
bool HasStoreNetworkAddress();
// Never in VORSEN mode; else "MATCHING_MODE" with a store network address,
// "MATCHING_MODE_FREE_IP" without.
bool IsMatchingModeEnabled();

// The values cached once they were found; a struct so that each test (or
// boot) can start from an empty one.
struct CabinetQueryCache {
  int32_t softRegion = -1;
  int32_t localBootstrap = -1;
  int32_t configNo = -1;
  char romId[16] = {};
  bool romIdRead = false;
  char locationId[9] = {};
};

CabinetQueryCache *ProcessCabinetQueryCache();

// "/env/profile/soft_id_code"'s fifth character: J 0, K 1, A 2, Y 3, C 4;
// 0 without caching for anything else.
int32_t GetSoftRegion(CabinetQueryCache *cache = ProcessCabinetQueryCache());
bool IsSoftRegionJ();
bool IsSoftRegionK();
bool IsSoftRegionA();
bool IsSoftRegionY();
bool IsSoftRegionC();
bool IsLocalBootstrap(CabinetQueryCache *cache = ProcessCabinetQueryCache());
// The first word of "<SystemDrive>/000ROM.txt" when it has at most 15
// characters, else "-". SystemDrive unset counts as "-".
const char *GetRomIdText(CabinetQueryCache *cache = ProcessCabinetQueryCache());
int32_t GetPcNumber();
bool IsPcNumberAboveOne();
// The first of "../ac1", "../ac2", "../ac3" that opens, 0 for none.
int32_t GetConfigNo(CabinetQueryCache *cache = ProcessCabinetQueryCache());
bool IsLogo50thEnabled();
// The shop's location id from the online client; asked again while empty.
const char *GetLocationId(CabinetQueryCache *cache = ProcessCabinetQueryCache());
// The shop's location region text ("JP-13" and the like) from the online
// client, at most size - 1 characters and a terminator; the characters
// read, or -1 when it cannot be read. Not cached: the online client may
// learn it later.
int32_t GetLocationRegion(char *out, int32_t size);
// Tests give another source of the text; null restores the online client.
void SetLocationRegionSource(int32_t (*source)(char *out, int32_t size));
// The region's display name the same way ("" and -1 when it cannot be read).
int32_t GetLocationRegionName(char *out, int32_t size);
void SetLocationRegionNameSource(int32_t (*source)(char *out, int32_t size));
int32_t GetSpecialLocationKind(CabinetQueryCache *cache = ProcessCabinetQueryCache());
bool IsSpecialLocation();

// Lets the e-money day patterns take holidays from the online client's
// calendar (its query 10).
void InstallOnlineHolidayQuery();

void SetGameEndSaved(int32_t saved);
bool IsGameEndSaved();
// The continues of the player kept from one credit to the next: a saved
// continue counts one, a card out that ends the session clears them.
void CountContinue();
int32_t GetContinueCount();
void ResetContinueCount();
void SetSpecialGeneratorFlag(int32_t on);
bool IsSpecialGeneratorFlag();
void SetInTestMode(bool on);
bool IsInTestMode();
void SetPartnerSoftVersionMajor(int32_t major);
void SetPartnerSoftVersionMinor(int32_t minor);
int32_t GetPartnerSoftVersionMajor();
int32_t GetPartnerSoftVersionMinor();
const char *GetEmptyString();

#endif
