// Whether a music's part may go into a MIX on this cabinet: the source
// list says which musics are offered, the system's default table how each
// part is opened, and the player's items which held parts were earned.
#include <algorithm>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "genmusic-registry.h"
#include "genmusic-system.h"

namespace {

constexpr int32_t kPartSourceSet = 8;
constexpr int32_t kPartOpenToAll = 3, kPartHeldByItem = 1, kPartItemType = 15;

bool HoldsPartItem(int32_t music_id) {
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  const PlayerItemData *item = items ? items->FindItem(kPartItemType, music_id) : nullptr;
  return item && item->IsAvailable(false) && item->param > 0;
}

}  // namespace

bool IsGeneratedPartOpen(int32_t music_id) {
  const std::vector<int32_t> &sources = GetUsableSourceMusics(kPartSourceSet);
  if (std::find(sources.begin(), sources.end(), music_id) == sources.end()) return false;
  int32_t part = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetPartValue(music_id);
  return part == kPartOpenToAll || (part == kPartHeldByItem && HoldsPartItem(music_id));
}
