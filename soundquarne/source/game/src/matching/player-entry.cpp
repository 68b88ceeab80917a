// The player entry's fields (layout in the header).
#include <cstring>

#include "net-byte-order.h"
#include "matching/player-entry-layout.h"
#include "play-player-entry.h"

namespace {

// The analyzer mask covers bits 1 to 7 of the flags word; bit 0 is outside it and survives a
// change.
enum { kEntryCrewIdMax = 103, kEntryCrewRarityMax = 4, kEntryAnalyzerMask = 0xfe, kEntrySkillLevelMax = 10 };
constexpr uint32_t kEntryFlagMirrored = 1u << 10, kEntryFlagShuffled = 1u << 11;
// A placeholder's fixed values.
enum { kPlaceholderSkillForm = 8, kPlaceholderRankClass = 9, kPlaceholderRarity = 3 };
// A two-character prefecture name in Shift-JIS.
const char kPlaceholderPlace[] = "\x93\x8c\x8b\x9e";

uint32_t Flags(const PlayerEntryRecord &e) { return GetLe32(e.bytes + kEntryFlagsAt); }

}  // namespace

void SetEntryDifficulty(PlayerEntryRecord *entry, int32_t value) { entry->bytes[kEntryDifficultyAt] = (uint8_t)value; }

void SetEntrySkill(PlayerEntryRecord *entry, int32_t level, int32_t nameId, int32_t analyzer) {
  entry->bytes[kEntrySkillLevelAt] = (uint8_t)level;
  entry->bytes[kEntrySkillNameIdAt] = (uint8_t)nameId;
  // Tests the stored byte, not the argument: a level of 256 is stored as 0 and so also clears the
  // analyzer.
  SetEntrySkillAnalyzer(entry, entry->bytes[kEntrySkillLevelAt] != 0 ? analyzer : 0);
}

// Accepts 1 to 3 and stores the value one bit up, so 3 becomes 6; anything else stores 0. The
// other flags are kept.
void SetEntrySkillAnalyzer(PlayerEntryRecord *entry, int32_t value) {
  uint32_t bits = value >= 1 && value <= 3 ? (uint32_t)value << 1 : 0;
  PutLe32(entry->bytes + kEntryFlagsAt, (Flags(*entry) & ~(uint32_t)kEntryAnalyzerMask) | bits);
}

void SetEntryGaugeOption(PlayerEntryRecord *entry, int32_t kind) { entry->bytes[kEntryGaugeKindAt] = (uint8_t)kind; }

// Replaces both options together: passing false clears a flag set earlier.
void SetEntryChartOptions(PlayerEntryRecord *entry, bool mirrored, bool shuffled) {
  uint32_t bits = (mirrored ? kEntryFlagMirrored : 0) | (shuffled ? kEntryFlagShuffled : 0);
  PutLe32(entry->bytes + kEntryFlagsAt, (Flags(*entry) & ~(kEntryFlagMirrored | kEntryFlagShuffled)) | bits);
}

uint32_t GetEntryFlags(const PlayerEntryRecord &entry) { return Flags(entry); }

void SetEntryCrew(PlayerEntryRecord *entry, int32_t crewId, int32_t level, const uint8_t values[4]) {
  entry->bytes[kEntryCrewLevelAt] = (uint8_t)level;
  // An id outside 0 to 103 becomes 0. Rarity isn't touched here; it has its own setter.
  entry->bytes[kEntryCrewIdAt] = crewId >= 0 && crewId <= kEntryCrewIdMax ? (uint8_t)crewId : 0;
  std::memcpy(entry->bytes + kEntryCrewValuesAt, values, 4);
}

// A rarity outside 0 to 4 is stored as 0 and reported with false, so an old value never stays
// behind.
bool SetEntryCrewRarity(PlayerEntryRecord *entry, int32_t rarity) {
  bool valid = rarity >= 0 && rarity <= kEntryCrewRarityMax;
  entry->bytes[kEntryCrewRarityAt] = valid ? (uint8_t)rarity : 0;
  return valid;
}

// Index 0 is the crew id, 1 to 4 the crew values right after it. Rarity would be index 5 and reads
// 0 here.
int32_t GetEntryCrewByte(const PlayerEntryRecord &entry, int32_t i) {
  return i >= 0 && i <= 4 ? entry.bytes[kEntryCrewIdAt + i] : 0;
}

