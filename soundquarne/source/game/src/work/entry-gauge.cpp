// The gauge kind a player entry carries, and its blastive level.
#include "play-work.h"

namespace {
constexpr int32_t kBlastiveFirstKind = 3, kBlastiveLastKind = 12;
}

int32_t GetGaugeOption(const uint8_t entry[kPlayerEntryBytes]) { return entry[kEntryGaugeKindOffset]; }

int32_t GetBlastiveGaugeLevel(const uint8_t entry[kPlayerEntryBytes]) {
  int32_t kind = GetGaugeOption(entry);
  return kind >= kBlastiveFirstKind && kind <= kBlastiveLastKind ? kind - kBlastiveFirstKind + 1 : 0;
}
