// Titles won by achievement conditions. The conditions are evaluated one
// floor up, by the achievements, which install their test at start; until
// then (and in tests of this floor alone) no condition holds and nothing
// is unlocked this way.
#include "gamedata-manager.h"
#include "gamedata-title-names.h"

namespace {

constexpr int32_t kUnlockPartOffset = 100000;
// Outside the condition kinds 0..31: never met.
constexpr int32_t kNeverMetCondition = -1;

const AkaNameUnlockEntry kTitleUnlocks[] = {
    {0, {nullptr, nullptr, nullptr}, kNeverMetCondition, {0, 0, 0, 0}},
};

bool no_condition_met(int32_t /*kind*/, const int32_t * /*args*/) { return false; }

bool (*g_condition_test)(int32_t, const int32_t *) = no_condition_met;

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

void SetAchievementConditionTest(bool (*test)(int32_t kind, const int32_t *args)) {
  g_condition_test = test ? test : no_condition_met;
}

void AkaName_UnlockByConditions(bool unlock, std::vector<AkaNameUnlockEntry> *out) {
  for (AkaNameUnlockEntry entry : kTitleUnlocks) {
    for (const char *&text : entry.texts)
      if (!text) text = "";
    if (AkaName_IsUnlocked(entry.part_id + kUnlockPartOffset)) continue;
    if (!g_condition_test(entry.condition_kind, entry.condition_args)) continue;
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
