#include "testmenu-goods.h"

#include <algorithm>

bool GoodsRecordLess(const FactoryStock &a, const FactoryStock &b) {
  if (a.goods_id < 1) return false;
  if (b.goods_id < 1) return true;
  if (a.goods_id != b.goods_id) return a.goods_id < b.goods_id;
  if ((a.status == 0) != (b.status == 0)) return b.status == 0;
  return a.status != 0 && a.get_date < b.get_date;
}

bool IsUnitOf(const FactoryStock &unit, const GoodsRecord &item) {
  return unit.goods_id == item.id && unit.factory_id == (item.factoryId & 0xff);
}

void GoodsStock::Build(const CGoodsDataList &list, const CCommonGameData &common) {
  units_.clear();
  for (int32_t i = 0; i < common.GetFactoryStockCount(); ++i) units_.push_back(*common.GetFactoryStock(i));
  std::stable_sort(units_.begin(), units_.end(), GoodsRecordLess);
  lines_.clear();
  for (const GoodsRecord &item : list.Goods()) {
    GoodsStockLine line;
    line.item = item;
    line.countWaiting = list.includeReserve;
    for (const FactoryStock &unit : units_) {
      if (!IsUnitOf(unit, item)) continue;
      ++line.records;
      if (unit.status == 0) ++line.inStock;
      if (unit.status == 3) ++line.waiting;
    }
    lines_.push_back(line);
  }
}

std::vector<FactoryStock> GoodsStock::History(int32_t item) const {
  std::vector<FactoryStock> history;
  if (item < 0 || item >= ItemCount()) return history;
  for (const FactoryStock &unit : units_)
    if (IsUnitOf(unit, lines_[item].item)) history.push_back(unit);
  std::stable_sort(history.begin(), history.end(), GoodsRecordLess);
  return history;
}

int32_t GoodsStock::PositiveTotal() const {
  int32_t total = 0;
  for (const GoodsStockLine &line : lines_) total += std::max(line.change, 0);
  return total;
}

bool GoodsStock::HasChanges() const {
  for (const GoodsStockLine &line : lines_)
    if (line.change != 0) return true;
  return false;
}

bool GoodsStock::Decrease(int32_t item, uint32_t now) {
  if (item < 0 || item >= ItemCount()) return false;
  GoodsStockLine &line = lines_[item];
  if (line.change < 1) {
    if (-line.change >= line.inStock) return false;
    for (FactoryStock &unit : units_) {
      if (!IsUnitOf(unit, line.item) || unit.status != 0) continue;
      unit.status = kGoodsStatusTakenOut;
      unit.get_date = now;
      break;
    }
  }
  --line.change;
  return true;
}

bool GoodsStock::Increase(int32_t item) {
  if (item < 0 || item >= ItemCount()) return false;
  GoodsStockLine &line = lines_[item];
  if (PositiveTotal() >= kGoodsChangeTotalLimit && line.change >= 0) return false;
  if (line.change + line.records >= kGoodsRecordLimit) return false;
  for (FactoryStock &unit : units_) {
    if (!IsUnitOf(unit, line.item) || unit.status != kGoodsStatusTakenOut) continue;
    unit.status = 0;
    unit.get_date = 0;
    break;
  }
  ++line.change;
  return true;
}

void GoodsStock::ScrollHistory(int32_t item, int32_t delta, int32_t visible) {
  if (item < 0 || item >= ItemCount()) return;
  int32_t records = (int32_t)History(item).size();
  GoodsStockLine &line = lines_[item];
  line.historyTop = std::clamp(line.historyTop + delta, 0, std::max(records - visible, 0));
}

bool GoodsStock::BuildRequest(CampaignRecord *record) const {
  *record = CampaignRecord{};
  int32_t entry = 0;
  for (const GoodsStockLine &line : lines_) {
    if (line.change == 0) continue;
    if (entry == kOvmCampaignGoods) {
      *record = CampaignRecord{};
      return false;
    }
    record->goods[entry++] = {line.item.factoryId & 0xff, line.item.id, line.change};
  }
  return true;
}
