// The stock of a goods campaign as the stock list edits it: the prize
// units of the common data ordered for the list, one line an item with
// its counts and the operator's change, the edits that take units out of
// stock and put them back, and the SaveCampaign request of the changes.
#ifndef TESTMENU_GOODS_H
#define TESTMENU_GOODS_H

#include <cstdint>
#include <vector>

#include "gamedata-common.h"
#include "gamedata-goods.h"
#include "ovm-serv-records.h"

// A unit taken out of stock by the list, shown as invalid until saved.
constexpr int32_t kGoodsStatusTakenOut = 4;
constexpr int32_t kGoodsRecordLimit = 50;
constexpr int32_t kGoodsChangeTotalLimit = 99999;

struct GoodsStockLine {
  GoodsRecord item;
  int32_t records = 0;
  int32_t inStock = 0;
  int32_t waiting = 0;
  int32_t change = 0;
  int32_t historyTop = 0;
  int32_t countWaiting = 1;

  int32_t Shown() const { return inStock + change + (countWaiting ? waiting : 0); }
};

// Ids below 1 last; by id; for one id the units still in stock after the
// others, which go by time.
bool GoodsRecordLess(const FactoryStock &a, const FactoryStock &b);
bool IsUnitOf(const FactoryStock &unit, const GoodsRecord &item);

class GoodsStock {
 public:
  // The units of the common data, sorted, and a line per item.
  void Build(const CGoodsDataList &list, const CCommonGameData &common);
  const std::vector<GoodsStockLine> &Lines() const { return lines_; }
  int32_t ItemCount() const { return (int32_t)lines_.size(); }
  // The item's units, sorted.
  std::vector<FactoryStock> History(int32_t item) const;
  // The sum of the positive changes.
  int32_t PositiveTotal() const;
  bool HasChanges() const;
  // One unit out of stock (the first in stock marked taken out at now)
  // or one more; false when the bounds keep the count.
  bool Decrease(int32_t item, uint32_t now);
  bool Increase(int32_t item);
  void ScrollHistory(int32_t item, int32_t delta, int32_t visible);
  // The request of the changed lines; false (nothing built) when more
  // lines changed than the request holds.
  bool BuildRequest(CampaignRecord *record) const;

 private:
  std::vector<GoodsStockLine> lines_;
  std::vector<FactoryStock> units_;
};

#endif
