// The station's arithmetic: the menu's cursor and ticker, the balance
// digits, the visit limit, the gacha's draw counts and what it reports,
// and the draw's row and lent seconds.
#include <algorithm>
#include <cmath>

#include "scene-station.h"

namespace {

// Everything here works from its arguments and fixed constants and keeps no state, so callers hold
// the cursor, ticker counter, draw count and lent seconds themselves and pass them back in.
// Results come back by value, except in StationStepDrawCount and StationDrawPackages, which write
// through pointers and return a bool. The scene asks StationCanReturnToMenu after each visit, and
// the select panel passes its packet figures through StationShownBalance.
constexpr int32_t kStationEntries = 3;
constexpr int32_t kTickerPeriod = 300, kTickerStill = 240, kTickerSlide = 800, kTickerNearlyGone = 780;
constexpr int32_t kEventDrawsMax = 30;
constexpr int32_t kBrowseSeconds = 10, kBrowseLendFrom = 9, kBrowseLendBase = 11;

struct StationDrawKind {
  int32_t movies, variant, counter;
};
constexpr StationDrawKind kStationDrawKinds[] = {{58, 59, 8}, {60, 61, 9}, {62, 63, 10}, {64, 65, 74}, {108, 109, 11}};

// The second remainder brings negative values back into range: -1 gives -1, then 2, the last
// entry.
int32_t WrapStationEntry(int32_t entry) { return (entry % kStationEntries + kStationEntries) % kStationEntries; }

}  // namespace

int32_t StationNextEntry(int32_t entry, int32_t direction, bool policyBreakOffered) {
  if (entry < 0 || entry >= kStationEntries) return 0;
  int32_t next = WrapStationEntry(entry + direction);
  if (!policyBreakOffered && next == kStationPolicyBreakEntry) next = WrapStationEntry(next + direction);
  return next;
}

// Each message owns 300 steps: it stands still up to step 240, then slides with a decaying factor.
// At step 270, g is 30, f about 0.032 and h about 774.7, so the current text is at -775 and the
// next at 25.
StationTickerFrame StationTickerAt(int32_t counter, int32_t messages) {
  if (messages <= 0) return {0, 0, 0, kTickerSlide};
  const int32_t k = counter / kTickerPeriod, t = counter % kTickerPeriod;
  const int32_t g = t <= kTickerStill ? 0 : t - kTickerStill;
  const double f = std::pow(std::pow(0.001, 1.0 / 60.0), g);
  const double h = (1.0 - f) * kTickerSlide;
  return {k % messages, (k + 1) % messages, static_cast<int32_t>(std::floor(-h)),
          static_cast<int32_t>(std::floor(kTickerSlide - h))};
}

// One message is enough here, since only the position is used. Counter 100 stands still and jumps
// to 240, where the slide begins; 273 has slid 783, past 780, and jumps to 540; a counter in
// mid-slide is kept.
int32_t StationTickerAfterFx(int32_t counter) {
  const int32_t k = counter / kTickerPeriod;
  const int32_t x = -StationTickerAt(counter, 1).currentX;
  if (x == 0) return k * kTickerPeriod + kTickerStill;
  if (x > kTickerNearlyGone) return (k + 1) * kTickerPeriod + kTickerStill;
  return counter;
}

int32_t StationShownBalance(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kStationBalanceMax));
}

bool StationCanReturnToMenu(int32_t visits, int32_t remainingSeconds) {
  return remainingSeconds != 0 && visits < kStationVisitLimit;
}

int32_t StationMaxDrawsFor(bool eventOn, bool hasParameter, int32_t parameter) {
  const int32_t draws = eventOn && hasParameter && parameter >= 1 && parameter <= kEventDrawsMax
                            ? parameter
                            : kStationDefaultDraws;
  return std::min(draws, kStationMaxDraws);
}

int32_t StationDrawLimit(int32_t maxDraws, int64_t packets, int32_t price) {
  if (price <= 0) return maxDraws;
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(maxDraws, packets / price)));
}

// Only the sign of delta counts, and false means the count hit an end: 5 with limit 5 stepped up
// stays 5.
bool StationStepDrawCount(int32_t *count, int32_t delta, int32_t limit) {
  if (limit <= 0) {
    *count = 0;
    return false;
  }
  const int32_t stepped = *count + (delta > 0 ? 1 : -1);
  if (stepped <= 0 || stepped > limit) {
    *count = std::clamp(stepped, 1, limit);
    return false;
  }
  *count = stepped;
  return true;
}

int32_t StationSelectedKind(int32_t chosenKind, int32_t lastPurchaseState) {
  constexpr int32_t kPaid = 2;
  return lastPurchaseState == kPaid ? chosenKind : -1;
}

bool StationDrawsAnew(int32_t lastPurchaseState, int32_t generatorId, int32_t lastDrawGenerator) {
  constexpr int32_t kPaid = 2;
  return lastPurchaseState == kPaid || generatorId != lastDrawGenerator;
}

int32_t StationMiddleCard(int32_t count) { return count > 0 ? (count - 1) / 2 : 0; }

// The loan always tops the time up to 11: with 9 seconds left it lends 2, with 3 left it lends 8.
// StationBrowsePayBack takes the same amount off again and never goes below 0.
int32_t StationBrowseLent(int32_t cards, int32_t remainingSeconds) {
  return cards > 1 && remainingSeconds <= kBrowseLendFrom ? kBrowseLendBase - remainingSeconds : 0;
}

int32_t StationBrowsePayBack(int32_t remainingSeconds, int32_t lent) {
  return std::clamp(remainingSeconds - lent, 0, kBrowseSeconds);
}

bool StationDrawPackages(int32_t kind, int32_t *movies, int32_t *variant, int32_t *counter) {
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kStationDrawKinds))) return false;
  const StationDrawKind &draw = kStationDrawKinds[kind];
  if (movies) *movies = draw.movies;
  if (variant) *variant = draw.variant;
  if (counter) *counter = draw.counter;
  return true;
}
