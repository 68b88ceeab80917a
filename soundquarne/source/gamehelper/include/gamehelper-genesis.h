// The genesis card catalogue: every printed card of "genesis_card.xml" in
// one array indexed by card id, row 0 always the built-in test card; the
// random rarity and card picks of the card generator; the checks a card
// face makes on the musics it names; the print request.
#ifndef GAMEHELPER_GENESIS_H
#define GAMEHELPER_GENESIS_H

#include <cstdint>

#include "gamedata-genesis-card.h"
#include "kzm-property.h"

extern const char kGenesisCardPath[];  // "/data/others/genesis_card.xml"

// (Re)loads the catalogue from the file; false (and an empty catalogue)
// without the file or its "genesis_card_data" root.
bool LoadGenesisCardCatalog();
// The same from a document already read.
bool LoadGenesisCardDocument(property doc);
// Frees the catalogue and forgets the rarity lists.
void UnloadGenesisCardCatalog();

// Largest id + 1; 0 before loading.
int32_t GetGeneratorCardCount();
// Null unless 0 <= row < count.
const GenesisCardDefinition *GetGeneratorCardInfo(int32_t row);
bool IsGeneratorCardUsable(int32_t row);

// 2..6 by the cumulative limits 15, 55, 80, 95, 100 of a draw of 1..100.
int32_t PickGeneratorCardRarity();
// A usable row of the rarity (outside 0..6: 0); -1 when there is none.
int32_t PickRandomGeneratorCard(int32_t rarity);

bool IsMusicUnplayable(int32_t music_id, int32_t difficulty);
bool IsJacketUnprintable(int32_t music_id, int32_t difficulty);
// 1 for missing arrays or a count outside 1..4; else 0 when no entry
// fails its check, 1 when all fail, 2 when some fail.
int32_t CountUnplayableMusics(const int32_t *music_ids, const int32_t *difficulties, int32_t count);
int32_t CountUnprintableJackets(const int32_t *music_ids, const int32_t *difficulties, int32_t count);

// The print request of the printed-card flow, forwarded to the request
// machine that the shell installs. Without it nothing is queued: the start
// answers false and the state reads 0xffff (failed).
struct PrintRequestHooks {
  bool (*start)();     // queued
  int32_t (*state)();  // 1 running, 0 done, 0xffff failed
};
void SetPrintRequestHooks(const PrintRequestHooks *hooks);
bool StartPrintRequest();
int32_t GetPrintRequestState();

#endif
