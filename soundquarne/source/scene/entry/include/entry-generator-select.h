// The generator select menu's rules: how many pulls it allows, the
// carousel of generator panels (a ring of nine panels over the generator
// list, scrolled towards the chosen generator) and the number of pulls the
// player sets.
#ifndef ENTRY_GENERATOR_SELECT_H
#define ENTRY_GENERATOR_SELECT_H

#include <cstdint>

enum { kGeneratorPanels = 9, kGeneratorMostPulls = 5, kGeneratorMostListed = 32 };

// The printer's remaining cards and the operator's setting, at most 5; 0
// in tournament operation or with the card printer off.
int32_t GetGeneratorMaxPulls(int32_t printerRemaining, int32_t operatorSetting, bool tournament, bool printerOn);
// What the menu allows of `maxPulls` by the payment type: by e-money as
// many as cost below 1001 (one at least; `emoneyPrices` are the prices of
// 1..5 pulls), by coin credit in region J one, by others none.
int32_t GeneratorAllowedPulls(int32_t maxPulls, int32_t paymentType, bool regionJ,
                              const int32_t emoneyPrices[kGeneratorMostPulls]);

// The panel that shows generator `index`.
int32_t GeneratorPanelSlot(int32_t index);
// The height of a panel `offset` steps from the chosen one: between the
// two anchors inside one step, 160 a step beyond them.
float GeneratorCarouselOffsetToY(float offset, float upperY, float lowerY);
// The scroll position a frame later: a third of the way to `current`, or
// there once it is close.
float GeneratorScrollToward(float scroll, int32_t current);
// The frame of the list bar for a scroll position.
int32_t GeneratorBarFrame(int32_t loopFrame, int32_t span, float scroll, int32_t count);

// The number of pulls: the one the player chose last and the one shown.
struct GeneratorPullCount {
  int32_t chosen = 1, current = 1;
};
// One frame's count input: against the smaller of `allowed` and the
// generator's own `limit`, from the chosen count when the generator
// changed this frame; true when the player's input changed the count.
bool AdjustGeneratorPullCount(GeneratorPullCount *count, int32_t allowed, int32_t limit, bool generatorChanged,
                              int32_t direction);

#endif
