/*
 * Exercises the record a cabinet keeps of a match: start values, slot bounds, the guests'
 * synchronisation and the repair of stored player entries. Entries are built as raw bytes by
 * EntryOf and read back with CardOf, so the tests pin the byte layout as well as the getters.
 * Plain cases run with no game data loaded. MatchingEntryTest mounts a small card file and creates
 * the game data first, because storing an entry looks its appeal card up there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata-manager.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "ui-matching-info.h"

namespace {

// Fills the whole entry first, so bytes that storing must leave alone have a known value. The card
// goes in low byte first: 4001 is 0x0FA1, stored as A1 then 0F.
MatchingPlayerEntry EntryOf(uint8_t kind, uint16_t card, uint8_t fill = 0x11) {
  MatchingPlayerEntry entry;
  std::memset(entry.bytes, fill, sizeof entry.bytes);
  entry.bytes[kMatchingEntryKindOffset] = kind;
  entry.bytes[kMatchingEntryAppealCardOffset] = static_cast<uint8_t>(card & 0xFF);
  entry.bytes[kMatchingEntryAppealCardOffset + 1] = static_cast<uint8_t>(card >> 8);
  return entry;
}

// Rebuilds the card byte by byte, the inverse of EntryOf, so neither alignment nor the machine's
// byte order matters.
uint16_t CardOf(const MatchingPlayerEntry &entry) {
  const uint8_t *card = &entry.bytes[kMatchingEntryAppealCardOffset];
  return static_cast<uint16_t>(card[0] | card[1] << 8);
}

bool IsZeroEntry(const MatchingPlayerEntry &entry) {
  for (uint8_t byte : entry.bytes)
    if (byte != 0) return false;
  return true;
}

void ExpectStartValues(const CBaseMatchingInfo &info) {
  EXPECT_EQ(info.GetCapacity(), 1);
  EXPECT_EQ(info.GetMemberCount(), 1);
  EXPECT_EQ(info.GetMatchId(), 0);
  EXPECT_EQ(info.GetOwnSlot(), 0);
  EXPECT_EQ(info.GetOwnEntryValue(), 0);
  EXPECT_EQ(info.GetMatchState(), 0);
  EXPECT_FALSE(info.IsHost());
  EXPECT_FALSE(info.HasAnyEntryFlag());
  EXPECT_TRUE(IsZeroEntry(info.GetOwnEntry()));
  for (int32_t slot = 0; slot < kMatchingSlots; slot++) {
    EXPECT_TRUE(IsZeroEntry(info.GetEntry(slot))) << slot;
    EXPECT_FALSE(info.HasEntry(slot)) << slot;
    EXPECT_EQ(info.GetEntryValue(slot), 0) << slot;
    EXPECT_EQ(info.GetSyncValue(slot), 0) << slot;
  }
  // Both hold with no guests present, since there is nobody left to wait for.
  EXPECT_TRUE(info.AllSyncAcksReceived());
  EXPECT_TRUE(info.AllSyncValuesSet());
}

TEST(MatchingInfo, FreshAndClearedRecordsHoldTheStartValues) {
  LocalMatchingInfo fresh;
  ExpectStartValues(fresh);
  OnlineMatchingInfo used;
  used.SetOwnEntry(EntryOf(1, 4001));
  used.SetEntry(2, EntryOf(2, 4001), 5);
  used.SetEntryFlag(3, true);
  used.SetSyncValue(1, 9);
  used.SetFullCapacity();
  used.SetMemberCount(3);
  used.SetHost(true);
  used.SetMatchState(7);
  used.SetOwnEntryValue(8);
  used.SetOwnSlot(2);
  used.SetMatchRecord({123456789012, {1, 2}});
  // Cleared through the base type, so what was set on the online record must also be gone when no
  // caller knows the derived type.
  CBaseMatchingInfo *base = &used;
  base->Clear();
  ExpectStartValues(used);
}

TEST(MatchingInfo, SynchronisationLooksAtPresentGuestsOnly) {
  CBaseMatchingInfo info;
  info.SetHasEntry(0, true);  // this cabinet, never asked
  EXPECT_TRUE(info.AllSyncAcksReceived());
  info.SetHasEntry(2, true);
  EXPECT_FALSE(info.AllSyncAcksReceived());
  EXPECT_FALSE(info.AllSyncValuesSet());
  EXPECT_TRUE(info.SetSyncAck(2));
  EXPECT_TRUE(info.AllSyncAcksReceived());
  // A negative value counts as set; zero is what marks a guest still waited for.
  EXPECT_TRUE(info.SetSyncValue(2, -2));
  EXPECT_EQ(info.GetSyncValue(2), -2);
  EXPECT_TRUE(info.AllSyncValuesSet());
  // The lowest 16-bit value comes back unchanged, and slot 1 takes it although no entry is present
  // there.
  EXPECT_TRUE(info.SetSyncValue(1, -32768));
  EXPECT_EQ(info.GetSyncValue(1), -32768);
  info.ClearSync();
  EXPECT_FALSE(info.AllSyncAcksReceived());
  EXPECT_EQ(info.GetSyncValue(2), 0);
  EXPECT_TRUE(info.HasEntry(2));  // only the synchronisation goes
}

TEST(MatchingInfo, SlotsOutsideZeroToThreeChangeNothing) {
  CBaseMatchingInfo info;
  info.SetEntry(0, EntryOf(1, 4001), 42);
  info.SetSyncValue(0, 3);
  // Reads outside the range differ: the entry value falls back to slot 0 and gives 42, while the
  // sync value gives 0 although slot 0 holds 3.
  EXPECT_EQ(info.GetEntryValue(7), 42);
  EXPECT_EQ(info.GetSyncValue(7), 0);
  EXPECT_FALSE(info.GetEntryFlag(-1));
  for (int32_t slot : {-1, 4, 7}) {
    EXPECT_FALSE(info.SetEntry(slot, EntryOf(2, 4001), 1)) << slot;
    EXPECT_FALSE(info.SetHasEntry(slot, true)) << slot;
    EXPECT_FALSE(info.SetEntryFlag(slot, true)) << slot;
    EXPECT_FALSE(info.SetSyncAck(slot)) << slot;
    EXPECT_FALSE(info.SetSyncValue(slot, 5)) << slot;
  }
  EXPECT_FALSE(info.HasAnyEntryFlag());
  EXPECT_EQ(info.GetEntryValue(0), 42);
  EXPECT_FALSE(info.HasEntry(1));
  // A copy of the own entry into slot 9 goes to slot 0.
  info.SetOwnEntry(EntryOf(3, 4001, 0x22));
  info.SetOwnEntryValue(77);
  info.CopyOwnEntryToSlot(9);
  EXPECT_EQ(info.GetEntryValue(0), 77);
  // Compared with the own entry as stored, not with the EntryOf argument, because storing may
  // already have replaced the card.
  EXPECT_EQ(std::memcmp(info.GetEntry(0).bytes, info.GetOwnEntry().bytes, kMatchingEntryBytes), 0);
}

// Appeal card 1001 exists in the game data while the store is up.
class MatchingEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string pattern = fs::temp_directory_path().string() + "/ui-matching-XXXXXX";
    // mkdtemp writes the final name into the pattern itself, so root_ can be taken only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/others");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game data is created from it.
    std::ofstream(root_ + "/others/appeal_card.xml")
        << "<appeal_card_data><card id=\"1001\"><info><title __type=\"str\">A</title></info></card>"
           "</appeal_card_data>";
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    CreateAllGameData();
  }
  // Undone in reverse order: game data, mount, then the directory. The error code overload keeps a
  // failed removal from throwing.
  void TearDown() override {
    DestroyAllGameData();
    kzm_fs_umount("/data");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives the
  // mount and the game data.
  kzm_test::booted_core core_{64u << 20};
  std::string root_;
};

TEST_F(MatchingEntryTest, EntriesAreRepairedWhenStoredButNotWhenCopied) {
  struct KindCase {
    uint8_t kind, stored;
  };
  // Kinds 0, 4 and 6 are kept while 5, 7 and 255 become 4. Since 5 fails but 6 passes, a plain
  // upper bound would not do.
  const KindCase kinds[] = {{0, 0}, {4, 4}, {5, 4}, {6, 6}, {7, 4}, {255, 4}};
  CBaseMatchingInfo info;
  for (const KindCase &c : kinds) {
    ASSERT_TRUE(info.SetEntry(1, EntryOf(c.kind, 1001), 0));
    EXPECT_EQ(info.GetEntry(1).bytes[kMatchingEntryKindOffset], c.stored) << int{c.kind};
    EXPECT_EQ(CardOf(info.GetEntry(1)), 1001);
  }
  // Card 123 is not in the mounted file, so the default card replaces it.
  info.SetEntry(2, EntryOf(1, 123), 0);
  EXPECT_EQ(CardOf(info.GetEntry(2)), kMatchingDefaultAppealCard);
  EXPECT_EQ(info.GetEntry(2).bytes[0], 0x11);  // the rest as it came

  info.SetOwnEntry(EntryOf(9, 1001));
  EXPECT_EQ(info.GetOwnEntry().bytes[kMatchingEntryKindOffset], 4);
  EXPECT_EQ(CardOf(info.GetOwnEntry()), 1001);
  // Without the card data, storing repairs the card and copying keeps it.
  DestroyAllGameData();
  info.CopyOwnEntryToSlot(3);
  EXPECT_EQ(CardOf(info.GetEntry(3)), 1001);
  info.SetEntry(1, info.GetOwnEntry(), 0);
  EXPECT_EQ(CardOf(info.GetEntry(1)), kMatchingDefaultAppealCard);
}

}  // namespace
