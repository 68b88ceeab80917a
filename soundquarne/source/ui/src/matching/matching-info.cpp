// The matching record's readers and writers. Slots outside 0..3 change
// nothing; the readers answer for them as each one says.
#include <cstring>

#include "ui-matching-info.h"

namespace {

bool IsMatchingSlot(int32_t slot) { return slot >= 0 && slot < kMatchingSlots; }

// False when some present player of slots 1..3 lacks the mark.
bool AllPresentGuestsMarked(const bool present[kMatchingSlots], const bool marked[kMatchingSlots]) {
  // Slot 0 is left out and an absent slot passes, so with no guest present the answer is true.
  // With slots 1 and 2 present and only 1 marked, slot 2 ends the loop with false.
  for (int32_t slot = 1; slot < kMatchingSlots; slot++)
    if (present[slot] && !marked[slot]) return false;
  return true;
}

}  // namespace

const MatchingPlayerEntry &CBaseMatchingInfo::GetEntry(int32_t slot) const {
  // A slot outside the range reads slot 0, so the result alone does not show that the slot was
  // bad; HasEntry answers false for it.
  return entries_[IsMatchingSlot(slot) ? slot : 0];
}

bool CBaseMatchingInfo::HasEntry(int32_t slot) const { return IsMatchingSlot(slot) && hasEntry_[slot]; }

int32_t CBaseMatchingInfo::GetEntryValue(int32_t slot) const {
  return entryValues_[IsMatchingSlot(slot) ? slot : 0];
}

bool CBaseMatchingInfo::GetEntryFlag(int32_t slot) const { return IsMatchingSlot(slot) && entryFlags_[slot]; }

int32_t CBaseMatchingInfo::GetSyncValue(int32_t slot) const {
  return IsMatchingSlot(slot) ? syncValues_[slot] : 0;
}

bool CBaseMatchingInfo::HasAnyEntryFlag() const {
  for (bool flag : entryFlags_)
    if (flag) return true;
  return false;
}

bool CBaseMatchingInfo::AllSyncAcksReceived() const { return AllPresentGuestsMarked(hasEntry_, syncAcked_); }

bool CBaseMatchingInfo::AllSyncValuesSet() const { return AllPresentGuestsMarked(hasEntry_, syncValueSet_); }

void CBaseMatchingInfo::SetOwnEntry(const MatchingPlayerEntry &entry) {
  ownEntry_ = entry;
  // The repair runs on the stored copy, so the caller's entry keeps its bytes.
  MatchingEntry_Normalize(&ownEntry_);
}

bool CBaseMatchingInfo::SetEntry(int32_t slot, const MatchingPlayerEntry &entry, int32_t value) {
  if (!IsMatchingSlot(slot)) return false;
  entries_[slot] = entry;
  hasEntry_[slot] = true;
  entryValues_[slot] = value;
  MatchingEntry_Normalize(&entries_[slot]);
  return true;
}

bool CBaseMatchingInfo::SetHasEntry(int32_t slot, bool present) {
  if (!IsMatchingSlot(slot)) return false;
  // Only the presence mark changes: the entry bytes, value and sync marks stay as they were.
  hasEntry_[slot] = present;
  return true;
}

bool CBaseMatchingInfo::SetEntryFlag(int32_t slot, bool flag) {
  if (!IsMatchingSlot(slot)) return false;
  entryFlags_[slot] = flag;
  return true;
}

bool CBaseMatchingInfo::SetSyncAck(int32_t slot) {
  if (!IsMatchingSlot(slot)) return false;
  syncAcked_[slot] = true;
  return true;
}

bool CBaseMatchingInfo::SetSyncValue(int32_t slot, int16_t value) {
  if (!IsMatchingSlot(slot)) return false;
  syncValues_[slot] = value;
  // The separate mark lets a stored 0 count as set, since 0 is also the cleared value.
  syncValueSet_[slot] = true;
  return true;
}

void CBaseMatchingInfo::CopyOwnEntryToSlot(int32_t slot) {
  // Unlike the setters, a bad slot falls back to slot 0 instead of being refused. The entry is
  // copied as it stands, because SetOwnEntry has already normalized it.
  if (!IsMatchingSlot(slot)) slot = 0;
  entries_[slot] = ownEntry_;
  hasEntry_[slot] = true;
  entryValues_[slot] = ownEntryValue_;
}

// The presence marks survive, so both All checks turn false again while any of slots 1..3 is
// present.
void CBaseMatchingInfo::ClearSync() {
  for (int32_t slot = 0; slot < kMatchingSlots; slot++) {
    syncAcked_[slot] = false;
    syncValueSet_[slot] = false;
    syncValues_[slot] = 0;
  }
}
