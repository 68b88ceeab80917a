// The parameter lists of the player-load answer and the save request. A
// list is created on first access and stays while the player is entered.
#include "gamedata-player-params.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

// Owns the parameter lists by type and id, fills them from the load answer and writes the changed
// ones to the save request. The returned pointer stays owned by lists_, and callers must not
// delete it.
PlayerParamData *CPlayerParamGameData::GetList(int32_t type, int32_t id) {
  std::unique_ptr<PlayerParamData> &list = lists_[{type, id}];
  if (!list) list = std::make_unique<PlayerParamData>(type, id);
  return list.get();
}

bool CPlayerParamGameData::ReadResponse(property_node answer) {
  property_node param = FindPropertyNode(answer, "param");
  for (property_node info = FindPropertyNode(param, "info"); info; info = NextSameNameNode(info)) {
    int32_t type = 0, id = 0;
    int32_t values[kParamValueCount] = {};
    // A list with an unreadable field is skipped alone, and the ones after it are still read.
    if (ReadPropertyS32(nullptr, info, "type", &type) <= 0 ||
        ReadPropertyS32(nullptr, info, "id", &id) <= 0 ||
        ReadPropertyS32(nullptr, info, "param", values, sizeof values) <= 0)
      continue;
    // Load also sets the compare copy, so a list fresh from the answer isn't written back until it
    // is edited.
    GetList(type, id)->Load(type, id, values);
  }
  return true;
}

bool CPlayerParamGameData::WriteRequest(property doc, property_node request) const {
  property_node param = CreatePropertyChild(doc, request, "param");
  if (!param) return false;
  for (const auto &[key, list] : lists_) {
    if (!list->IsChanged()) continue;
    property_node info = CreatePropertyChild(doc, param, "info#999999");
    if (!info) return false;
    int32_t values[kParamValueCount];
    list->CopyValues(values);
    if (WritePropertyS32(doc, info, "type", list->GetType()) < 0 ||
        WritePropertyS32(doc, info, "id", list->GetId()) < 0 ||
        WritePropertyS32Array(doc, info, "param", values, list->GetUsedLength()) < 0)
      return false;
  }
  return true;
}
