// What a chart's purchase covers and the request the game server gets for
// it: the catalog record's items of the music up to the chosen difficulty
// that are not bought yet, in the record's order.
#include "gamedata-catalog.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-purchase.h"

namespace {

// Works out what buying a chart means and packs it for sending. MakePurchaseOffer walks the
// catalog entry once and collects the plates to show, the total price, a bit mask of the
// difficulties and the notice about a level cap. FillPurchaseRecord then copies that offer into
// the request, so the window and the server get the same numbers.
constexpr int32_t kFirstLimitKind = 1;
constexpr int32_t kNoticeFirstLimit = 2, kNoticeOtherLimit = 3;

// The monitor label of a difficulty's display kind (the fourth
// difficulty's four kinds each have their own).
const char *monitor_label(int32_t kind) {
  static const char *const kLabels[] = {"moni_01_nov", "moni_02_adv", "moni_03_exh", "moni_04_vvd",
                                        "moni_04_hvn", "moni_04_grv", "moni_04_max", "moni_04_inf"};
  // A kind outside 0 to 7 falls back to the first label.
  return kLabels[kind >= 0 && kind < 8 ? kind : 0];
}

void add_plate(PurchaseOffer *offer, const MusicInfoData *music, int32_t difficulty) {
  // A full plate list drops only the plate; the caller still adds the item's price and mask bit.
  if (offer->plateCount >= kPurchasePlates) return;
  int32_t k = offer->plateCount++;
  offer->plateDifficulty[k] = difficulty;
  offer->plateLevel[k] = music ? music->GetLevel(difficulty) + 1 : 0;
  offer->plateLabel[k] = monitor_label(music ? music->GetDifficultyKind(difficulty) : 0);
}

}  // namespace

PurchaseOffer MakePurchaseOffer(int32_t music_id, int32_t difficulty) {
  PurchaseOffer offer;
  offer.musicId = music_id;
  offer.difficulty = difficulty < 0 ? 0 : difficulty > 4 ? 4 : difficulty;
  const CatalogEntry *entry = FindCatalogEntryWithChart(music_id, offer.difficulty);
  if (!entry) return offer;
  offer.hasRecord = true;
  offer.catalogKind = entry->kind;
  offer.catalogId = entry->id;
  const MusicInfoData *music = FindMusicInfo(music_id);
  for (const CatalogItem &item : entry->items) {
    bool wanted = item.musicId == music_id && item.difficulty <= offer.difficulty;
    // With difficulty 2 chosen, 0 already bought, and 1 and 2 priced 10 and 20, the offer gets two
    // plates, a price of 30 and the mask 2 | 4 = 6.
    if (!wanted || item.ownership == kCatalogItemBought) continue;
    add_plate(&offer, music, item.difficulty);
    offer.price += item.price;
    offer.mask |= 1u << item.difficulty;
    // The notice comes from the chosen chart alone; a cap on a lower one is not announced.
    if (item.difficulty == offer.difficulty && music && IsChartLevelCapped(music, item.difficulty))
      offer.notice = GetChartRequiredStage(music, item.difficulty) == kFirstLimitKind ? kNoticeFirstLimit
                                                                                       : kNoticeOtherLimit;
  }
  return offer;
}

void FillPurchaseRecord(const PurchaseOffer &offer, BuyRecord *record) {
  *record = {};
  record->catalogType = offer.catalogKind;
  record->catalogId = offer.catalogId;
  record->earnedPackets = 0;
  record->earnedBlocks = (int32_t)GetPlayerBlocks();
  // The whole offer travels as a single item, with the difficulties as bits in its parameter.
  record->itemCount = 1;
  record->itemTypes[0] = offer.catalogKind;
  record->itemIds[0] = offer.catalogId;
  record->itemParams[0] = (int32_t)offer.mask;
  record->itemPrices[0] = offer.price;
}

std::string InsertPrice(const char *text, int32_t price) {
  std::string out = text ? text : "";
  // Only the first "%d" is replaced, by plain text search, so other percent signs survive. Null
  // text gives an empty string.
  size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(price));
  return out;
}
