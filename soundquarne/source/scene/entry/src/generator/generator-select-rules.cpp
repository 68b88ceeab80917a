// The generator select menu's allowance, carousel, pull count, power and
// explanation rules.
#include <algorithm>
#include <cmath>

#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-generator-type.h"

namespace {

// Holds the menu's arithmetic as functions that keep no state: how many pulls are allowed, where a
// carousel panel stands, how the count and the gauge change, and which explanation is shown.
// Callers pass in everything needed and take back a value, a changed count or a filled array.
// Setup combines the allowance rules, the carousel uses the position rules on each frame, and the
// pull applies the gauge rule.
constexpr int32_t kEmoneyPriceCap = 1001, kRingBase = 900;
constexpr int32_t kUnownedDrawMode = 2, kManyTicketCards = 4;
constexpr float kStepHeight = 160.0f, kScrollSnap = 0.004201681f;

}  // namespace

// The tightest of the three limits wins, and a negative one counts as 0. With 0 the menu's Setup
// refuses to open.
int32_t GetGeneratorMaxPulls(int32_t printerRemaining, int32_t operatorSetting, bool tournament, bool printerOn) {
  if (tournament || !printerOn) return 0;
  return std::max(0, std::min({printerRemaining, operatorSetting, static_cast<int32_t>(kGeneratorMostPulls)}));
}

// E-money lowers the count until its price is below 1001, but not under one pull: prices 400, 800
// and 1200 turn 3 into 2. Credit is cut to a single pull in region J. Any other payment allows
// none.
int32_t GeneratorAllowedPulls(int32_t maxPulls, int32_t paymentType, bool regionJ,
                              const int32_t emoneyPrices[kGeneratorMostPulls]) {
  // Also keeps the price lookup below inside its array.
  maxPulls = std::min(maxPulls, static_cast<int32_t>(kGeneratorMostPulls));
  if (paymentType == kPaymentGeneratorOvcoin) {
    while (maxPulls > 1 && emoneyPrices[maxPulls - 1] >= kEmoneyPriceCap) --maxPulls;
    return maxPulls;
  }
  if (paymentType != kPaymentGeneratorCredit) return 0;
  return regionJ && maxPulls > 0 ? 1 : maxPulls;
}

// The base keeps the remainder from going negative for indexes before the list: -1 becomes 899
// first. An index always gets the same slot, so a generator keeps its panel while the ring
// scrolls.
int32_t GeneratorPanelSlot(int32_t index) { return (index + kRingBase) % kGeneratorPanels; }

// Between -1 and 1 the panel moves evenly from the upper to the lower anchor; beyond them each
// step is 160. With anchors 400 and 1200, offsets -2, 0 and 2 give 240, 800 and 1360. The pieces
// meet at both anchors, so nothing jumps.
float GeneratorCarouselOffsetToY(float offset, float upperY, float lowerY) {
  if (offset <= -1.0f) return upperY + (offset + 1.0f) * kStepHeight;
  if (offset >= 1.0f) return lowerY + (offset - 1.0f) * kStepHeight;
  return upperY + (lowerY - upperY) * (offset + 1.0f) / 2.0f;
}

// Covers a third of the gap per call: from 0 towards 3 it goes to 1, then about 1.67. The snap
// ends the approach exactly on the index.
float GeneratorScrollToward(float scroll, int32_t current) {
  float gap = static_cast<float>(current) - scroll;
  return std::fabs(gap) > kScrollSnap ? scroll + gap / 3.0f : static_cast<float>(current);
}

int32_t GeneratorBarFrame(int32_t loopFrame, int32_t span, float scroll, int32_t count) {
  // A single generator would make the division below one by zero.
  if (count <= 1) return loopFrame;
  return loopFrame + static_cast<int32_t>(static_cast<float>(span) * scroll / static_cast<float>(count - 1));
}

// Current is what is shown, chosen what the player last asked for. Chosen 3 shows as 1 on a
// generator with one ticket and as 3 again on the next one that permits it. True is returned only
// when the direction changed the count.
bool AdjustGeneratorPullCount(GeneratorPullCount *count, int32_t allowed, int32_t limit, bool generatorChanged,
                              int32_t direction) {
  if (allowed < 2) return false;
  int32_t most = std::max(1, std::min(allowed, limit));
  int32_t shown = std::min(generatorChanged ? count->chosen : count->current, most);
  count->current = std::max(1, shown);
  if (direction == 0) return false;
  int32_t next = std::max(1, std::min(most, count->current + direction));
  if (next == count->current) return false;
  count->current = count->chosen = next;
  return true;
}

// Fills each card's change of the gauge and returns the new power. At 8 of 10 three cards get 1,
// 1, 0 and the result is 10. A full gauge of 10 is spent on the first card: -10, 0, 0.
int32_t GeneratorPullPowers(const GeneratorGauge &gauge, int32_t count, int32_t powers[kGeneratorMostPulls]) {
  count = std::clamp(count, 0, static_cast<int32_t>(kGeneratorMostPulls));
  std::fill(powers, powers + kGeneratorMostPulls, 0);
  if (!gauge.HasPower() || count == 0) return gauge.power;
  if (gauge.IsFull()) {
    powers[0] = -gauge.maximum;
    return gauge.power - gauge.maximum;
  }
  int32_t power = gauge.power;
  for (int32_t card = 0; card < count; ++card) {
    powers[card] = power < gauge.maximum ? 1 : 0;
    power += powers[card];
  }
  return power;
}

// Tickets are tested before the guarantee, so a ticket generator never gets a guarantee text.
const char *GeneratorExplainTexture(const GeneratorTypeRecord &record) {
  if (record.ticketItemId != 0)
    return static_cast<int32_t>(record.prizes.size()) > kManyTicketCards ? "explain_tx5" : "explain_tx1";
  if (record.guaranteePeriod > 0) return record.drawMode == kUnownedDrawMode ? "explain_tx3" : "explain_tx4";
  return "explain_tx2";
}

// A menu of several pulls always explains; a single-pull menu does so only for a guarantee without
// tickets and an entered player.
bool IsGeneratorExplainShown(const GeneratorTypeRecord &record, int32_t maxPulls, bool cardPlayer) {
  if (maxPulls > 1) return true;
  return record.ticketItemId == 0 && record.guaranteePeriod > 0 && cardPlayer;
}
