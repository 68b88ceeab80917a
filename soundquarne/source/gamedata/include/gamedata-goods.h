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
  // After the last "/", or the whole text, zero-filled; a name of 64
  // characters or more fills it without a terminator.
  char imageName[64] = {};

  bool IsReserved() const { return (reserve & 1u) != 0; }
  bool HasName() const { return !goodsName.empty(); }
};
// The goods list's entry, as the goods screens name it.
using GoodsEntry = GoodsRecord;

// Splits an "imagetexture" text at its last "/": the folder without it,
// the name after it; without "/" the whole text is the name and the
// folder stays as it was.
void SetGoodsImageTexture(GoodsRecord *record, const char *texture);

// Same goods: equal id and equal factory byte.
bool IsSameGoods(const GoodsRecord &a, const GoodsRecord &b);

class CGoodsDataList {
 public:
  CGoodsDataList() = default;
  virtual ~CGoodsDataList() = default;
  CGoodsDataList(const CGoodsDataList &) = delete;
  CGoodsDataList &operator=(const CGoodsDataList &) = delete;

  // Replaces the record of the same goods, or appends it.
  void MergeGoodsRecord(const GoodsRecord &record);
  // Nothing for id 0; a record without a name removes its goods; else
  // every record of the same goods is overwritten, or it is appended.
  void StoreGoods(const GoodsRecord &record);
  void RemoveGoods(int32_t id, int32_t factory_id);
  // The first record of that id and factory byte, or null.
  const GoodsRecord *FindGoods(int32_t id, int32_t factory_id) const;
  const std::vector<GoodsRecord> &Goods() const { return goods_; }
  int32_t GetGoodsCount() const { return (int32_t)goods_.size(); }
  // Null outside 0 .. count - 1.
  const GoodsRecord *GetGoodsAt(int32_t index) const;

  std::string inventoryCaption;
  std::string overorderCaption;
  int32_t includeReserve = 1;

 private:
  std::vector<GoodsRecord> goods_;
};

#endif