int32_t GetEntrySkillAnalyzer(const PlayerEntryRecord &entry) { return (int32_t)((Flags(entry) & kEntryAnalyzerMask) >> 1); }

// Returns the raw level, while out depends on the form: above 1 it gets the name id, otherwise the
// level if at most 10. Form 1 with level 12 returns 12 and sets out to 0.
int32_t GetEntrySkillValue(const PlayerEntryRecord &entry, int32_t *out) {
  int32_t level = entry.bytes[kEntrySkillLevelAt];
  if (entry.bytes[kEntrySkillFormAt] > 1)
    *out = entry.bytes[kEntrySkillNameIdAt];
  else
    *out = level <= kEntrySkillLevelMax ? level : 0;
  return level;
}

int32_t GetEntrySkillShown(const PlayerEntryRecord &entry, int32_t *out) {
  if (entry.bytes[kEntrySkillShownAt] == 0) {
    *out = 0;
    return 0;
  }
  return GetEntrySkillValue(entry, out);
}

int32_t GetEntryRank(const PlayerEntryRecord &entry) {
  return entry.bytes[kEntrySkillShownAt] != 0 ? entry.bytes[kEntryRankAt] : 0;
}

std::string GetEntryName(const PlayerEntryRecord &entry) {
  const char *name = reinterpret_cast<const char *>(entry.bytes + kEntryNameAt);
  // A name of eight characters has no terminator, so the length is bounded by the field.
  return std::string(name, strnlen(name, kEntryNameChars));
}

uint32_t GetEntryStageRuleFlag(const PlayerEntryRecord &entry) {
  uint32_t flags = Flags(entry);
  // Puts the flags' upper half above the low byte and bit 8 into bit 0: 0x00030100 gives 3 * 256 +
  // 1 = 769.
  return (flags >> 16) * 256 + ((flags >> 8) & 1);
}

LocalMatchingMember::LocalMatchingMember(int32_t difficulty, int32_t crewId, const uint8_t crewValues[4],
                                         const int32_t titleParts[3]) {
  uint8_t *b = entry.bytes;
  b[kEntryValidAt] = 1;
  // Fills the whole name field without a terminator, which GetEntryName allows for.
  std::memcpy(b + kEntryNameAt, "TARGETPC", 8);
  std::memcpy(b + kEntryShopAt, kPlaceholderPlace, sizeof kPlaceholderPlace - 1);
  std::memcpy(b + kEntryCodeAt, "NOCARD", 6);
  b[kEntryDifficultyAt] = (uint8_t)difficulty;
  b[kEntrySkillLevelAt] = 0;
  b[kEntryStageAt] = 1;
  b[kEntrySkillShownAt] = 1;
  b[kEntryRankAt] = 0;
  PutLe16(b + kEntryAppealCardAt, 0);
  PutLe32(b + kEntryCreatorItemsAt, 0);
  // The skill form and flags byte 2 are the upper bytes of this same word. With both set below,
  // the flags read 0x08000000, so a later full write here would lose the form.
  PutLe32(b + kEntryFlagsAt, Flags(entry) & 0xffff0000u);
  b[kEntryFlagsByte2At] = 0;
  b[kEntrySkillFormAt] = kPlaceholderSkillForm;
  b[kEntrySkillNameIdAt] = 0;
  b[kEntryGaugeKindAt] = 0;
  b[kEntryFailedStagesAt] = 0;
  b[kEntryBonusAt] = 0;
  PutLe32(b + kEntryReservedAt, 0);
  b[kEntryRankClassAt] = kPlaceholderRankClass;
  SetEntryCrew(&entry, crewId, 0, crewValues);
  b[kEntryCrewRarityAt] = kPlaceholderRarity;
  PutLe32(b + kEntryPlayModeAt, 0);
  PutLe32(b + kEntryOperationAt, 0);
  // Three little-endian words at bytes 128, 132 and 136.
  for (int32_t i = 0; i < 3; ++i) PutLe32(b + kEntryTitleAt + 4 * i, (uint32_t)titleParts[i]);
}

void LocalMatchingMember::SetPlace(const char *place) {
  // Clearing all 58 bytes removes the rest of a longer earlier place. The copy takes at most 57,
  // so the last byte stays 0 as terminator.
  std::memset(entry.bytes + kEntryShopAt, 0, kEntryShopBytes);
  std::strncpy(reinterpret_cast<char *>(entry.bytes + kEntryShopAt), place, kEntryShopBytes - 1);
}
