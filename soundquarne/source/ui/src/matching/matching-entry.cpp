// The record's start and Clear and the repair of a received player entry.
// These belong to the matching system and stand here until it is built:
// the smallest forms that keep the record's interface.
#include <cstring>

#include "gamedata-appeal-card.h"
#include "gamedata-manager.h"
#include "ui-matching-info.h"

namespace {

bool IsKnownEntryKind(uint8_t kind) { return kind <= 4 || kind == 6; }

bool AppealCardExists(uint16_t id) {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  return cards != nullptr && cards->Find(id) != nullptr;
}

}  // namespace

void MatchingEntry_Normalize(MatchingPlayerEntry *entry) {
  if (entry == nullptr) return;
  uint8_t &kind = entry->bytes[kMatchingEntryKindOffset];
  if (!IsKnownEntryKind(kind)) kind = 4;
  uint8_t *card = &entry->bytes[kMatchingEntryAppealCardOffset];
  uint16_t id = static_cast<uint16_t>(card[0] | card[1] << 8);
  if (AppealCardExists(id)) return;
  card[0] = static_cast<uint8_t>(kMatchingDefaultAppealCard & 0xFF);
  card[1] = static_cast<uint8_t>(kMatchingDefaultAppealCard >> 8);
}

CBaseMatchingInfo::CBaseMatchingInfo() {
  std::memset(&ownEntry_, 0, sizeof ownEntry_);
  std::memset(entries_, 0, sizeof entries_);
  Clear();
}

void CBaseMatchingInfo::Clear() {
  std::memset(&ownEntry_, 0, sizeof ownEntry_);
  matchRecord_ = MatchRecord{};
  ownSlot_ = 0;
  ownEntryValue_ = 0;
  matchState_ = 0;
  std::memset(entries_, 0, sizeof entries_);
  for (int32_t slot = 0; slot < kMatchingSlots; slot++) {
    hasEntry_[slot] = false;
    entryValues_[slot] = 0;
    entryFlags_[slot] = false;
    syncAcked_[slot] = false;
    syncValueSet_[slot] = false;
    syncValues_[slot] = 0;
  }
  host_ = false;
  joinedCount_ = 0;
  stopRequested_ = false;
  receivedCount_ = 0;
  capacity_ = 1;
  memberCount_ = 1;
}
