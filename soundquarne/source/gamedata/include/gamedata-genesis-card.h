// The printed-card catalogue record: one card that a generator can give and
// the card printer can print, as one "card" node of the genesis card file
// describes it. The catalogue itself (one row per id) is kept one floor up.
#ifndef GAMEDATA_GENESIS_CARD_H
#define GAMEDATA_GENESIS_CARD_H

#include <cstdint>

#include "kzm-property.h"

constexpr int32_t kGenesisBrightMin = -100;
constexpr int32_t kGenesisBrightMax = 101;

struct GenesisCardDefinition {
  int32_t id;  // -1: a reset record
  int32_t version;
  int32_t volume_type;
  uint8_t volume;
  uint8_t volume_id;
  uint8_t volumeCount;  // derived by the catalogue: the highest volume id of the volume
  int32_t rarity;       // 1..6 for generator prizes
  int32_t type;         // -1: a reset record and the test card
  uint8_t type_id;
  char title[64];
  char illustrator[64];
  char texture[32];  // base name of the card image
  uint8_t copyright;
  uint16_t year;
  int32_t frame;
  uint8_t valid;  // non-zero: the card may be used
  int32_t appeal_card_id;
  int32_t character_id;
  int16_t bright;  // -100..101, the printed image's brightness offset
  int32_t hp, atk, spd, crt;
};

// id -1, type -1, every other number 0, texts empty.
void ResetGenesisCardDefinition(GenesisCardDefinition *record);
// Fills a reset record from one "card" node: the id from "id@", the rest
// from its "info" child; what cannot be read stays 0 or empty.
void ReadGenesisCardNode(GenesisCardDefinition *record, property_node node);
// The built-in test card "TEST" (texture "gc_test"), id 0.
void SetGenesisTestCard(GenesisCardDefinition *record);
bool IsGenesisCardValid(const GenesisCardDefinition *record);
// The brightness offset, 3 brighter while the printer's status word has
// bit 1 set (the printer reached through the cabinet hooks).
uint16_t GetGenesisCardBrightness(const GenesisCardDefinition *record);
// "<texture>_s" in one static buffer that the next call overwrites.
const char *GetGenesisCardThumbnailName(const GenesisCardDefinition *record);

#endif
