// Generator types and their prize draws. A definition is text: a prize
// list ("100:1-40,45 50:7"), six rarity rates ("30,30,25,10,4,1") and
// options ("p:253 g:3,10 i:illust"); parsing turns it into a record of the
// game data's generator list with per-rarity counts, weights and draw
// probabilities in units of 1/10000. A draw picks a rarity by those
// probabilities, then a card of it by weight; the draw mode then repairs
// duplicates or cards the player owns. Card 2 is the fallback prize.
#ifndef GAMEHELPER_GENERATOR_H
#define GAMEHELPER_GENERATOR_H

#include <cstdint>

#include "gamedata-generator-type.h"

constexpr int32_t kFallbackPrizeCard = 2;
constexpr int32_t kBuiltinGeneratorCount = 24;
constexpr uint32_t kTicketTextSize = 256;

// The texts of one definition, as built-in rows and service entries give them.
struct GeneratorDefinition {
  int32_t id, drawMode, ticketItemId, soldOutMode;
  const char *name, *frameTexture, *prizeText, *rateText, *optionText;
  int32_t startTime;
};

// ---- One type ----
// Resets the record and parses the definition into it; the record's
// validity. A rejected definition leaves id, drawMode and ticketItemId 0.
bool ParseGeneratorType(GeneratorTypeRecord *type, const GeneratorDefinition &definition);
// The image tags ("[img:" to the next "]") removed, cut to size - 1 bytes.
void StripImageTags(const char *name, char *out, uint32_t size);

int32_t PickRarity(const GeneratorTypeRecord &type);
int32_t PickCardOfRarity(const GeneratorTypeRecord &type, int32_t rarity);
int32_t DrawPrize(const GeneratorTypeRecord &type);
// Fills count results by the draw mode; false when a repair found no
// fitting card (the results keep the last candidates), for null results,
// or for a type without prizes (every result 2).
bool DrawPrizes(const GeneratorTypeRecord &type, int32_t *results, int32_t count, bool firstMustBeNew);

int32_t CountOwnedPrizes(const GeneratorTypeRecord &type);
bool AreAllPrizesOwned(const GeneratorTypeRecord &type);
bool IsGeneratorNew(const GeneratorTypeRecord &type, bool requireNothingOwned);
bool IsDuplicateResult(const GeneratorTypeRecord &type, const int32_t *results, int32_t index);
int32_t GetTicketCount(const GeneratorTypeRecord &type);
int32_t GetDrawableCount(const GeneratorTypeRecord &type);
int32_t GetDrawCount(const GeneratorTypeRecord &type);
// Only the two texts, parsed as a type of id 0: every prize owned.
bool IsGeneratorSoldOut(const char *prizeText, const char *rateText);

// ---- The list ----
// Parses the definition; a valid one is stored in the game data's list.
// The number of types in the list.
int32_t AddGeneratorType(const GeneratorDefinition &definition);
// The built-in rows and the service's extend entries of type 7, each when
// offered; sorted by priority. Nothing calls it on its own.
void ReloadGeneratorTypes();
// The service's text of the ticket (extend entries of type 8), else the
// built-in text; into buffer (kTicketTextSize bytes), which is answered.
const char *GetTicketBonusText(int32_t ticketId, char *buffer);
// The built-in definitions, ids 1..24 in order.
const GeneratorDefinition *GetBuiltinGeneratorDefinition(int32_t index);

#endif
