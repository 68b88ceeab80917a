// The printed cards in the game server's documents: the print request's
// body (one "genesis_card" per used slot), the print answer (print ids,
// tickets and powers) and the print-history answer (the player history).
#include <cstdio>
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-generator-type.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-print-history.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "gamedata-strict-property.h"
#include "kzm-log.h"

namespace {

constexpr int32_t kTicketItemType = 6;
constexpr int32_t kPowerItemType = 7;

int32_t ticket_of(int32_t generator_id) {
  const CGeneratorTypeInfoData *types = GetGeneratorTypeInfoData();
  const GeneratorTypeRecord *type = types ? types->FindGeneratorType(generator_id) : nullptr;
  return type ? type->ticketItemId : 0;
}

bool write_slot(property doc, property_node request, int32_t index, const RealGeneratorSlot &slot) {
  property_node node = CreatePropertyChild(doc, request, "genesis_card");
  if (!node) return false;
  const int32_t numbers[] = {index,
                             slot.print_id,
                             slot.card ? slot.card->id : -1,
                             slot.state,
                             slot.generator_id,
                             ticket_of(slot.generator_id),
                             slot.reprint_parent_id,
                             slot.reprint_no,
                             slot.generator_power};
  static const char *const kNames[] = {"index",        "print_id",          "card_id",
                                       "status",       "generator_id",      "ticket_id",
                                       "reprint_parent_id", "reprint_no", "generator_power"};
  for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
    if (WritePropertyS32(doc, node, kNames[i], numbers[i]) < 0) return false;
  for (int32_t i = 0; i < 4; ++i) {
    char name[16], text[256];
    std::snprintf(name, sizeof name, "option_str_%d", (int)i);
    std::memcpy(text, slot.options.option_str[i], sizeof text);
    text[sizeof text - 1] = 0;
    if (!WritePropertyTextUtf8(doc, node, name, text)) return false;
  }
  return WritePropertyS32Array(doc, node, "option_int", slot.options.option_int, 32) >= 0 &&
         WritePropertyS32(doc, node, "oc_type", slot.print_image.overcoat_type) >= 0 &&
         WritePropertyS32(doc, node, "oc_param", (int32_t)slot.print_image.overcoat_param) >= 0;
}

void set_item_params(property_node answer, const char *node_name, const char *id_name,
                     int32_t item_type) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  for (property_node node = property_search(nullptr, answer, node_name); node;
       node = NextSameNameNode(node)) {
    int32_t id = 0, param = 0;
    if (ReadPropertyS32(nullptr, node, id_name, &id) <= 0 ||
        ReadPropertyS32(nullptr, node, "param", &param) <= 0)
      continue;
    if (items) items->SetItemParam(item_type, id, param, false);
  }
}

void read_server_entry(property_node node, PrintHistoryEntry *entry) {
  ReadPropertyS32(nullptr, node, "print_id", &entry->print_id);
  ReadPropertyS32(nullptr, node, "card_id", &entry->card_id);
  ReadPropertyS32(nullptr, node, "remain", &entry->remain);
  uint64_t milliseconds = 0;
  if (ReadPropertyU64(nullptr, node, "print_time", &milliseconds) > 0)
    entry->print_time = (uint32_t)(milliseconds / 1000);
  for (int32_t i = 0; i < 4; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "option_str_%d", (int)i);
    if (ReadPropertyString(node, name, entry->option_str[i], sizeof entry->option_str[i]) <= 0)
      entry->option_str[i][0] = 0;
  }
  ReadPropertyS32(nullptr, node, "option_int", entry->option_int, sizeof entry->option_int);
  ReadPropertyS32(nullptr, node, "oc_type", &entry->oc_type);
  ReadPropertyS32(nullptr, node, "oc_param", &entry->oc_param);
}

}  // namespace

bool ReadServerPrintHistory(PrintHistory *history, property_node answer) {
  history->count = 0;
  history->dirty = 0;
  property_node cards = property_search(nullptr, answer, "genesis_card");
  property_node node = cards ? property_search(nullptr, cards, "history") : nullptr;
  for (; node && history->count < kPrintHistoryEntries; node = NextSameNameNode(node)) {
    PrintHistoryEntry *entry = &history->entries[history->count];
    std::memset(entry, 0, sizeof *entry);
    read_server_entry(node, entry);
    ++history->count;
  }
  return true;
}

bool CRealGeneratorGameData::ReadPrintHistoryAnswer(property_node answer) {
  ClearPrintHistory(&playerHistory_);
  SetPrintHistoryCapacity(&playerHistory_, kPrintHistoryEntries);
  return ReadServerPrintHistory(&playerHistory_, answer);
}

bool CRealGeneratorGameData::WritePrintRequest(property doc, property_node request) const {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i)
    if (slots_[i].state != kSlotNone && !write_slot(doc, request, i, slots_[i])) return false;
  return true;
}

// A "genesis_card" node without a readable index or print id ends the
// reading there (what came before stays applied) and answers false.
bool CRealGeneratorGameData::ReadPrintAnswer(property_node answer) {
  for (property_node node = property_search(nullptr, answer, "genesis_card"); node;
       node = NextSameNameNode(node)) {
    int32_t index = 0, print_id = 0;
    try {
      PropertyUtility::ReadInt32(node, "index", &index);
      PropertyUtility::ReadInt32(node, "print_id", &print_id);
    } catch (const PropertyUtility::PropertyException &failure) {
      log_warning("CRealGeneratorGameData", "print answer: %s", failure.Message());
      return false;
    }
    if (index < 0 || index >= kRealGeneratorSlots || slots_[index].state == kSlotNone) continue;
    slots_[index].print_id = print_id;
    slots_[index].shown_state = slots_[index].state;
  }
  set_item_params(answer, "after_ticket", "ticket_id", kTicketItemType);
  set_item_params(answer, "after_power", "generator_id", kPowerItemType);
  return true;
}
