// A chart for sale: music 14's catalog record with three unbought items
// below its maximum chart and one bought, and what a purchase may change
// (the blocks, the record's items and state, the charts' open states),
// taken whole to compare before and after.
#ifndef MUSICSELECT_TESTS_PURCHASE_FIXTURE_H
#define MUSICSELECT_TESTS_PURCHASE_FIXTURE_H

#include <vector>

#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-records.h"
#include "gamehelper-player.h"
#include "musicselect-purchase.h"
#include "panels/panels-fixture.h"

namespace musicselect_test {

constexpr int32_t kSaleMusic = 14, kSaleKind = 2, kSaleId = 77, kSalePrice = 100 + 200 + 400;
constexpr uint32_t kHeldBlocks = 1000;

struct Holdings {
  uint32_t blocks;
  std::vector<int32_t> ownership;
  int32_t state;
  std::vector<int32_t> open;
  bool operator==(const Holdings &) const = default;
};

inline Holdings TakeHoldings() {
  Holdings h{GetPlayerBlocks(), {}, -1, {}};
  if (const CatalogEntry *entry = FindCatalogEntry(kSaleKind, kSaleId)) {
    for (const CatalogItem &item : entry->items) h.ownership.push_back(item.ownership);
    h.state = entry->state;
  }
  for (int32_t d = 0; d < 5; ++d) h.open.push_back(GetMusicRecordGameData()->GetRecord(kSaleMusic, d)->GetOpenState());
  return h;
}

// The record: difficulties 0, 1 and 4 for 100, 200 and 400 blocks, 2 bought.
inline CatalogEntry *AddSaleRecord(int32_t id) {
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(kSaleKind);
  entry->kind = kSaleKind;
  entry->id = id;
  entry->items = {{kSaleMusic, 0, 100, 0}, {kSaleMusic, 1, 200, 0}, {kSaleMusic, 2, 300, kCatalogItemBought},
                  {kSaleMusic, 4, 400, 0}};
  entry->Recompute();
  return entry;
}

class PurchaseTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    AddSaleRecord(kSaleId);
    SetPlayerBlocks(kHeldBlocks);
  }
  // Open on the chart and say yes: the window runs until it is idle again
  // (frames counted), the machine stepped every frame.
  int32_t BuyAndWait(int32_t difficulty, int32_t frame_limit = 2000) {
    window_.Setup(nullptr);
    window_.Open(kSaleMusic, difficulty);
    int32_t frame = 0;
    for (; frame < 100 && !window_.IsChoosing(); ++frame) Frame(window_);
    window_.Decide();
    for (; frame < frame_limit; ++frame) {
      OvmServ::Update();
      Frame(window_);
      if (window_.IsIdle()) break;
    }
    return frame;
  }

  MusicSelectComponent::CMusicSelectInput window_;
};

}  // namespace musicselect_test

#endif
