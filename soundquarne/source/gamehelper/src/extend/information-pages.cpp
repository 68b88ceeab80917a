/*
 * Finds the index-th entry of type 1 whose first parameter is 5, in entry order.
 */
#include "gamedata-manager.h"
#include "gamehelper-extend.h"

namespace {

constexpr int32_t kInformationType = 1;
constexpr int32_t kInformationKind = 5;

}  // namespace

const ExtendData *GetExtendType5Entry(int32_t index) {
  CExtendGameData *extend = GetExtendGameData();
  if (!extend || index < 0) return nullptr;
  for (int32_t i = 0; i < extend->GetCount(kInformationType); ++i) {
    const ExtendData *entry = extend->GetEntry(kInformationType, i);
    // The decrement stands last so that only matching entries use up the index.
    if (entry && entry->GetParam(0) == kInformationKind && index-- == 0) return entry;
  }
  return nullptr;
}
