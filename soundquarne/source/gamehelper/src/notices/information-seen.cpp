// The news the player has seen: today's in one list of the player's
// parameters, the ones seen for good in a chain of lists, the next list
// taking over once one is full.
#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "gamehelper-notices.h"

namespace {

constexpr int32_t kSeenTodayType = 4, kSeenTodayId = 6;
constexpr int32_t kSeenEverType = 9, kSeenEverFirstId = 1;

PlayerParamData *SeenTodayList() {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  return params != nullptr ? params->GetList(kSeenTodayType, kSeenTodayId) : nullptr;
}

bool IsSeenListFull(const PlayerParamData *list) { return list->CountNonZero() >= kParamValueCount; }

}  // namespace

bool IsInformationSeenToday(uint32_t id) {
  const PlayerParamData *list = SeenTodayList();
  return list != nullptr && list->Contains(static_cast<int32_t>(id));
}

void MarkInformationSeenToday(uint32_t id) {
  PlayerParamData *list = SeenTodayList();
  if (list != nullptr && !list->Contains(static_cast<int32_t>(id))) list->Append(static_cast<int32_t>(id));
}

bool IsInformationSeenEver(uint32_t id) {
  const CPlayerParamGameData *params = GetPlayerParamGameData();
  if (params == nullptr) return false;
  for (int32_t listId = kSeenEverFirstId;; ++listId) {
    const PlayerParamData *list = params->FindList(kSeenEverType, listId);
    if (list == nullptr) return false;
    if (list->Contains(static_cast<int32_t>(id))) return true;
    if (!IsSeenListFull(list)) return false;
  }
}

void MarkInformationSeenEver(uint32_t id) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  if (params == nullptr || IsInformationSeenEver(id)) return;
  for (int32_t listId = kSeenEverFirstId;; ++listId) {
    PlayerParamData *list = params->GetList(kSeenEverType, listId);
    if (!IsSeenListFull(list)) {
      list->Append(static_cast<int32_t>(id));
      return;
    }
  }
}
