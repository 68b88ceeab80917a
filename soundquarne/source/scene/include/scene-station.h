// The station (process 34), the shop: a top menu with the player's packets
// and blocks and a ticker of the shop's messages, the appeal-card gacha
// (generator select, confirmation, purchase through the game server, the
// card machine) and the policy break select. The rules below
// are the screens' arithmetic, kept apart so that they can be checked
// without drawing. Main thread only.
#ifndef SCENE_STATION_H
#define SCENE_STATION_H

#include <cstdint>
#include <vector>

class CProcess;

constexpr int32_t kStationProcessId = 34;
constexpr int32_t kStationCardEntry = 0, kStationPolicyBreakEntry = 1, kStationExitEntry = 2;
// The purchase takes at most 29 cards, so no draw asks for more.
constexpr int32_t kStationMaxDraws = 29;
constexpr int32_t kStationDefaultDraws = 10;
constexpr int32_t kStationVisitLimit = 5;
constexpr int32_t kStationBalanceMax = 9999999;

CProcess *CreateStationScene();

// ---- Top menu ----
// The entry the cursor reaches from `entry` (outside 0..2: from 0) one
// step in `direction`, wrapping; without the policy break its entry is
// stepped over.
int32_t StationNextEntry(int32_t entry, int32_t direction, bool policyBreakOffered);
// Where the ticker shows its messages at a frame counter: each stands
// still for 241 of its 300 frames, then slides 800 pixels to the left.
struct StationTickerFrame {
  int32_t current, incoming;    // message indexes
  int32_t currentX, incomingX;  // pixels from the ticker's placeholder
};
StationTickerFrame StationTickerAt(int32_t counter, int32_t messages);
// The counter after an FX press: a standing message starts its slide, one
// nearly gone lets the next one start at once; in between it is kept.
int32_t StationTickerAfterFx(int32_t counter);
// A balance as its seven digits show it: 0 .. 9,999,999.
int32_t StationShownBalance(int64_t value);
// After a sub-screen: whether the menu comes back (visits counted with
// this one).
bool StationCanReturnToMenu(int32_t visits, int32_t remainingSeconds);

// ---- Gacha select ----
// The most draws one purchase asks for: 10, or the event parameter of
// "APICAGACHADRAW" when it is on and holds 1..30, capped at 29.
int32_t StationMaxDrawsFor(bool eventOn, bool hasParameter, int32_t parameter);
// The draws the packets pay for: min(maximum, packets / price), at least
// 0; the maximum for a free generator.
int32_t StationDrawLimit(int32_t maxDraws, int64_t packets, int32_t price);
// The left knob's step of a count within 1..limit (0 for limit 0); false
// when the step met a bound and the count stays.
bool StationStepDrawCount(int32_t *count, int32_t delta, int32_t limit);
// What the select reports: the chosen kind only when its last purchase
// ended paid (state 2), else -1, so that a refused or failed purchase
// followed by a time-out never starts the draw.
int32_t StationSelectedKind(int32_t chosenKind, int32_t lastPurchaseState);
// Whether the confirmed purchase draws anew: after a paid purchase or for
// another generator than the last draw's; else the unpaid cards of the
// last draw are offered again.
bool StationDrawsAnew(int32_t lastPurchaseState, int32_t generatorId, int32_t lastDrawGenerator);

// ---- Gacha draw ----
// The card the row selects first: the middle one, the left of two.
int32_t StationMiddleCard(int32_t count);
// Seconds lent for browsing several cards with at most 9 left: 11 -
// remaining; 0 otherwise.
int32_t StationBrowseLent(int32_t cards, int32_t remainingSeconds);
// The countdown after browsing: the lent seconds paid back, 0..10.
int32_t StationBrowsePayBack(int32_t remainingSeconds, int32_t lent);
// The generator's draw packages (first: its movies) and draw counter
// element by panel kind 0..4; false for any other kind.
bool StationDrawPackages(int32_t kind, int32_t *movies, int32_t *variant, int32_t *counter);

// ---- Policy break select ----
// The panel list holds 64 panels: the cancel panel and at most 63 entries.
constexpr int32_t kStationPolicyBreakPanels = 64;
constexpr int32_t kStationPolicyBreakEntriesShown = kStationPolicyBreakPanels - 1;
constexpr int32_t kStationPolicyBreakSpacing = 220;
enum StationPolicyBreakKind : int32_t {
  kPolicyBreakCancel = 0,
  kPolicyBreakOpen = 1,
  kPolicyBreakNoPower = 2,
  kPolicyBreakBroken = 3,
};
// What the list needs of an entry: its id, its power now and its target,
// and the power the player holds for it.
struct StationPolicyBreakFigures {
  int32_t id, current, target, held;
};
struct StationPolicyBreakPanelKey {
  int32_t kind;
  int32_t entry;  // -1 for cancel
  int32_t weight;
};
// Broken once the target is reached, else without power when none is held.
int32_t StationPolicyBreakKindOf(const StationPolicyBreakFigures &entry);
// The power the entry reaches with all held power: current .. target.
int32_t StationPolicyBreakToReach(const StationPolicyBreakFigures &entry);
// Passes of the cancel panel and the entries by id, largest first, until
// at least 6 panels; only the first 63 entries take part.
std::vector<StationPolicyBreakPanelKey> StationPolicyBreakList(const std::vector<StationPolicyBreakFigures> &entries);
// The first panel of the greatest weight.
int32_t StationPolicyBreakHeaviest(const std::vector<StationPolicyBreakPanelKey> &panels);
// One frame of the carousel's scroll: the offset follows the speed, and
// eases back to rest.
void StationPolicyBreakScroll(int32_t *offset, int32_t *speed);
// The panel in the carousel's first full slot, wrapped into 0..count-1.
int32_t StationPolicyBreakFirstSlot(int32_t selected, int32_t offset, int32_t count);
// The held power after a break from `before` to `after`, at least 0.
int32_t StationPolicyBreakHeldAfter(int32_t held, int32_t before, int32_t after);

// ---- Policy break animation ----
// The fill an unreadable entry plays: 0 to 1 of 24000.
constexpr int32_t kStationPolicyBreakFallbackTarget = 24000;
// The power at which stage 1 or 2 breaks: stage x target / 3 - 10.
int32_t StationPolicyBreakStageAt(int32_t target, int32_t stage);
// Steps a frame so that a fill takes about 220 frames: 1 .. 10000.
int32_t StationPolicyBreakFillSpeed(int32_t current, int32_t after);
// One step of the fill: -1 once the power reached `after`; else the power
// rises by one and the stage it breaks (1 or 2) or 0 is given.
int32_t StationPolicyBreakStep(int32_t *current, int32_t after, int32_t target);
// The gauge's percent, 0 .. 100 (a target of 0 counts as 1).
int32_t StationPolicyBreakPercent(int32_t current, int32_t target);

#endif
