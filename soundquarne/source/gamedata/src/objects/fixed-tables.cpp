// Reset states of the objects made of fixed tables.
#include <cstring>

#include "gamedata-fixed-tables.h"

void InitPlayerSettingData(PlayerSettingData *settings) {
  std::memset(settings, 0, sizeof *settings);
  settings->ars_option = 1;
  settings->eff_c_right = 1;
  settings->last_music_id = 4;
}

void CPlayerSettingGameData::Reset() {
  InitPlayerSettingData(&current_);
  InitPlayerSettingData(&loaded_);
}

void CCreatorItemGameData::Initialize() {
  count_ = 0;
  std::memset(items_, 0, sizeof items_);
}

void CCreatorItemGameData::Finalize() { std::memset(items_, 0, sizeof items_); }

bool CCreatorItemGameData::HasCreatorType(int32_t creator_type) const {
  for (int32_t i = 0; i < count_; ++i)
    if (items_[i].creatorType == creator_type) return true;
  return false;
}

CreatorItem *CCreatorItemGameData::GetItem(int32_t index) {
  return index >= 0 && index < count_ ? &items_[index] : nullptr;
}

void CExtendGameData::Initialize() {
  std::memset(counts_, 0, sizeof counts_);
  for (auto &type : entries_) {
    for (ExtendData &entry : type) {
      entry.extendId = 0xffffffffu;
      std::memset(entry.paramNum, 0, sizeof entry.paramNum);
      for (char(&text)[kExtendTextSize] : entry.paramStr) text[0] = '\0';
    }
  }
}

int32_t CExtendGameData::GetCount(int32_t type) const {
  return type >= 0 && type < kExtendTypes ? counts_[type] : 0;
}

ExtendData *CExtendGameData::GetEntry(int32_t type, int32_t index) {
  if (type < 0 || type >= kExtendTypes || index < 0 || index >= counts_[type]) return nullptr;
  return &entries_[type][index];
}
