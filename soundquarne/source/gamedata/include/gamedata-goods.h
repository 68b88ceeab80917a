// The prize goods list: goods records told apart by id and factory id
// together, with the two stock captions and the include-reserve flag.
#ifndef GAMEDATA_GOODS_H
#define GAMEDATA_GOODS_H

#include <cstdint>
#include <string>
#include <vector>

struct GoodsRecord {
  int32_t id = 0;
  int32_t factoryId = 0;  // an 8-bit value
  uint32_t reserve = 0;
  char goodsIndex[4] = {};  // at most 2 characters
  std::string goodsName;
  std::string imageFolder;  // "imagetexture" up to its last "/"
  char imageName[64] = {};  // after the last "/", or the whole text
};

// Splits an "imagetexture" text at its last "/": the folder without it,
// the name after it; without "/" the folder is empty.
void SetGoodsImageTexture(GoodsRecord *record, const char *texture);

// Same goods: equal id and equal factory id.
bool IsSameGoods(const GoodsRecord &a, const GoodsRecord &b);

class CGoodsDataList {
 public:
  CGoodsDataList() = default;
  virtual ~CGoodsDataList() = default;
  CGoodsDataList(const CGoodsDataList &) = delete;
  CGoodsDataList &operator=(const CGoodsDataList &) = delete;

  // Replaces the record of the same goods, or appends it.
  void MergeGoodsRecord(const GoodsRecord &record);
  const GoodsRecord *FindGoods(int32_t id, int32_t factory_id) const;
  const std::vector<GoodsRecord> &Goods() const { return goods_; }

  std::string inventoryCaption;
  std::string overorderCaption;
  int32_t includeReserve = 1;

 private:
  std::vector<GoodsRecord> goods_;
};

#endif
