// The matching record: what the matching system knows about one match, the
// entry this cabinet contributes, the entries of up to four players in
// slots 0..3 with their flags and values, the match's identity and the
// values of the start synchronisation. Every call that takes a slot accepts
// only 0..3; each says what it does with another number. Main thread only.
#ifndef UI_MATCHING_INFO_H
#define UI_MATCHING_INFO_H

#include <cstdint>

constexpr int32_t kMatchingSlots = 4;
constexpr int32_t kMatchingEntryBytes = 140;
// Offsets inside a player entry that normalising repairs.
constexpr int32_t kMatchingEntryKindOffset = 68;
constexpr int32_t kMatchingEntryAppealCardOffset = 74;  // uint16, little-endian
constexpr uint16_t kMatchingDefaultAppealCard = 4001;

// One player's entry as other cabinets send it; copied whole.
struct MatchingPlayerEntry {
  uint8_t bytes[kMatchingEntryBytes];
};

struct MatchRecord {
  int64_t matchId;
  uint32_t hostAddress[2];
};

// Repairs an entry from another cabinet: a kind byte other than 0..4 and 6
// becomes 4, an appeal card id that no card has becomes 4001.
void MatchingEntry_Normalize(MatchingPlayerEntry *entry);

class CBaseMatchingInfo {
 public:
  CBaseMatchingInfo();
  virtual ~CBaseMatchingInfo() = default;
  // Everything zero, capacity 1 and member count 1.
  virtual void Clear();

  const MatchingPlayerEntry &GetOwnEntry() const { return ownEntry_; }
  const MatchRecord &GetMatchRecord() const { return matchRecord_; }
  int64_t GetMatchId() const { return matchRecord_.matchId; }
  int32_t GetOwnEntryValue() const { return ownEntryValue_; }
  int32_t GetMatchState() const { return matchState_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetOwnSlot() const { return ownSlot_; }
  int32_t GetMemberCount() const { return memberCount_; }
  bool IsHost() const { return host_; }

  // The slot's entry; slot 0's for another number.
  const MatchingPlayerEntry &GetEntry(int32_t slot) const;
  bool HasEntry(int32_t slot) const;
  // Slot 0's value for another number.
  int32_t GetEntryValue(int32_t slot) const;
  // False for another number.
  bool GetEntryFlag(int32_t slot) const;
  // 0 for another number.
  int32_t GetSyncValue(int32_t slot) const;
  bool HasAnyEntryFlag() const;
  // True unless a present player of slots 1..3 has not answered; slot 0,
  // this cabinet's own, is never looked at.
  bool AllSyncAcksReceived() const;
  bool AllSyncValuesSet() const;

  // Copied, then normalised.
  void SetOwnEntry(const MatchingPlayerEntry &entry);
  // These return whether the slot was in 0..3; outside it nothing changes.
  bool SetEntry(int32_t slot, const MatchingPlayerEntry &entry, int32_t value);
  bool SetHasEntry(int32_t slot, bool present);
  bool SetEntryFlag(int32_t slot, bool flag);
  bool SetSyncAck(int32_t slot);
  bool SetSyncValue(int32_t slot, int16_t value);
  // The own entry as it stands (not normalised) into the slot, with the own
  // entry value; another number means slot 0.
  void CopyOwnEntryToSlot(int32_t slot);
  void ClearSync();
  void SetOwnSlot(int32_t slot) { ownSlot_ = slot; }
  void SetOwnEntryValue(int32_t value) { ownEntryValue_ = value; }
  void SetMatchState(int32_t state) { matchState_ = state; }
  void SetMemberCount(int32_t count) { memberCount_ = count; }
  void SetHost(bool host) { host_ = host; }
  void SetFullCapacity() { capacity_ = kMatchingSlots; }
  void SetMatchRecord(const MatchRecord &record) { matchRecord_ = record; }

 private:
  MatchingPlayerEntry ownEntry_;
  MatchRecord matchRecord_;
  int32_t ownSlot_;
  int32_t ownEntryValue_;
  int32_t matchState_;
  MatchingPlayerEntry entries_[kMatchingSlots];
  bool hasEntry_[kMatchingSlots];
  int32_t entryValues_[kMatchingSlots];
  bool entryFlags_[kMatchingSlots];
  int32_t capacity_;
  bool host_;
  int32_t memberCount_;
  bool syncAcked_[kMatchingSlots];
  bool syncValueSet_[kMatchingSlots];
  int32_t syncValues_[kMatchingSlots];
  // The matching procedure's own words.
  int32_t joinedCount_;
  bool stopRequested_;
  int32_t receivedCount_;
};

class LocalMatchingInfo : public CBaseMatchingInfo {
 public:
  ~LocalMatchingInfo() override = default;
};

class OnlineMatchingInfo : public CBaseMatchingInfo {
 public:
  ~OnlineMatchingInfo() override = default;
};

#endif
