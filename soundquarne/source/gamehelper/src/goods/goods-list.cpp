// Building the goods list. A goods definition of the extend data is an XML
// fragment cut over the entry's five texts; it is parsed in a small work
// area of its own, and one that does not parse is skipped. Factories are
// compared as bytes, the width the fragments send them in.
#include <cstring>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "gamehelper-events.h"
#include "gamehelper-goods.h"
#include "kzm-heap.h"

namespace {

constexpr int32_t kGoodsExtendType = 16;
constexpr int32_t kRemoveGoods = 1;
constexpr uint32_t kFragmentWorkArea = 1560;
constexpr uint32_t kFragmentReadFlags = 17;
const char kFragmentPrefix[] = "<?xml version=\"1.0\" encoding=\"shift-jis\" standalone=\"yes\"?><info>";
const char kFragmentSuffix[] = "</info>";
// "\u3000交換待ち" (a full-width space and "waiting for exchange") in
// Shift-JIS, as the service's captions come.
const char kDefaultInventoryCaption[] = "\x81\x40\x8c\xf0\x8a\xb7\x91\xd2\x82\xbf";

// A text node of at most max_length characters; false when absent or longer.
bool read_text(property_node info, const char *name, size_t max_length, std::string *out) {
  std::vector<char> text(max_length + 1);
  if (property_node_refer(nullptr, info, name, PROP_TYPE_STR, text.data(), (uint32_t)text.size()) < 0)
    return false;
  text.back() = '\0';
  out->assign(text.data());
  return true;
}

bool is_factory_listed(const std::vector<int32_t> &factories, int32_t factory_id) {
  for (int32_t f : factories)
    if (f == (factory_id & 0xff)) return true;
  return false;
}

void store_common_goods(CGoodsDataList *list, const CCommonGameData *common) {
  for (int32_t i = 0; common && i < common->GetFactoryGoodsCount(); ++i) {
    const FactoryGoods *goods = common->GetFactoryGoods(i);
    GoodsRecord entry;
    entry.id = goods->goods_id;
    entry.factoryId = goods->factory_id;
    entry.goodsName = goods->name;
    SetGoodsImageTexture(&entry, goods->tex_name.c_str());
    list->StoreGoods(entry);
  }
}

void read_definition(property_node info, GoodsRecord *entry) {
  uint8_t factory = 0;
  if (ReadPropertyU8(nullptr, info, "factory_id", &factory) > 0) entry->factoryId = factory;
  std::string text;
  if (read_text(info, "goodsindex", 2, &text)) std::memcpy(entry->goodsIndex, text.c_str(), text.size() + 1);
  if (read_text(info, "goodsname", 1023, &text)) entry->goodsName = text;
  if (read_text(info, "imagetexture", 1023, &text)) SetGoodsImageTexture(entry, text.c_str());
  ReadPropertyU32(nullptr, info, "reserve", &entry->reserve);
}

void read_display_adjust(property_node adjust, CGoodsDataList *list) {
  uint32_t include_reserve = 0;
  ReadPropertyU32(nullptr, adjust, "include_reserve", &include_reserve);
  list->includeReserve = (int32_t)(include_reserve & 1u);
  std::string text;
  if (read_text(adjust, "inventory_str", 255, &text)) list->inventoryCaption = text;
  if (read_text(adjust, "overorder_str", 255, &text)) list->overorderCaption = text;
}

void apply_definition(CGoodsDataList *list, const ExtendData &e, const std::vector<int32_t> &factories) {
  int32_t factory_id = e.GetParam(1), goods_id = e.GetParam(2);
  if (e.GetParam(4) == kRemoveGoods) return list->RemoveGoods(goods_id, factory_id);
  // New goods take their id and factory from the entry's numbers.
  GoodsRecord entry;
  entry.id = goods_id;
  entry.factoryId = factory_id;
  if (const GoodsRecord *stored = list->FindGoods(goods_id, factory_id)) entry = *stored;
  std::string text = kFragmentPrefix;
  for (int32_t k = 0; k < kExtendParams; ++k) text += e.GetString(k);
  text += kFragmentSuffix;
  void *work = kzm_heap_alloc(nullptr, kFragmentWorkArea, 0);
  if (!work) return;
  property prop =
      property_mem_read(text.data(), (uint32_t)text.size(), kFragmentReadFlags, work, kFragmentWorkArea);
  property_node info = prop ? property_search(prop, nullptr, "/info") : nullptr;
  if (info) {
    read_definition(info, &entry);
    if (is_factory_listed(factories, entry.factoryId)) list->StoreGoods(entry);
    if (property_node adjust = FindPropertyNode(info, "display_adj")) read_display_adjust(adjust, list);
  }
  if (prop) property_destroy(prop);
  kzm_heap_free(work);
}

}  // namespace

bool BuildGoodsList(CGoodsDataList *list) {
  if (!list) return false;
  list->inventoryCaption = kDefaultInventoryCaption;
  list->overorderCaption.clear();
  list->includeReserve = 1;
  std::vector<int32_t> factories;
  if (GetEventParamList("FACTORY", factories) <= 0) return false;
  store_common_goods(list, GetCommonGameData());
  CExtendGameData *extend = GetExtendGameData();
  for (int32_t i = 0; extend && i < extend->GetCount(kGoodsExtendType); ++i)
    apply_definition(list, *extend->GetEntry(kGoodsExtendType, i), factories);
  return true;
}
