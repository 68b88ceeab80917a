// The master's choice of the next sub-scene. A result of 1 is a failure
// and ends through the error end (29); any other result than 0 or 1 ends
// the chain at once with the pair as it stands. No row leads into 23, 24
// or 32: they are handled when they return, never chosen here.
#include <cstdint>

#include "device-mirtintr.h"
#include "device-table.h"
#include "entry-scene.h"
#include "gamehelper-cabinet.h"
#include "network-entry.h"
#include "ovm-serv.h"
#include "wbq.h"

namespace {

constexpr int32_t kChildOk = 0, kChildFailed = 1;
constexpr int32_t kOvcoinCheckinState = 1;
constexpr int32_t kFadeToBlack = 5;
constexpr int kPartnerPlayerStarted = 4;

int32_t CabinetOvcoinStatus() { return WbqOvcoinGetStatus(); }
bool CabinetGameEndSaved() { return IsGameEndSaved(); }
void CabinetLogGameStart() { wbq_eventlog_request_game_start(); }
void CabinetRefreshPlayerState() {
  if (MirtINTRDevice *partner = GetMirtINTRDevice()) partner->RefreshPlayerState(kPartnerPlayerStarted, 0);
}

// The entries are matched to the members of CardEntryServices by position, so their order must
// follow that type.
const CardEntryServices kCabinetServices = {CabinetOvcoinStatus,       IsVorsenMode,
                                            CabinetGameEndSaved,       CabinetLogGameStart,
                                            CabinetRefreshPlayerState, OvmServ::ResetRequests};
const CardEntryServices *g_services = &kCabinetServices;

void CloseTitle(CCardEntryWork *work) { work->frame.CloseTitle(); }

// 22, 24, 25, 28 and 31 check their result the same way first.
bool EndsOnResult(int32_t result, int32_t *next) {
  // A true return means next is set and the caller must return it; on false, next is untouched and
  // the caller chooses.
  if (result == kChildFailed) {
    *next = kCardEntryErrorEndId;
    return true;
  }
  if (result != kChildOk) {
    *next = kCardEntryChainEnd;
    return true;
  }
  return false;
}

int32_t AfterJoin(CCardEntryWork *work, int32_t result) {
  int32_t next;
  if (EndsOnResult(result, &next)) return next;
  // An identified player, or a saved game end, goes on to the player data; anyone else skips it
  // and goes straight to the information.
  if (work->playerIdentified || g_services->game_end_saved()) return kCardEntryAuthId;
  CloseTitle(work);
  return kCardEntryInformationId;
}

int32_t AfterPlayerData(CCardEntryWork *work, int32_t result) {
  int32_t next;
  if (EndsOnResult(result, &next)) return next;
  // nameEntered keeps this from looping: the name entry returns to kCardEntryAuthId, whose result
  // comes back here with newPlayer possibly still set.
  if (work->newPlayer && !work->nameEntered) return kNameEntrySceneId;
  // The check-in needs all four at once: coin status 0, the card's state at 1, no tournament mode
  // and no saved game end. One miss leads past it to the information.
  if (g_services->ovcoin_status() != 0 || work->cardInfo.ovcoinState != kOvcoinCheckinState ||
      g_services->tournament_mode() || g_services->game_end_saved()) {
    CloseTitle(work);
    return kCardEntryInformationId;
  }
  return kCardEntryCheckinId;
}

int32_t AfterModeSelect(int32_t result) {
  int32_t next;
  if (EndsOnResult(result, &next)) return next;
  // Reached only after result 0, so a failed or broken-off mode select logs no game start.
  g_services->log_game_start();
  g_services->refresh_player_state();
  return kMyRoomSceneId;
}

int32_t AfterNameEntry(CCardEntryWork *work, int32_t result) {
  int32_t next;
  if (EndsOnResult(result, &next)) return next;
  work->nameEntered = true;
  return kCardEntryAuthId;
}

}  // namespace

const CardEntryServices &GetCardEntryServices() { return *g_services; }

// Stores the pointer without copying, so the table must live as long as it is in use. Null brings
// back the cabinet's own.
void SetCardEntryServices(const CardEntryServices *services) {
  g_services = services != nullptr ? services : &kCabinetServices;
}

// Maps the finished child and its result to the next one. The usual path runs from join through
// player data, check-in, information, mode select and my room to the end. The out pair is written
// only by the two end scenes, so other ways out leave it as the caller had it.
int32_t NextCardEntrySubScene(CCardEntryWork *work, int32_t child, intptr_t data, int32_t *outMode, int32_t *outKind,
                              ScreenFade *fade) {
  const int32_t result = static_cast<int32_t>(data);
  switch (child) {
    case kEntryCautionId:
      return kCardEntryEndId;
    case kCardEntryJoinId:
      return AfterJoin(work, result);
    case kCardEntryNewOvPassId:
      // The player's choice in the work decides here, not the result.
      return work->registChosen ? kCardEntryRegistId : kCardEntryErrorEndId;
    case kCardEntryRegistId:
    case kCardEntryAuthId:
      return AfterPlayerData(work, result);
    // The result is not looked at: the information follows whatever the check-in returned.
    case kCardEntryCheckinId:
      CloseTitle(work);
      return kCardEntryInformationId;
    case kCardEntryInformationId:
      CloseTitle(work);
      g_services->reset_requests();
      return kCardEntryModeSelectId;
    case kCardEntryModeSelectId:
      return AfterModeSelect(result);
    case kCardEntryErrorEndId:
      *outMode = kEntryNoPlayMode;
      *outKind = kEntryNoPlayKind;
      return kCardEntryChainEnd;
    case kCardEntryEndId:
      *outMode = work->chosenMode;
      *outKind = work->chosenKind;
      // The fade is optional; a caller without one still gets the mode and the chain end.
      if (fade != nullptr) ScreenFade_Start(fade, kFadeToBlack, 1);
      return kCardEntryChainEnd;
    case kNameEntrySceneId:
      return AfterNameEntry(work, result);
    case kRadarMapSelectId:
      return kEntryCautionId;
    case kMyRoomSceneId:
      // The components are trimmed once my room has returned, before the end scene is called with
      // the same work.
      work->TrimComponents();
      return kCardEntryEndId;
    // An id without a row ends the chain and leaves the out pair unchanged.
    default:
      return kCardEntryChainEnd;
  }
}
