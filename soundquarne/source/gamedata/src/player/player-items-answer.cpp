// The items of the player-load answer and of the save request. The answer
// names items by (type, id); one the arrays do not hold (an unknown appeal
// card, an id beyond the capacity) is left out.
#include "gamedata-player-items.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

struct AnswerItem {
  uint8_t type = 0;
  uint32_t id = 0;
  uint32_t param = 0;
};

AnswerItem read_item(property_node info) {
  AnswerItem item;
  ReadPropertyU8(nullptr, info, "type", &item.type);
  ReadPropertyU32(nullptr, info, "id", &item.id);
  ReadPropertyU32(nullptr, info, "param", &item.param);
  return item;
}

// The answer's infos under the named list, in order.
template <typename Take>
void each_info(property_node answer, const char *list, Take take) {
  property_node node = FindPropertyNode(answer, list);
  for (property_node info = FindPropertyNode(node, "info"); info; info = NextSameNameNode(info))
    take(read_item(info));
}

bool takes_cloud(int32_t type) { return type == 0 || type == 1 || type == 11; }

}  // namespace

bool CPlayerItemGameData::ReadResponse(property_node answer) {
  each_info(answer, "item", [this](const AnswerItem &a) {
    PlayerItemData *item = FindItem(a.type, (int32_t)a.id);
    if (!item || item->type != a.type) return;
    item->param = item->loaded_param = (int32_t)a.param;
    item->state = kItemStateOwned;
  });
  each_info(answer, "item_cloud", [this](const AnswerItem &a) {
    if (!takes_cloud(a.type)) return;
    PlayerItemData *item = FindItem(a.type, (int32_t)a.id);
    if (!item || item->type != a.type) return;
    item->cloud_param = (int32_t)a.param;
    item->cloud_state = kItemStateOwned;
  });
  each_info(answer, "present", [this](const AnswerItem &a) {
    PlayerItemData present{};
    present.type = a.type;
    present.id = (int32_t)a.id;
    present.param = present.loaded_param = (int32_t)a.param;
    presents_.push_back(present);
  });
  return true;
}

bool CPlayerItemGameData::WriteRequest(property doc, property_node request) const {
  property_node list = CreatePropertyChild(doc, request, "item");
  for (int32_t type = 0; type < kItemTypeCount; ++type) {
    bool difference = GetItemTypeRule(type) == kItemRuleDifference;
    for (const PlayerItemData &item : items_[type]) {
      if (!item.changed) continue;
      property_node info = CreatePropertyChild(doc, list, "info");
      WritePropertyU32(doc, info, "id", (uint32_t)item.id);
      WritePropertyU32(doc, info, "type", (uint32_t)item.type);
      WritePropertyU32(doc, info, "param", (uint32_t)item.param);
      if (difference)
        WritePropertyS32(doc, info, "diff_param", (int32_t)((uint32_t)item.param - (uint32_t)item.loaded_param));
    }
  }
  return true;
}
