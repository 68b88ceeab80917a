// The current festival event of the common answer: its id and name, the
// event and shop periods, two switches and the festival shop's catalog.
// Refilled on every common answer; the scenes read the members directly.
#ifndef GAMEDATA_FESTIVAL_H
#define GAMEDATA_FESTIVAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

struct FestivalCatalogEntry {
  int32_t catalog_id;
  int32_t catalog_type;
  int32_t price;
  int32_t item_type;
  int32_t item_id;
  int32_t param;
  int32_t num;
};

class CQrnFesInfoGameData final : public CBaseGameData {
 public:
  CQrnFesInfoGameData() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override;
  void Reset() override;
  bool IsValid() override { return true; }

  // The answer's "festival" node; without it everything keeps the reset
  // values. The catalog is emptied first either way. Always true.
  bool ReadFestival(property_node answer);

  int32_t fes_id;                 // 0: no festival
  std::string fes_name;           // Shift-JIS
  uint32_t time_start, time_end;  // seconds
  uint32_t shop_start, shop_end;
  bool is_open, is_shop;
  std::vector<FestivalCatalogEntry> catalog;  // answer order
};

// The style with "%s", the festival's name, then "%02d.%02d" twice: the
// first day's month and day, and the last day's (the day before the
// stored end).
std::string FormatFestivalDays(const char *style, const CQrnFesInfoGameData &festival);

#endif
