// Player entries from other cabinets through the matching record: a slot
// byte and a value, then 140-byte entries stored one after the other.
// A stored entry keeps every byte but its kind and appeal card, which are
// repaired; a slot outside 0..3 changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui-matching-info.h"

namespace {

void CheckMatching(bool ok) {
  if (!ok) std::abort();
}

void CheckStored(const MatchingPlayerEntry &sent, const MatchingPlayerEntry &stored) {
  for (int32_t i = 0; i < kMatchingEntryBytes; i++) {
    if (i == kMatchingEntryKindOffset || i == kMatchingEntryAppealCardOffset ||
        i == kMatchingEntryAppealCardOffset + 1)
      continue;
    CheckMatching(sent.bytes[i] == stored.bytes[i]);
  }
  uint8_t kind = stored.bytes[kMatchingEntryKindOffset];
  CheckMatching(kind <= 4 || kind == 6);
  // No card data is loaded here, so every card becomes the default.
  const uint8_t *card = &stored.bytes[kMatchingEntryAppealCardOffset];
  CheckMatching((card[0] | card[1] << 8) == kMatchingDefaultAppealCard);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5) return 0;
  static LocalMatchingInfo info;
  info.Clear();
  int32_t slot = static_cast<int8_t>(data[0]);
  int32_t value = 0;
  std::memcpy(&value, data + 1, sizeof value);
  for (size_t at = 5; at + kMatchingEntryBytes <= size; at += kMatchingEntryBytes) {
    MatchingPlayerEntry sent;
    std::memcpy(sent.bytes, data + at, kMatchingEntryBytes);
    int32_t before = info.GetEntryValue(0);
    bool inRange = slot >= 0 && slot < kMatchingSlots;
    CheckMatching(info.SetEntry(slot, sent, value) == inRange);
    if (inRange) {
      CheckStored(sent, info.GetEntry(slot));
      CheckMatching(info.HasEntry(slot) && info.GetEntryValue(slot) == value);
    } else {
      CheckMatching(info.GetEntryValue(0) == before);
    }
    info.SetOwnEntry(sent);
    CheckStored(sent, info.GetOwnEntry());
    info.CopyOwnEntryToSlot(slot);
    int32_t copied = inRange ? slot : 0;
    CheckMatching(std::memcmp(info.GetEntry(copied).bytes, info.GetOwnEntry().bytes,
                              kMatchingEntryBytes) == 0);
    slot = (slot + 1) % 6 - 1;  // walk through -1..4 over the entries
  }
  return 0;
}
