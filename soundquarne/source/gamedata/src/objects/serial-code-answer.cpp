// The serial-code answer.
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "gamedata-serial-code.h"

// Holds what a serial code's answer brings: a name, a list of items, two gamecoin amounts and a
// result. ReadSerialCode takes them in that order and stops at the first one that fails, so
// result_ is set from the answer only after the rest has been read.
void CSerialCodeGameData::Initialize() {
  result_ = -1;
  std::memset(serialName_, 0, sizeof serialName_);
  items_.clear();
  gamecoinPacket_ = gamecoinBlock_ = 0;
}

namespace {

// The && chain stops at the first field that can't be read, and the item then counts as
// unreadable.
bool read_serial_item(property_node node, SerialCodeItem *item) {
  return ReadPropertyU32(nullptr, node, "type", &item->type) > 0 &&
         ReadPropertyU32(nullptr, node, "id", &item->id) > 0 &&
         ReadPropertyU32(nullptr, node, "param", &item->param) > 0 &&
         ReadPropertyU32(nullptr, node, "param_after", &item->param_after) > 0;
}

}  // namespace

bool CSerialCodeGameData::ReadSerialCode(property_node answer) {
  Reset();
  // Only a negative return fails here; the number fields below need a positive one.
  if (ReadPropertyString(answer, "serial_name", serialName_, sizeof serialName_) < 0) return false;
  for (property_node node = FindPropertyNode(answer, "item"); node; node = NextSameNameNode(node)) {
    SerialCodeItem item{};
    if (!read_serial_item(node, &item)) return false;
    items_.push_back(item);
  }
  if (ReadPropertyU32(nullptr, answer, "gamecoin_packet", &gamecoinPacket_) <= 0 ||
      ReadPropertyU32(nullptr, answer, "gamecoin_block", &gamecoinBlock_) <= 0)
    return false;
  int8_t result = 0;
  if (ReadPropertyS8(nullptr, answer, "result", &result) <= 0) return false;
  result_ = result;
  return true;
}

const SerialCodeItem *CSerialCodeGameData::GetSerialItem(int32_t index) const {
  return index >= 0 && (size_t)index < items_.size() ? &items_[index] : nullptr;
}
