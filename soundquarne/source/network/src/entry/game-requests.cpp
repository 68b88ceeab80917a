// The entry's game-server requests over the request machine. The frozen
// hold is lifted only when this layer asked for it, so a release at every
// turn sends nothing after a play that never froze.
#include "network-entry.h"
#include "ovm-serv.h"

namespace {

bool g_frozen_started;

}  // namespace

bool RequestGameLoad(const char *card_id) { return OvmServ::StartLoad(card_id); }
int32_t GetGameLoadState() { return OvmServ::GetLoadState(); }
bool RequestGameMusicLoad() { return OvmServ::StartLoadMusic(); }
int32_t GetGameMusicLoadState() { return OvmServ::GetLoadMusicState(); }
bool RequestGameRivalLoad() { return OvmServ::StartLoadRival(); }
int32_t GetGameRivalLoadState() { return OvmServ::GetLoadRivalState(); }

bool RequestGameFrozen() {
  g_frozen_started = OvmServ::StartFrozen(kGameFrozenSeconds);
  return g_frozen_started;
}

bool ReleaseGameFrozen() {
  if (!g_frozen_started) return true;
  g_frozen_started = false;
  return OvmServ::StartFrozen(0);
}

int32_t GetGameFrozenState() { return OvmServ::GetFrozenState(); }
int32_t GetGameFrozenResult() { return OvmServ::GetFrozenResult(); }
bool RequestGameNew(const char *data) { return OvmServ::StartNew(data); }
int32_t GetGameNewState() { return OvmServ::GetNewState(); }
bool RequestGameSave() { return OvmServ::StartSave(); }
int32_t GetGameSaveState() { return OvmServ::GetSaveState(); }
