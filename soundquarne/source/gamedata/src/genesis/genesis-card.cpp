// One printed-card catalogue record. Numbers the file stores as bytes are
// read as bytes whatever width the record keeps them in, so a value above
// 255 wraps as the printer's own tables expect.
#include <cstdio>
#include <cstring>

#include "gamedata-cabinet-hooks.h"
#include "gamedata-genesis-card.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "music/music-fields.h"

namespace {

// Tested as a bit mask against the printer status; the boost is in the same unit as the record's
// bright value.
constexpr uint32_t kPrinterBrightBit = 0x2;
constexpr int32_t kPrinterBrightBoost = 3;

// The reader's result must be above 0 for its value to count; otherwise the field becomes 0. A
// stored 0 and an absent child therefore look the same.
uint8_t info_u8(property_node info, const char *name) {
  uint8_t value = 0;
  return ReadPropertyU8(nullptr, info, name, &value) > 0 ? value : 0;
}

int32_t info_s32(property_node info, const char *name) {
  int32_t value = 0;
  return ReadPropertyS32(nullptr, info, name, &value) > 0 ? value : 0;
}

int16_t clamp_bright(int16_t bright) {
  if (bright > kGenesisBrightMax) return kGenesisBrightMax;
  if (bright < kGenesisBrightMin) return kGenesisBrightMin;
  return bright;
}

// Assigns each field it covers whether or not the child is there, so values from an earlier read
// do not survive. Fields it does not name, such as volumeCount, keep what they had.
void read_info(GenesisCardDefinition *r, property_node info) {
  r->version = info_u8(info, "version");
  r->volume_type = info_u8(info, "volume_type");
  r->volume = info_u8(info, "volume");
  r->volume_id = info_u8(info, "volume_id");
  r->rarity = info_u8(info, "rarity");
  r->type = info_u8(info, "type");
  r->type_id = info_u8(info, "type_id");
  r->copyright = info_u8(info, "copyright");
  r->frame = info_u8(info, "frame");
  r->valid = info_u8(info, "valid");
  uint16_t year = 0;
  r->year = ReadPropertyU16(nullptr, info, "year", &year) > 0 ? year : 0;
  r->appeal_card_id = info_s32(info, "appeal_card_id");
  r->character_id = info_s32(info, "character_id");
  r->hp = info_s32(info, "hp");
  r->atk = info_s32(info, "atk");
  r->spd = info_s32(info, "spd");
  r->crt = info_s32(info, "crt");
  int16_t bright = 0;
  // The clamp also covers the fallback 0, so the stored value lies within the brightness limits in
  // either case.
  r->bright = clamp_bright(ReadPropertyS16(nullptr, info, "bright", &bright) > 0 ? bright : 0);
  music_fields::ReadRawText(info, "texture", r->texture, sizeof r->texture);
  music_fields::ReadRawText(info, "title", r->title, sizeof r->title);
  music_fields::ReadRawText(info, "illustrator", r->illustrator, sizeof r->illustrator);
}

}  // namespace

// Clears the whole record bytewise, so the type must stay plain data: a member with a constructor
// or owned memory would be broken by the memset. The -1 marks come after it, or they would be
// wiped.
void ResetGenesisCardDefinition(GenesisCardDefinition *record) {
  std::memset(record, 0, sizeof *record);
  record->id = -1;
  record->type = -1;
}

void ReadGenesisCardNode(GenesisCardDefinition *record, property_node node) {
  uint32_t id = 0;
  // An id that cannot be read becomes 0, which differs from the -1 of a reset record.
  if (property_get_attribute_u32(nullptr, node, "id@", &id) < 0) id = 0;
  record->id = (int32_t)id;
  property_node info = FindPropertyNode(node, "info");
  if (!info) {
    // A bare node names only its card: the reset record's -1 marks go too.
    record->type = 0;
    return;
  }
  read_info(record, info);
}

// Builds on the reset record, so whatever is not set here stays 0, except type, which keeps its
// -1.
void SetGenesisTestCard(GenesisCardDefinition *record) {
  ResetGenesisCardDefinition(record);
  record->id = 0;
  record->volumeCount = 1;
  std::strcpy(record->title, "TEST");
  std::strcpy(record->illustrator, "TEST");
  std::strcpy(record->texture, "gc_test");
  record->copyright = 1;
  record->year = 2016;
  record->valid = 1;
}

bool IsGenesisCardValid(const GenesisCardDefinition *record) { return record->valid != 0; }

// The boost is added after the clamp done at reading, so the result can pass kGenesisBrightMax by
// up to 3. The record itself is not changed, and the status is asked again on each call.
uint16_t GetGenesisCardBrightness(const GenesisCardDefinition *record) {
  int32_t bright = record->bright;
  if (CabinetDevices()->printer_status() & kPrinterBrightBit) bright += kPrinterBrightBoost;
  return (uint16_t)bright;
}

// The name sits in one static buffer shared by all calls: the next call overwrites it, so copy it
// to keep it or to compare two cards. Texture "gc_test" gives "gc_test_s"; a longer result is cut
// to 255 characters.
const char *GetGenesisCardThumbnailName(const GenesisCardDefinition *record) {
  static char name[256];
  std::snprintf(name, sizeof name, "%s_s", record->texture);
  return name;
}
