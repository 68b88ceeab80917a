// The result's steps over the store.
#include "result-credit.h"

#include "gamedata-manager.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "gamehelper-zemtra.h"

namespace {

// Books a finished play into the player's data and returns what it gave. The bonuses and the first
// rating snapshot depend on the state before the play, so both are taken before the records are
// written; the second snapshot follows the recomputed summary.
constexpr int32_t kStartKindKeepsEnergy = 2, kSaveNotQueued = 0xffff;

}  // namespace

ResultCredit CreditResultPlay(const StageResultData &stage, int32_t music, const ResultFigures &figures) {
  ResultCredit credit = {};
  credit.bonuses = ComputeStageBonuses(stage, figures.stored_clear_mark, figures.stored_grade);
  credit.energy_spent = stage.report.is_extrack && GetStartKind() != kStartKindKeepsEnergy;
  // The whole energy balance is spent, not a fixed price.
  if (credit.energy_spent) SpendPlayerBlasterEnergy(GetPlayerBlasterEnergy());
  credit.totals = SumBonusTotals(*credit.bonuses);
  AddPlayerPackets((int32_t)credit.totals.packets, false);
  AddPlayerBlocks((int32_t)credit.totals.blocks, false);
  credit.rating_before = ReadResultRating();
  CMusicRecordGameData *records = GetMusicRecordGameData();
  MusicRecordData *record = records ? records->GetRecord(music, stage.player.difficulty) : nullptr;
  // A null record is accepted here and skips the write, but the mix record below can still be
  // updated.
  WriteStageIntoRecord(stage, record);
  CAutomationRecordGameData *mixes = GetAutomationRecordGameData();
  if (stage.report.mix_id != 0 && mixes) WriteStageIntoMixRecord(stage, mixes->GetOrCreateRecord(stage.report.mix_id).get());
  if (record && IsEventActive("ZEMTRA_ENABLE")) {
    // The record's own value has to be fresh before the summary is rebuilt, and both must precede
    // the second snapshot or it would equal the first.
    record->RecomputeZemtraValue();
    UpdateZemtraSummary();
  }
  credit.rating_after = ReadResultRating();
  return credit;
}

uint32_t GainResultExEnergy(const StageResultData &stage) {
  int32_t gauge = stage.player.settings.gauge_option;
  uint32_t gain = ComputeExEnergyGain(gauge, GetStartKind(), GetPlayerBlasterEnergy(),
                                      GetBlasterEnergyBase(GetPlayMode(), GetStartKind(), gauge), GetResultParam());
  // The gain is already capped to the room left below the maximum, so adding it cannot pass that
  // limit.
  AddPlayerBlasterEnergy((int32_t)gain);
  return gain;
}

int32_t QueueResultMusicSave() { return SendStageReport(false) ? 0 : kSaveNotQueued; }
