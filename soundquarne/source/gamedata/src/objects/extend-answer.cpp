// The extend entries of the common answer. The table is fixed in size and
// written in place; counting every "info" node read, whatever its type,
// keeps each type within its 256 entries.
#include <cstdio>

#include "app-property-strings.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

void read_extend_entry(property_node info, ExtendData *entry) {
  char name[16];
  ReadPropertyU32(nullptr, info, "extend_id", &entry->extendId);
  for (int32_t k = 0; k < kExtendParams; ++k) {
    std::snprintf(name, sizeof name, "param_num_%d", (int)(k + 1));
    ReadPropertyS32(nullptr, info, name, &entry->paramNum[k]);
    std::snprintf(name, sizeof name, "param_str_%d", (int)(k + 1));
    ReadPropertyString(info, name, entry->paramStr[k], kExtendTextSize);
  }
}

}  // namespace

bool CExtendGameData::ReadExtend(property_node answer) {
  property_node extend = FindPropertyNode(answer, "extend");
  if (!extend) return true;
  int32_t read = 0;
  for (property_node info = FindPropertyNode(extend, "info"); info && read < kExtendEntries;
       info = NextSameNameNode(info), ++read) {
    // Wide enough that a negative type is never taken for a large one.
    int64_t type = 0;
    ReadPropertyS64(nullptr, info, "extend_type", &type);
    if (type < 0 || type >= kExtendTypes) continue;
    read_extend_entry(info, &entries_[type][counts_[type]]);
    ++counts_[type];
  }
  return true;
}

ExtendData *CExtendGameData::FindExtendEntry(int32_t type, uint32_t extend_id) {
  for (int32_t i = 0; i < GetCount(type); ++i)
    if (entries_[type][i].extendId == extend_id) return &entries_[type][i];
  return nullptr;
}

int32_t ExtendData::GetParam(int32_t k) const {
  return k >= 0 && k < kExtendParams ? paramNum[k] : 0;
}

const char *ExtendData::GetString(int32_t k) const {
  return k >= 0 && k < kExtendParams ? paramStr[k] : "";
}
