// The player objects as the player queries reach them. Each accessor gives
// null before the game data exists, and every query then answers as for a
// player without a card.
#ifndef GAMEHELPER_PLAYER_ACCESS_H
#define GAMEHELPER_PLAYER_ACCESS_H

#include "gamedata-manager.h"

inline PlayerInfoData *current_profile() {
  CPlayerInfoGameData *object = GetPlayerInfoGameData();
  return object ? object->GetPlayerInfoRecord() : nullptr;
}

inline PlayerInfoData *loaded_profile() {
  CPlayerInfoGameData *object = GetPlayerInfoGameData();
  return object ? object->GetPlayerInfoRecordAtLoad() : nullptr;
}

inline PlayerSettingData *play_settings() {
  CPlayerSettingGameData *object = GetPlayerSettingGameData();
  return object ? object->GetPlayerSettingRecord() : nullptr;
}

// The list of the key, created on first use; null without the object.
inline PlayerParamData *param_list(int32_t type, int32_t id) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  return params ? params->GetList(type, id) : nullptr;
}

// The main parameters: list (2, 1).
inline PlayerParamData *main_params() { return param_list(2, 1); }

inline PlayerItemData *find_item(int32_t type, int32_t id) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  return items ? items->FindItem(type, id) : nullptr;
}

#endif
