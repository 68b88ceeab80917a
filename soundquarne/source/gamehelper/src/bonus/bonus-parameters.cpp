// The bonus parameters and result texts: process-wide, main thread.
#include <cstring>

#include "gamehelper-bonus.h"

namespace {

// Holds the adjustable matching points, a result number and flag, and a small table of result
// texts. Setters store numbers without a range check, and the stage bonuses read the points while
// ComputeStageBonuses runs, so changes must come before that call. ResetBonusParameters puts back
// the starting values.
struct BonusParameters {
  int32_t creator[2];
  int32_t staff[2];
  int32_t champion;
  int32_t finalist;
  int32_t resultParam;
  bool resultFlag;
  char texts[kResultTexts][kResultTextSize];
};

// ResetBonusParameters repeats these numbers; change both together, or a reset will differ from a
// fresh start.
BonusParameters g_parameters = {{20, 20}, {30, 57}, 50, 20, 10, false, {}};

// An index other than 0 or 1 gives 0 points, which AddBonus later drops.
int32_t pick_matching_points(const int32_t pair[2], int32_t index) {
  return index == 0 || index == 1 ? pair[index] : 0;
}

}  // namespace

void ResetBonusParameters() {
  SetCreatorMatchingPoints(20, 20);
  SetStaffMatchingPoints(30, 57);
  g_parameters.champion = 50;
  g_parameters.finalist = 20;
  g_parameters.resultParam = 10;
  g_parameters.resultFlag = false;
  ClearResultTexts();
}

void SetCreatorMatchingPoints(int32_t first, int32_t second) {
  g_parameters.creator[0] = first;
  g_parameters.creator[1] = second;
}

void SetStaffMatchingPoints(int32_t first, int32_t second) {
  g_parameters.staff[0] = first;
  g_parameters.staff[1] = second;
}

void SetChampionMatchingPoints(int32_t points) { g_parameters.champion = points; }
void SetFinalistMatchingPoints(int32_t points) { g_parameters.finalist = points; }
int32_t GetCreatorMatchingPoints(int32_t index) { return pick_matching_points(g_parameters.creator, index); }
int32_t GetStaffMatchingPoints(int32_t index) { return pick_matching_points(g_parameters.staff, index); }
int32_t GetChampionMatchingPoints() { return g_parameters.champion; }
int32_t GetFinalistMatchingPoints() { return g_parameters.finalist; }
void SetResultParam(int32_t value) { g_parameters.resultParam = value; }
int32_t GetResultParam() { return g_parameters.resultParam; }
void SetResultFlag(bool flag) { g_parameters.resultFlag = flag; }
bool GetResultFlag() { return g_parameters.resultFlag; }

bool SetResultText(int32_t index, const char *text) {
  if (index < 0 || index >= kResultTexts) return false;
  char *slot = g_parameters.texts[index];
  // Clearing first and copying one byte less than the size keeps the slot terminated; a null text
  // just empties it.
  std::memset(slot, 0, kResultTextSize);
  if (text) std::strncpy(slot, text, kResultTextSize - 1);
  return true;
}

// Never null: a bad index gives an empty text. A good one points into the live slot, so a later
// SetResultText or clear changes what the caller sees.
const char *GetResultText(int32_t index) {
  return index >= 0 && index < kResultTexts ? g_parameters.texts[index] : "";
}

void ClearResultTexts() { std::memset(g_parameters.texts, 0, sizeof g_parameters.texts); }
