// The children's services on the cabinet: the partner board's QR read and
// start-play waits and its payment channels, the entry's game-server
// requests, the serial-code check and the card manager's activation,
// log-in and log-out.
#include <algorithm>
#include <cstring>

#include "device-mirtintr.h"
#include "device-table.h"
#include "entry-children.h"
#include "gamedata-cabinet-hooks.h"
#include "ovm-serv.h"
#include "partner-board-requests.h"
#include "partner-service.h"
#include "ui-network-info.h"

namespace {

// Gives the entry's children one table of plain function pointers for their requests to the
// partner board, the game server and the card manager. A child fetches the current table with
// GetCardEntryChildServices and calls through it; the cabinet's table stands until
// SetCardEntryChildServices puts another in its place. Most requests come as a pair, one call that
// starts the work and one that is polled for its state, so a child can wait over many frames
// without blocking.
constexpr int kPartnerPlayerEntered = 3;

// The table takes plain function pointers, so the singletons' member calls are wrapped in free
// functions.
void StartQrRead() { CNetServ_ReadQRCode::GetInstance()->Start(); }
int32_t PollQrRead() { return CNetServ_ReadQRCode::GetInstance()->Poll(); }
void StartPlayWait() { CNetServ_StartPlay::GetInstance()->Start(); }
int32_t PollStartPlay() { return CNetServ_StartPlay::GetInstance()->Poll(); }

// Leaves the message untouched unless the start-play wait is done, so the caller may read it only
// after true.
bool TakeStartPlay(PartnerStartPlay *message) {
  const CNetServ_StartPlay *play = CNetServ_StartPlay::GetInstance();
  if (play->State() != kNetServStateDone) return false;
  std::memset(message, 0, sizeof *message);
  message->player_value = play->PlayerId();
  // The name field holds up to 48 bytes with no terminator of its own.
  const char *name = play->PlayerName();
  // The clearing above supplies the padding: a 10-byte name leaves 38 zero bytes, while one of 48
  // bytes or more fills the field and leaves no zero.
  std::memcpy(message->name, name, std::min(std::strlen(name), sizeof message->name));
  // Copies the field's full size whatever the content, so TrailingBytes must point to at least
  // that many bytes.
  std::memcpy(message->after_name, play->TrailingBytes(), sizeof message->after_name);
  return true;
}

void RefreshPartnerPlayer() {
  if (MirtINTRDevice *partner = GetMirtINTRDevice()) partner->RefreshPlayerState(kPartnerPlayerEntered, 0);
}

// Only channel 5 uses the player id; the join passes 0 with channel 1. Any number not listed, 4
// included, returns false with nothing started.
bool StartPartnerRequest(int32_t channel, uint32_t partner_player_id) {
  switch (channel) {
    case 1:
      return PartnerService_StartRequest1();
    case 2:
      return PartnerService_StartRequest2();
    case 3:
      return PartnerService_StartRequest3();
    case 5:
      return PartnerService_StartRequest5(partner_player_id);
    default:
      return false;
  }
}

// Has to list the same channels as StartPartnerRequest: one added only there could be started but
// would read as invalid here.
int32_t PartnerState(int32_t channel) {
  switch (channel) {
    case 1:
      return PartnerService_GetState1();
    case 2:
      return PartnerService_GetState2();
    case 3:
      return PartnerService_GetState3();
    case 5:
      return PartnerService_GetState5();
    default:
      return kPartnerServiceInvalid;
  }
}

// Entries match the struct's fields by position alone. Swapping two of the same signature, such as
// StartQrRead and StartPlayWait, still compiles.
const CardEntryChildServices kCabinetChildServices = {IsPartnerServerConnected,
                                                 StartQrRead,
                                                 PollQrRead,
                                                 StartPlayWait,
                                                 PollStartPlay,
                                                 TakeStartPlay,
                                                 RefreshPartnerPlayer,
                                                 StartPartnerRequest,
                                                 PartnerState,
                                                 RequestGameLoad,
                                                 GetGameLoadState,
                                                 RequestGameMusicLoad,
                                                 GetGameMusicLoadState,
                                                 RequestGameRivalLoad,
                                                 GetGameRivalLoadState,
                                                 RequestGameFrozen,
                                                 GetGameFrozenState,
                                                 GetGameFrozenResult,
                                                 WbqCardmngPlayerLogout,
                                                 WbqCardmngPlayerLogoutWait,
                                                 OvcoinCheckoutIfActive,
                                                 WbqCardmngCardActivate,
                                                 WbqCardmngCardActivateWait,
                                                 WbqCardmngPlayerLogin,
                                                 WbqCardmngPlayerLoginWait,
                                                 OvmServ::StartSerialCode,
                                                 OvmServ::GetSerialCodeState};
// Never null: the setter turns null back into the cabinet's table, so the getter dereferences it
// unchecked.
const CardEntryChildServices *g_childServices = &kCabinetChildServices;

}  // namespace

const CardEntryChildServices &GetCardEntryChildServices() { return *g_childServices; }

// Keeps the pointer and makes no copy, so the table must live as long as it is the current one.
void SetCardEntryChildServices(const CardEntryChildServices *services) {
  g_childServices = services != nullptr ? services : &kCabinetChildServices;
}
