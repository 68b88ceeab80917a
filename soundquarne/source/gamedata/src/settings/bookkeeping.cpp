// The bookkeeping's play statistics and the timers that feed them.
#include <algorithm>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"

void CabinetBookkeeping::Clear() {
  enabled = 0;
  book.Clear();
  ClearTimes();
}

// Reads kStoredBytes bytes straight into the start of this object, so the order and size of its
// leading members are the stored format.
bool CabinetBookkeeping::Load() { return LoadCabinetBlob("book", this, kStoredBytes); }

// The timer is restarted right after its span is added, so no second counts twice: started at
// 1000, a save at 1600 adds 600, and one at 1700 adds 100.
bool CabinetBookkeeping::Save(const CabinetClockSettings &clock) {
  AccumulateOperationTime(clock);
  StartOperationTimer(clock);
  return SaveCabinetBlob("book", this, kStoredBytes);
}

// Also moves the day rows to the current date, so every save while enabled does that too.
void CabinetBookkeeping::StartOperationTimer(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  operationStart = clock.GetLocalSeconds();
  book.RollOver(operationStart);
}

// A start of 0 means the timer is not running. The start is left as it is, so a second call
// without StartOperationTimer() would add the same span again.
void CabinetBookkeeping::AccumulateOperationTime(const CabinetClockSettings &clock) {
  if (!IsEnabled() || operationStart == 0) return;
  BookkeepingTotals &totals = book.stats;
  totals.operationSeconds += clock.GetLocalSeconds() - operationStart;
}

// Stored total plus the running span, without storing anything; 0 while the timer is not running,
// whatever the total.
int32_t CabinetBookkeeping::GetOperationSeconds(const CabinetClockSettings &clock) const {
  if (operationStart == 0) return 0;
  return GetTotals().operationSeconds + clock.GetLocalSeconds() - operationStart;
}

void CabinetBookkeeping::BeginFirstPlay(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  playStart = clock.GetLocalSeconds();
  BookkeepingTotals &totals = book.stats;
  ++totals.firstPlays;
}

void CabinetBookkeeping::BeginPlayAfterGameEnd(const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  playStart = clock.GetLocalSeconds();
  BookkeepingTotals &totals = book.stats;
  ++totals.playsAfterGameEnd;
}

void CabinetBookkeeping::CountNewcomerPlay() {
  if (!IsEnabled()) return;
  BookkeepingTotals &totals = book.stats;
  ++totals.newcomerPlays;
}

// Clearing playStart makes a second call do nothing. A shortestPlay of 0 means none yet: plays of
// 90 and then 60 seconds leave longest 90 and shortest 60.
void CabinetBookkeeping::EndPlay(const CabinetClockSettings &clock) {
  if (!IsEnabled() || playStart == 0) return;
  int32_t d = clock.GetLocalSeconds() - playStart;
  playStart = 0;
  BookkeepingTotals &totals = book.stats;
  totals.playSeconds += d;
  totals.longestPlay = std::max(totals.longestPlay, d);
  if (totals.shortestPlay == 0 || totals.shortestPlay > d) totals.shortestPlay = d;
}

void CabinetBookkeeping::AddDrawsFirst(int32_t n) {
  if (!IsEnabled()) return;
  BookkeepingTotals &totals = book.stats;
  totals.drawsFirst += n;
}

void CabinetBookkeeping::AddDrawsSecond(int32_t n) {
  if (!IsEnabled()) return;
  BookkeepingTotals &totals = book.stats;
  totals.drawsSecond += n;
}

// A play still running is taken off firstPlays, not below 0, and its time is not added. The save
// happens with or without a running play.
void CabinetBookkeeping::CancelPlay(const CabinetClockSettings &clock) {
  if (playStart != 0) {
    BookkeepingTotals &totals = book.stats;
    totals.firstPlays = std::max(totals.firstPlays - 1, 0);
    }
  playStart = 0;
  Save(clock);
}

void CabinetBookkeeping::CountCoins(int32_t coins, const CabinetClockSettings &clock) {
  if (!IsEnabled()) return;
  book.CountCoins(coins, clock.GetLocalSeconds());
}
