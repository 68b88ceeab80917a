// Building the catalog: the built-in entries and their chart rows, then a
// song entry for every chart of the music database that has a price, then
// entries without items go out of the offer. A full list ends the builder
// that hit it; the other one still runs.
#include <vector>

#include "app-property-strings.h"
#include "catalog/catalog-sentences.h"
#include "catalog/catalog-table.h"
#include "gamedata-catalog.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"

using namespace gamedata_catalog;

namespace {

// By generator id 1..5: ONE, TWO, THREE, EVENT, FOUR.
const char *const kGeneratorJapanese[6] = {"", "ジェネレータ：壱", "ジェネレータ：弐",
                                           "ジェネレータ：参", "ジェネレータ：祭",
                                           "ジェネレータ：肆"};
const char *const kGeneratorEnglish[6] = {"", "GENERATOR:ONE", "GENERATOR:TWO",
                                          "GENERATOR:THREE", "GENERATOR:EVENT", "GENERATOR:FOUR"};

struct GeneratorPrices {
  int32_t by_id[6];
};

GeneratorPrices generator_prices() {
  // Prices are settled in three layers: the defaults, then the event's full replacement set, then
  // single prices from the parameter list. Slot 0 only pads the array so that ids 1..5 can index
  // it directly.
  GeneratorPrices prices = {{0, 50, 100, 200, 500, 400}};
  if (GameRules()->event_active("APPEAL_CARD_GEN_NEW_PRICE")) prices = {{0, 25, 50, 100, 500, 200}};
  // (index, price) pairs: index 0 the EVENT generator, 1..4 ONE..FOUR.
  static const int32_t kIdOfIndex[5] = {4, 1, 2, 3, 5};
  std::vector<int32_t> list;
  GameRules()->event_param_list("APPEAL_CARD_GEN_PRICE", &list);
  // The list counts generators differently from the ids, so each index goes through kIdOfIndex:
  // the pairs 0, 300 and 4, 350 set id 4 to 300 and id 5 to 350. The bound i + 1 ignores an odd
  // last value, and when an index occurs twice the later pair wins.
  for (size_t i = 0; i + 1 < list.size(); i += 2)
    if (list[i] >= 0 && list[i] <= 4) prices.by_id[kIdOfIndex[list[i]]] = list[i + 1];
  return prices;
}

void write_generator_texts(CatalogEntry *entry) {
  char japanese[kCatalogTextSize];
  if (ConvertTextEncoding("UTF-8", "CP932", kGeneratorJapanese[entry->id], japanese,
                          sizeof japanese) >= 0)
    entry->SetConditionText(kCatalogTextJapanese, japanese);
  entry->SetConditionText(kCatalogTextEnglish, kGeneratorEnglish[entry->id]);
}

// Fills a new row from the table; false when the kind's list is full.
bool add_built_in(CCatalogInfoGameData *catalog, const BuiltInEntry &row,
                  const GeneratorPrices &prices) {
  // A row that already exists counts as success and is left unchanged, so false is kept for a full
  // list.
  if (FindCatalogRow(row.kind, row.id) >= 0) return true;
  CatalogEntry *entry = catalog->AppendEntry(row.kind);
  if (!entry) return false;
  entry->id = row.id;
  // Only generators have a price at this point. Entries with items start at 0 and get theirs from
  // Recompute once chart rows are added.
  entry->SetPrice(row.shape == kGenerator ? prices.by_id[row.id] : 0);
  entry->SetState(row.state, true);
  entry->date = row.date;
  if (row.shape == kGenerator) write_generator_texts(entry);
  else WriteConditionTexts(entry, row);
  // Has to follow the writing of the texts above, because an empty Chinese text is filled from the
  // finished English one.
  if (entry->conditionText[kCatalogTextChinese][0] == '\0')
    entry->SetConditionText(kCatalogTextChinese, entry->conditionText[kCatalogTextEnglish]);
  return true;
}

void add_chart_row(const ChartRow &row) {
  CatalogEntry *entry = FindCatalogEntry(row.kind, row.id);
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  const MusicInfoData *music = db ? db->FindMusic(row.id) : nullptr;
  if (!entry || !entry->HasItems() || !music) return;
  // One unplayable chart puts the whole entry in state 0. AddItem then refuses that chart, so it
  // adds nothing to the price.
  if (!GameRules()->chart_playable(row.id, row.difficulty)) entry->SetState(0, true);
  entry->AddItem(row.id, row.difficulty, ComputeMusicPrice(music->version, music->level[row.difficulty]), 0);
  entry->Recompute();
}

bool add_built_in_entries(CCatalogInfoGameData *catalog) {
  // Entries must all exist before the chart rows run, since add_chart_row finds its entry by kind
  // and id and skips the row when there is none.
  GeneratorPrices prices = generator_prices();
  for (int32_t i = 0; i < kBuiltInEntryCount; ++i)
    if (!add_built_in(catalog, kBuiltInEntries[i], prices)) return false;
  for (int32_t i = 0; i < kChartRowCount; ++i) add_chart_row(kChartRows[i]);
  return true;
}

bool add_music_database_entries(CCatalogInfoGameData *catalog) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i) {
    const MusicInfoData *music = db->GetMusicByIndex(i);
    if (!music) return false;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      if (!GameRules()->chart_playable(music->music_id, d)) continue;
      int32_t price = music->GetPrice(d);
      if (price == -1) continue;
      // Looked up only after the playable and price tests, so a song without a priced chart makes
      // no empty entry. The first priced chart creates the entry and further difficulties join it;
      // if a built-in entry already sells the song, AddItem merges into that one and keeps the
      // lower price.
      CatalogEntry *entry = FindCatalogEntry(0, music->music_id);
      if (!entry) {
        entry = catalog->AppendEntry(0);
        if (!entry) return false;
        entry->id = music->music_id;
        entry->SetState(3, true);
      }
      entry->AddItem(music->music_id, d, price, 0);
      entry->Recompute();
    }
  }
  return true;
}

}  // namespace

bool BuildCatalog() {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  if (!catalog) return false;
  // Both results are stored before they are combined; calling the builders inside the && would
  // skip the second one after a failure of the first. The refresh also runs after a failure, so
  // the entries that did fit are brought up to date.
  bool built_in = add_built_in_entries(catalog);
  bool from_database = add_music_database_entries(catalog);
  RefreshCatalogEntries();
  return built_in && from_database;
}
