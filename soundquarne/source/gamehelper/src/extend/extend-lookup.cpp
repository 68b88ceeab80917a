// Keyed lookups among the extend entries of type 1.
#include <algorithm>

#include "gamedata-manager.h"
#include "gamehelper-extend.h"

namespace {

// Higher paramNum[2] comes first, then higher paramNum[1], then higher extendId.
bool ranks_before(const ExtendData *a, const ExtendData *b) {
  if (a->paramNum[2] != b->paramNum[2]) return a->paramNum[2] > b->paramNum[2];
  if (a->paramNum[1] != b->paramNum[1]) return a->paramNum[1] > b->paramNum[1];
  return a->extendId > b->extendId;
}

}  // namespace

// The index counts in ranked order, not entry order: with matches whose paramNum[2] are 1, 5 and
// 3, index 0 gives the 5 and index 2 the 1.
const ExtendData *FindExtendEntryByKey(int32_t key, int32_t index) {
  CExtendGameData *extend = GetExtendGameData();
  if (!extend || index < 0) return nullptr;
  const ExtendData *matches[kExtendEntries];
  int32_t count = 0;
  // The second bound keeps count within the matches array.
  for (int32_t i = 0; i < extend->GetCount(1) && i < kExtendEntries; ++i) {
    const ExtendData *entry = extend->GetEntry(1, i);
    if (entry->paramNum[0] == key) matches[count++] = entry;
  }
  if (index >= count) return nullptr;
  std::stable_sort(matches, matches + count, ranks_before);
  return matches[index];
}

const char *GetExtendKey4Text(int32_t index) {
  const ExtendData *entry = FindExtendEntryByKey(4, index);
  return entry ? entry->GetString(1) : nullptr;
}
