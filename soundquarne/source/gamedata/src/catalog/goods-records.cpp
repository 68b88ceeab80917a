// Goods records: whole-value copies (the strings duplicated), matched by id
// and the low byte of the factory id, the width the factories are sent in.
#include <algorithm>
#include <cstring>

#include "gamedata-goods.h"

namespace {
// Goods are kept in one list where id plus the low factory byte form the key, so factory ids 1 and
// 257 name the same goods. Storing, merging, removing and finding all go through this one test and
// therefore agree on what a duplicate is. The finders return pointers into the list, which hold
// only until it is next changed.
bool is_goods(const GoodsRecord &goods, int32_t id, int32_t factory_id) {
  return goods.id == id && (goods.factoryId & 0xff) == (factory_id & 0xff);
}
}  // namespace

void SetGoodsImageTexture(GoodsRecord *record, const char *texture) {
  const char *slash = std::strrchr(texture, '/');
  const char *name = slash ? slash + 1 : texture;
  // A path without a slash leaves the folder as it was; "a/b/c" gives folder "a/b" and name "c".
  if (slash) record->imageFolder.assign(texture, (size_t)(slash - texture));
  // Clearing the whole field first keeps the tail of a longer old name from showing after a
  // shorter one.
  std::memset(record->imageName, 0, sizeof record->imageName);
  std::memcpy(record->imageName, name, std::min(std::strlen(name), sizeof record->imageName));
}

bool IsSameGoods(const GoodsRecord &a, const GoodsRecord &b) { return is_goods(a, b.id, b.factoryId); }

void CGoodsDataList::MergeGoodsRecord(const GoodsRecord &record) {
  for (GoodsRecord &goods : goods_) {
    if (IsSameGoods(goods, record)) {
      // Only the first match is replaced, and unlike StoreGoods a record without a name is stored
      // too.
      goods = record;
      return;
    }
  }
  goods_.push_back(record);
}

void CGoodsDataList::StoreGoods(const GoodsRecord &record) {
  if (record.id == 0) return;
  // A record without a name is a deletion order for its key.
  if (!record.HasName()) return RemoveGoods(record.id, record.factoryId);
  bool matched = false;
  for (GoodsRecord &goods : goods_) {
    // The loop runs on after a match, so duplicates are all brought to the same value.
    if (!IsSameGoods(goods, record)) continue;
    goods = record;
    matched = true;
  }
  if (!matched) goods_.push_back(record);
}

void CGoodsDataList::RemoveGoods(int32_t id, int32_t factory_id) {
  std::erase_if(goods_, [&](const GoodsRecord &goods) { return is_goods(goods, id, factory_id); });
}

const GoodsRecord *CGoodsDataList::FindGoods(int32_t id, int32_t factory_id) const {
  for (const GoodsRecord &goods : goods_)
    if (is_goods(goods, id, factory_id)) return &goods;
  return nullptr;
}

const GoodsRecord *CGoodsDataList::GetGoodsAt(int32_t index) const {
  return index >= 0 && index < GetGoodsCount() ? &goods_[(size_t)index] : nullptr;
}
