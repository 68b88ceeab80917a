// What the result screen leaves in the store before it shows anything:
// the stage's bonuses credited to the profile, the play written into the
// chart's record, the EX energy the play earned, and, on the way out,
// the music save of the stage.
#ifndef RESULT_CREDIT_H
#define RESULT_CREDIT_H

#include <cstdint>

#include "gamehelper-bonus.h"
#include "result-bonus-plates.h"
#include "result-figures.h"
#include "result-rating.h"

struct ResultCredit {
  const BonusList *bonuses;
  BonusTotals totals;
  bool energy_spent;
  // The player's rating before and after the play (the same without the
  // rating event).
  ResultRating rating_before, rating_after;
};

// The bonuses from the chart's clear mark and grade before the play; an
// extra track spends the whole blaster energy (not from start kind 2).
// With the rating event the chart's value and the player's rating are
// worked out again from the record the play wrote.
ResultCredit CreditResultPlay(const StageResultData &stage, int32_t music, const ResultFigures &figures);
// The gain added to the profile.
uint32_t GainResultExEnergy(const StageResultData &stage);
// Queues the stage's music save: 0 once queued, 0xffff when it could not
// be.
int32_t QueueResultMusicSave();

#endif
