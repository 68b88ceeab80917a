// Game data objects whose whole contents are fixed tables inside the
// object: play settings, creator items and the service's extend entries
// (the hit charts and the skill analyzer have headers of their own).
// Nothing is owned, so their destructors only return to the base.
#ifndef GAMEDATA_FIXED_TABLES_H
#define GAMEDATA_FIXED_TABLES_H

#include <cstdint>

#include "gamedata-base.h"
#include "gamedata-hit-chart.h"
#include "kzm-property.h"

struct PlayerSettingData {
  int32_t hispeed;
  uint32_t lanespeed;
  int32_t gauge_option;
  int32_t ars_option;
  int32_t notes_option;
  int32_t early_late_disp;
  int32_t draw_adjust;
  int32_t eff_c_left;
  int32_t eff_c_right;
  int32_t last_music_id;
  int32_t last_music_type;
  int32_t sort_type;
  int32_t narrow_down;
  uint8_t headphone;        // in effect
  uint8_t headphone_saved;  // to restore

  uint8_t GetHeadphone() const { return headphone; }
  uint8_t GetSavedHeadphone() const { return headphone_saved; }
  // Applies the value to the cabinet's output, keeping what to restore.
  void SetHeadphone(uint8_t value);
  void TakeHeadphoneFromCabinet();
};

void InitPlayerSettingData(PlayerSettingData *settings);

class CPlayerSettingGameData : public CBaseGameData {
 public:
  CPlayerSettingGameData() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The play settings of the player-load answer, then the loaded copy.
  bool ReadResponse(property_node answer);
  // The save request's settings; a headphone setting the player left for
  // the cabinet's own goes back to the one to restore.
  bool WriteRequest(property doc, property_node request);

  PlayerSettingData *GetCurrent() { return &current_; }
  PlayerSettingData *GetPlayerSettingRecord() { return &current_; }
  PlayerSettingData *GetLoaded() { return &loaded_; }

 private:
  PlayerSettingData current_;
  PlayerSettingData loaded_;
};

struct CreatorItem {
  int32_t creatorType;  // 0..10
  int32_t itemId;
  int32_t param;
};

enum { kCreatorItems = 256 };

class CCreatorItemGameData : public CBaseGameData {
 public:
  CCreatorItemGameData() { Reset(); }
  void Initialize() override;
  // The entries are cleared, the count stays.
  void Finalize() override;
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  int32_t GetCount() const { return count_; }
  // Null outside 0 .. count - 1.
  CreatorItem *GetItem(int32_t index);
  // Some stored item is of that creator type.
  bool HasCreatorType(int32_t creator_type) const;
  // The player-load answer's creator items appended in answer order, types
  // outside 0..10 left out; false when a 257th would not fit.
  bool ReadCreatorItems(property_node answer);

 private:
  int32_t count_ = 0;
  CreatorItem items_[kCreatorItems];
};

enum { kExtendTypes = 18, kExtendEntries = 256, kExtendParams = 5, kExtendTextSize = 1024 };

// An empty entry: extend_id all bits set, numbers 0, texts empty.
struct ExtendData {
  uint32_t extendId;
  int32_t paramNum[kExtendParams];
  char paramStr[kExtendParams][kExtendTextSize];  // Shift-JIS

  // Number and text k (0..4); 0 and "" for another k.
  int32_t GetParam(int32_t k) const;
  const char *GetString(int32_t k) const;
};

class CExtendGameData : public CBaseGameData {
 public:
  CExtendGameData() { Reset(); }
  void Initialize() override;
  void Finalize() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // The answer's "extend" entries, appended by their type in document
  // order: at most 256 "info" nodes are read, and one whose type lies
  // outside 0..17 is skipped but counts toward them. A missing child keeps
  // the empty value. Always true.
  bool ReadExtend(property_node answer);

  // 0 for a type outside 0..17.
  int32_t GetCount(int32_t type) const;
  // The first entry of the type with that id; null for none (or a type
  // outside 0..17).
  ExtendData *FindExtendEntry(int32_t type, uint32_t extend_id);
  // Null for a type outside 0..17 or an index outside 0 .. count - 1.
  ExtendData *GetEntry(int32_t type, int32_t index);

 private:
  int32_t counts_[kExtendTypes];
  ExtendData entries_[kExtendTypes][kExtendEntries];
};

#endif
