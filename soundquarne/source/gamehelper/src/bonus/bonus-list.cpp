// The stage bonus list: one table for the whole program, refilled per stage.
#include <cstring>

#include "gamehelper-bonus.h"

namespace {

// Keeps the bonus lines and their running total in one global list. ClearBonusList empties it,
// AddBonus appends, and GetBonusList hands out the live table, whose content changes with the next
// clear or add. AddBonus drops a line silently on a bad kind, a full list or an amount of 0 or
// less, so a caller that must know compares the count before and after.
constexpr int32_t kBonusAmountMax = 9999;
constexpr int32_t kClearedKind = 29, kClearedState = 3, kFilledState = 1;

// Starts in the state ClearBonusList leaves, so readers may look before the first clear.
BonusList g_bonus_list = [] {
  BonusList list;
  std::memset(&list, 0, sizeof list);
  for (BonusEntry &e : list.entries) {
    e.kind = kClearedKind;
    e.state = kClearedState;
  }
  return list;
}();

}  // namespace

const BonusList *GetBonusList() { return &g_bonus_list; }

void ClearBonusList() {
  g_bonus_list.count = 0;
  g_bonus_list.total = 0;
  for (BonusEntry &e : g_bonus_list.entries) {
    e.kind = kClearedKind;
    e.state = kClearedState;
    e.amount = 0;
    std::memset(e.caption, 0, sizeof e.caption);
  }
}

void AddBonus(int32_t kind, int32_t amount, const char *caption) {
  if (kind < 0 || kind >= kBonusKinds || g_bonus_list.count < 0 || g_bonus_list.count >= kBonusListEntries)
    return;
  if (amount > kBonusAmountMax) amount = kBonusAmountMax;
  // Amounts are never negative by contract; one that is adds nothing.
  if (amount <= 0) return;
  BonusEntry &e = g_bonus_list.entries[g_bonus_list.count];
  e.kind = kind;
  e.state = kFilledState;
  e.amount = amount;
  std::memset(e.caption, 0, sizeof e.caption);
  // Copied, so the caller may pass a local buffer; the last byte stays zero from the memset and
  // ends a cut caption.
  std::strncpy(e.caption, caption ? caption : GetBonusCaption(kind), sizeof e.caption - 1);
  // Adds the capped amount: 12000 raises the total by 9999.
  g_bonus_list.total += amount;
  ++g_bonus_list.count;
}
