// The generator list: the built-in definitions and the service's extend
// entries of type 7 (which replace a built-in type of the same id, or
// remove it when they are not offered), then the ticket bonus texts.
#include <cstdio>
#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-generator.h"
#include "gamehelper-player.h"

namespace {

constexpr GeneratorDefinition kBuiltinDefinitions[kBuiltinGeneratorCount] = {
#include "generator/generator-rows.inc"
};

constexpr int32_t kExtendGeneratorType = 7, kExtendTicketTextType = 8;
constexpr int32_t kSoldOutWithTicket = 1, kSoldOutWhenAllOwned = 2;

// Ids 1..9; the cabinet's own wording.
constexpr const char *kTicketTexts[] = {"",
                                        "One free draw",
                                        "Two free draws",
                                        "A card of rarity 4 or higher",
                                        "Three draws for the price of two",
                                        "A new card guaranteed",
                                        "Event draw",
                                        "",
                                        "Anniversary draw",
                                        ""};
constexpr int32_t kTicketTextCount = sizeof kTicketTexts / sizeof kTicketTexts[0];

// Mode 1 offers the type only while the player holds its ticket, mode 2 only until its prizes are
// all owned; other modes have no condition.
bool is_offered(const GeneratorDefinition &d) {
  if (d.soldOutMode == kSoldOutWithTicket) return GetPlayerItemType6Count(d.ticketItemId) > 0;
  if (d.soldOutMode == kSoldOutWhenAllOwned) return !IsGeneratorSoldOut(d.prizeText, d.rateText);
  return true;
}

// The entry's parameters are not in the definition's order: parameter 1 comes first, 3 goes before
// 2, and 0 goes last.
GeneratorDefinition from_extend(const ExtendData &e) {
  return {e.GetParam(1), e.GetParam(3), e.GetParam(2), e.GetParam(4), e.GetString(0), e.GetString(1),
          e.GetString(2), e.GetString(3), e.GetString(4), e.GetParam(0)};
}

// The first "id : [ text ]" item of the text for the ticket, into buffer.
bool find_ticket_item(const char *text, int32_t ticketId, char *buffer) {
  for (const char *p = text; *p;) {
    int id = 0, n = 0;
    // sscanf already returns 2 when the closing "]" is missing, and only n shows that the whole
    // item matched. The text stops before "]", so "3 : [ Free ]" gives "Free " with its trailing
    // blank. The buffer needs 256 bytes.
    if (std::sscanf(p, "%d : [ %255[^]] ]%n", &id, buffer, &n) == 2 && n > 0) {
      // An item for another ticket has already overwritten the buffer, so its content means
      // something only when the result is true.
      if (id == ticketId) return true;
      p += n;
    } else {
      // Anything that is not an item is passed over one character at a time until an item can be
      // read.
      ++p;
    }
  }
  return false;
}

}  // namespace

const GeneratorDefinition *GetBuiltinGeneratorDefinition(int32_t index) {
  if (index < 0 || index >= kBuiltinGeneratorCount) return nullptr;
  return &kBuiltinDefinitions[index];
}

// Returns the list's count whether or not the definition was stored; a definition that fails to
// parse leaves the list as it was.
int32_t AddGeneratorType(const GeneratorDefinition &definition) {
  CGeneratorTypeInfoData *list = GetGeneratorTypeInfoData();
  if (!list) return 0;
  GeneratorTypeRecord type;
  if (ParseGeneratorType(&type, definition)) list->StoreGeneratorType(type);
  return list->GetGeneratorTypeCount();
}

void ReloadGeneratorTypes() {
  CGeneratorTypeInfoData *list = GetGeneratorTypeInfoData();
  if (!list) return;
  list->Initialize();
  // Built-in types go in first so that the extend entries can act on them, and sorting waits until
  // both sources are done.
  for (const GeneratorDefinition &d : kBuiltinDefinitions)
    if (is_offered(d)) AddGeneratorType(d);
  if (CExtendGameData *extend = GetExtendGameData()) {
    for (int32_t i = 0; i < extend->GetCount(kExtendGeneratorType); ++i) {
      // An offered entry whose texts do not parse is not stored, so a built-in type with the same
      // id stays in the list.
      GeneratorDefinition d = from_extend(*extend->GetEntry(kExtendGeneratorType, i));
      if (is_offered(d))
        AddGeneratorType(d);
      else
        list->RemoveGeneratorType(d.id);
    }
  }
  list->SortGeneratorTypes();
}

// The first extend item for the ticket wins over the cabinet's wording. The caller provides at
// least kTicketTextSize bytes, and the returned pointer is that same buffer.
const char *GetTicketBonusText(int32_t ticketId, char *buffer) {
  buffer[0] = '\0';
  if (CExtendGameData *extend = GetExtendGameData())
    for (int32_t i = 0; i < extend->GetCount(kExtendTicketTextType); ++i)
      if (find_ticket_item(extend->GetEntry(kExtendTicketTextType, i)->GetString(0), ticketId, buffer))
        return buffer;
  const char *text = ticketId > 0 && ticketId < kTicketTextCount ? kTicketTexts[ticketId] : "";
  // Replaces whatever the failed search left in the buffer.
  std::snprintf(buffer, kTicketTextSize, "%s", text);
  return buffer;
}
