// The player's favourite appeal cards, list (0, 2), and the recently used
// ones, list (8, 2), newest first. A slot naming a card the data no longer
// holds counts as free.
#include "gamehelper-appeal.h"
#include "gamehelper-events.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kDefaultFavoriteLimit = 100;
constexpr int32_t kRecentLimit = 100;

PlayerParamData *favorites() { return param_list(0, 2); }
PlayerParamData *recents() { return param_list(8, 2); }

}  // namespace

int32_t GetFavoriteAppealCardLimit() {
  int32_t limit = INT32_MIN;  // stays when the event carries no integer
  if (!GetEventParam("FAVORITE_APPEALCARD_MAX", &limit) || limit == INT32_MIN) return kDefaultFavoriteLimit;
  if (limit < 0) return 0;
  return limit > kParamValueCount ? kParamValueCount : limit;
}

bool IsFavoriteAppealCard(int32_t id) {
  PlayerParamData *list = favorites();
  return HasAppealCardInfo(id) && list && list->Contains(id);
}

bool ToggleFavoriteAppealCard(int32_t id) {
  PlayerParamData *list = favorites();
  if (!list || !HasAppealCardInfo(id)) return false;
  if (list->Contains(id)) return list->ClearValue(id) > 0;
  int32_t limit = GetFavoriteAppealCardLimit();
  for (int32_t slot = 0; slot < limit; ++slot) {
    int32_t held = list->GetValue(slot);
    if (held == 0 || !HasAppealCardInfo(held)) {
      list->SetValue(slot, id);
      return true;
    }
  }
  return false;
}

void PushRecentAppealCard(int32_t id) {
  PlayerParamData *list = recents();
  if (!list) return;
  int32_t kept[kRecentLimit];
  int32_t n = 0;
  kept[n++] = id;
  for (int32_t i = 0; i < kParamValueCount && n < kRecentLimit; ++i) {
    int32_t v = list->GetValue(i);
    if (v != 0 && v != id) kept[n++] = v;
  }
  for (int32_t i = 0; i < kParamValueCount; ++i) list->SetValue(i, i < n ? kept[i] : 0);
}

bool IsRecentAppealCard(int32_t id) {
  PlayerParamData *list = recents();
  return id != 0 && list && list->Contains(id);
}
