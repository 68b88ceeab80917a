// The bonuses a stage earns: the stage bonus list the result screen draws,
// the captions of the 28 bonus kinds, the rules that fill the list, and the
// bonus parameters and result texts the server's settings change.
#ifndef GAMEHELPER_BONUS_H
#define GAMEHELPER_BONUS_H

#include <cstdint>

#include "gamedata-stage-result.h"

// ---- The stage bonus list ----
enum { kBonusListEntries = 56, kBonusKinds = 28, kBonusCaptionSize = 128 };
// A filled entry: kind 0..27, state 1, amount 1..9999. A cleared one: kind
// 29, state 3, amount 0, caption zeroed.
struct BonusEntry {
  int32_t kind;
  int32_t state;
  int32_t amount;
  char caption[kBonusCaptionSize];
};

struct BonusList {
  BonusEntry entries[kBonusListEntries];
  int32_t count;
  int32_t total;  // sum of the filled amounts
};

// The one list of the program.
const BonusList *GetBonusList();
void ClearBonusList();
// Appends kind 0..27 while the list has room; the amount is cut to 9999
// and an amount of 0 (or less) adds nothing. A null caption takes the
// kind's own; captions are cut to 127 characters.
void AddBonus(int32_t kind, int32_t amount, const char *caption);

// ---- Captions ----
// Japanese in region J, else English; "BONUS" for a kind outside 0..27.
const char *GetBonusCaption(int32_t kind);

// ---- The rules ----
// Refills the list for the stage, with the chart's clear mark and score
// grade from before it.
const BonusList *ComputeStageBonuses(const StageResultData &stage, int32_t previous_clear_mark,
                                     int32_t previous_grade);
// 0..36 points before rounding.
float StageScore(int32_t level, int32_t grade, float gauge_rate);
// 0.5..1.0.
float BlasterRate(float completion_ratio, float gauge_rate, uint32_t score);

// The extend entries of type 3 that give a music (first number 4) or an
// appeal card (first number 6) a bonus, ordered by their id.
struct ExtendBonusEntry {
  int32_t number;  // the entry's second number, passed through
  int32_t value;
  int32_t mode;         // 1 points, 2 ten-thousandths of the stage bonus
  const char *caption;  // by region; valid while the entry is
  int32_t folderIndex;  // music entries: -1..81
  int32_t weight;       // appeal-card entries
  bool excluded;        // music entries: every listing of the id marked "-"
};
int32_t CountMusicBonusEntries(int32_t music_id);
bool GetMusicBonusEntry(int32_t music_id, int32_t index, ExtendBonusEntry *out);
int32_t CountAppealBonusEntries(int32_t appeal_card_id);
bool GetAppealBonusEntry(int32_t appeal_card_id, int32_t index, ExtendBonusEntry *out);

// ---- Parameters and result texts ----
// Back to the defaults: creator 20, 20; staff 30, 57; champion 50;
// finalist 20; result parameter 10; result flag off; texts empty.
void ResetBonusParameters();
void SetCreatorMatchingPoints(int32_t first, int32_t second);
void SetStaffMatchingPoints(int32_t first, int32_t second);
void SetChampionMatchingPoints(int32_t points);
void SetFinalistMatchingPoints(int32_t points);
// index 0 or 1; 0 for another index.
int32_t GetCreatorMatchingPoints(int32_t index);
int32_t GetStaffMatchingPoints(int32_t index);
int32_t GetChampionMatchingPoints();
int32_t GetFinalistMatchingPoints();
// The blaster energy rate in tenths, and the blaster boost flag.
void SetResultParam(int32_t value);
int32_t GetResultParam();
void SetResultFlag(bool flag);
bool GetResultFlag();
enum { kResultTexts = 4, kResultTextSize = 512 };
// Index 0..3, text cut to 511 characters, null for empty; false for
// another index.
bool SetResultText(int32_t index, const char *text);
// "" for another index.
const char *GetResultText(int32_t index);
void ClearResultTexts();

#endif
