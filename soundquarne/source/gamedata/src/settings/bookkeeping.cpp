// The bookkeeping record's running totals. The totals sit inside the
// opaque bookkeeping data at a fixed offset and are copied in and out, so
// the record keeps its stored byte layout.
#include <algorithm>
#include <cstring>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "settings/bookkeeping-rollover.h"

static_assert(CabinetBookkeeping::kTotalsOffset + sizeof(BookkeepingTotals) <=
                  CabinetBookkeeping::kStoredBytes,
              "totals inside the stored data");

BookkeepingTotals CabinetBookkeeping::GetTotals() const {
  BookkeepingTotals totals;
  std::memcpy(&totals, data + (kTotalsOffset - sizeof enabled), sizeof totals);
  return totals;
}

void CabinetBookkeeping::SetTotals(const BookkeepingTotals &totals) {
  std::memcpy(data + (kTotalsOffset - sizeof enabled), &totals, sizeof totals);
}

void CabinetBookkeeping::Clear() {
  enabled = 0;
  std::memset(data, 0, sizeof data);
  ClearTimes();
}

bool CabinetBookkeeping::Load() { return LoadCabinetBlob("book", this, kStoredBytes); }

bool CabinetBookkeeping::Save(const CabinetClockSettings &clock) {
  AccumulateOperationTime(clock);
  StartOperationTimer(clock);
  return SaveCabinetBlob("book", this, kStoredBytes);
}

void CabinetBookkeeping::StartOperationTimer(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  operationStart = clock.GetLocalSeconds();
  gamedata_settings::BookkeepingDataRollOver(this, operationStart);
}

void CabinetBookkeeping::AccumulateOperationTime(const CabinetClockSettings &clock) {
  if (!IsEnabled() || operationStart == 0) return;
  BookkeepingTotals totals = GetTotals();
  totals.operationSeconds += clock.GetLocalSeconds() - operationStart;
  SetTotals(totals);
}

int32_t CabinetBookkeeping::GetOperationSeconds(const CabinetClockSettings &clock) const {
  if (operationStart == 0) return 0;
  return GetTotals().operationSeconds + clock.GetLocalSeconds() - operationStart;
}

void CabinetBookkeeping::BeginFirstPlay(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  playStart = clock.GetLocalSeconds();
  BookkeepingTotals totals = GetTotals();
  ++totals.firstPlays;
  SetTotals(totals);
}

void CabinetBookkeeping::BeginPlayAfterGameEnd(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  playStart = clock.GetLocalSeconds();
  BookkeepingTotals totals = GetTotals();
  ++totals.playsAfterGameEnd;
  SetTotals(totals);
}

void CabinetBookkeeping::CountNewcomerPlay() {
  if (!IsEnabled()) return;
  BookkeepingTotals totals = GetTotals();
  ++totals.newcomerPlays;
  SetTotals(totals);
}

void CabinetBookkeeping::EndPlay(const CabinetClockSettings &clock) {
  if (!IsEnabled() || playStart == 0) return;
  int32_t d = clock.GetLocalSeconds() - playStart;
  playStart = 0;
  BookkeepingTotals totals = GetTotals();
  totals.playSeconds += d;
  totals.longestPlay = std::max(totals.longestPlay, d);
  if (totals.shortestPlay == 0 || totals.shortestPlay > d) totals.shortestPlay = d;
  SetTotals(totals);
}

void CabinetBookkeeping::AddDrawsFirst(int32_t n) {
  if (!IsEnabled()) return;
  BookkeepingTotals totals = GetTotals();
  totals.drawsFirst += n;
  SetTotals(totals);
}

void CabinetBookkeeping::AddDrawsSecond(int32_t n) {
  if (!IsEnabled()) return;
  BookkeepingTotals totals = GetTotals();
  totals.drawsSecond += n;
  SetTotals(totals);
}

void CabinetBookkeeping::CancelPlay(const CabinetClockSettings &clock) {
  if (playStart != 0) {
    BookkeepingTotals totals = GetTotals();
    totals.firstPlays = std::max(totals.firstPlays - 1, 0);
    SetTotals(totals);
  }
  playStart = 0;
  Save(clock);
}
