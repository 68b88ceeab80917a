// Titles won by achievement conditions. The conditions are evaluated one
// floor up, by the achievements, which this cabinet build does not hold
// yet: until then no condition holds and nothing is unlocked this way.
#include "gamedata-manager.h"
#include "gamedata-title-names.h"

namespace {

constexpr int32_t kUnlockPartOffset = 100000;
// Outside the condition kinds 0..31: never met.
constexpr int32_t kNeverMetCondition = -1;

const AkaNameUnlockEntry kTitleUnlocks[] = {
    {0, {nullptr, nullptr, nullptr}, kNeverMetCondition, {0, 0, 0, 0}},
};

bool achievement_condition_met(int32_t /*kind*/, const int32_t (&/*args*/)[4]) { return false; }

void unlock_title(const AkaNameUnlockEntry &entry) {
  AkaName_SetUnlocked(entry.part_id + kUnlockPartOffset);
  const CAkaNameGameData *titles = GetAkaNameGameData();
  for (const char *text : entry.texts) {
    // A text no part holds gives no part to unlock.
    int32_t part = titles ? titles->FindPartIdByText(text) : 0;
    if (part != 0) AkaName_SetUnlocked(part);
  }
}

}  // namespace

void AkaName_UnlockByConditions(bool unlock, std::vector<AkaNameUnlockEntry> *out) {
  for (AkaNameUnlockEntry entry : kTitleUnlocks) {
    for (const char *&text : entry.texts)
      if (!text) text = "";
    if (AkaName_IsUnlocked(entry.part_id + kUnlockPartOffset)) continue;
    if (!achievement_condition_met(entry.condition_kind, entry.condition_args)) continue;
    if (out) out->push_back(entry);
    if (unlock) unlock_title(entry);
  }
}

void AkaName_DumpTest(std::string *out) {
  out->clear();
  std::vector<AkaNameUnlockEntry> entries;
  AkaName_UnlockByConditions(false, &entries);
  for (const AkaNameUnlockEntry &entry : entries) {
    out->append("\x93\xf1\x82\xc2\x96\xbc: ");  // "two-part name: " in Shift-JIS
    for (const char *text : entry.texts) out->append(text);
    out->append("\n");
  }
}
