// The creator items of the player-load answer.
#include "gamedata-fixed-tables.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

constexpr uint32_t kHighestCreatorType = 10;

}  // namespace

bool CCreatorItemGameData::ReadCreatorItems(property_node answer) {
  property_node list = FindPropertyNode(answer, "creator_item");
  for (property_node info = FindPropertyNode(list, "info"); info; info = NextSameNameNode(info)) {
    if (count_ == kCreatorItems) return false;
    uint32_t type = 0, item_id = 0, param = 0;
    ReadPropertyU32(nullptr, info, "creator_type", &type);
    ReadPropertyU32(nullptr, info, "item_id", &item_id);
    ReadPropertyU32(nullptr, info, "param", &param);
    if (type > kHighestCreatorType) continue;
    items_[count_++] = {(int32_t)type, (int32_t)item_id, (int32_t)param};
  }
  return true;
}
