// Goods records: whole-value copies (the strings duplicated), matched by id
// and factory id.
#include <cstring>

#include "gamedata-goods.h"
#include "kzm-std.h"

void SetGoodsImageTexture(GoodsRecord *record, const char *texture) {
  const char *slash = std::strrchr(texture, '/');
  const char *name = slash ? slash + 1 : texture;
  record->imageFolder.assign(texture, slash ? (size_t)(slash - texture) : 0);
  std_strlcpy(record->imageName, name, (int32_t)sizeof record->imageName);
}

bool IsSameGoods(const GoodsRecord &a, const GoodsRecord &b) {
  return a.id == b.id && a.factoryId == b.factoryId;
}

void CGoodsDataList::MergeGoodsRecord(const GoodsRecord &record) {
  for (GoodsRecord &goods : goods_) {
    if (IsSameGoods(goods, record)) {
      goods = record;
      return;
    }
  }
  goods_.push_back(record);
}

const GoodsRecord *CGoodsDataList::FindGoods(int32_t id, int32_t factory_id) const {
  for (const GoodsRecord &goods : goods_)
    if (goods.id == id && goods.factoryId == factory_id) return &goods;
  return nullptr;
}
