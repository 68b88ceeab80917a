// The genesis card catalogue. Two passes over the file: the first finds the
// largest id and every volume's size, the second fills the rows and notes
// the highest volume id of each volume, which becomes the volume count of
// every card of it. Cards of a version outside 3..5 or a volume type
// outside 0..5 have no volume table and keep volume count 0.
#include <cstring>
#include <vector>

#include "gamedata-property-file.h"
#include "gamehelper-genesis.h"
#include "genesis/genesis-rows.h"
#include "kzm-log.h"

const char kGenesisCardPath[] = "/data/others/genesis_card.xml";

namespace {

constexpr uint32_t kGenesisReadFlags = 17;
constexpr int32_t kFirstVolumeVersion = 3, kVolumeVersions = 3, kVolumeTypes = 6;
// Ids reach the row count; one beyond this would ask for gigabytes.
constexpr uint32_t kGenesisIdLimit = 1u << 16;

std::vector<GenesisCardDefinition> g_rows;

// The table of a (version, volume type), null when there is none.
struct VolumeTables {
  std::vector<uint8_t> highest[kVolumeVersions][kVolumeTypes];
  std::vector<uint8_t> *Of(const GenesisCardDefinition &card) {
    int32_t v = card.version - kFirstVolumeVersion;
    if (v < 0 || v >= kVolumeVersions || card.volume_type < 0 || card.volume_type >= kVolumeTypes)
      return nullptr;
    return &highest[v][card.volume_type];
  }
};

template <typename F>
void for_each_card(property_node root, F visit) {
  for (property_node node = FindPropertyNode(root, "card"); node; node = NextSameNameNode(node)) {
    GenesisCardDefinition card;
    ResetGenesisCardDefinition(&card);
    ReadGenesisCardNode(&card, node);
    visit(card);
  }
}

}  // namespace

const std::vector<GenesisCardDefinition> &genesis_rows() { return g_rows; }

void UnloadGenesisCardCatalog() {
  g_rows.clear();
  g_rows.shrink_to_fit();
  ForgetGenesisRarityLists();
}

bool LoadGenesisCardDocument(property doc) {
  UnloadGenesisCardCatalog();
  property_node root = doc ? property_search(doc, nullptr, "/genesis_card_data") : nullptr;
  if (!root) return false;
  uint32_t largest = 0;
  VolumeTables volumes;
  bool too_large = false;
  for_each_card(root, [&](const GenesisCardDefinition &card) {
    if ((uint32_t)card.id >= kGenesisIdLimit) {
      too_large = true;
      return;
    }
    if ((uint32_t)card.id > largest) largest = (uint32_t)card.id;
    if (std::vector<uint8_t> *table = volumes.Of(card))
      if (table->size() < (size_t)card.volume + 1) table->resize((size_t)card.volume + 1);
  });
  if (too_large) log_warning("GAMEDATA", "genesis cards with an id from %u on are left out", kGenesisIdLimit);
  std::vector<GenesisCardDefinition> rows(largest + 1);
  for (GenesisCardDefinition &row : rows) ResetGenesisCardDefinition(&row);
  for_each_card(root, [&](const GenesisCardDefinition &card) {
    if ((uint32_t)card.id >= kGenesisIdLimit) return;
    rows[(size_t)card.id] = card;
    if (std::vector<uint8_t> *table = volumes.Of(card))
      if ((*table)[card.volume] < card.volume_id) (*table)[card.volume] = card.volume_id;
  });
  for (size_t row = 1; row < rows.size(); ++row)
    if (std::vector<uint8_t> *table = volumes.Of(rows[row]))
      if (rows[row].volume < table->size()) rows[row].volumeCount = (*table)[rows[row].volume];
  SetGenesisTestCard(&rows[0]);
  g_rows = std::move(rows);
  return true;
}

bool LoadGenesisCardCatalog() {
  CKzmProperty file(kGenesisCardPath, kGenesisReadFlags, 0);
  if (!file.GetTree()) {
    UnloadGenesisCardCatalog();
    return false;
  }
  return LoadGenesisCardDocument(file.GetTree());
}

int32_t GetGeneratorCardCount() { return (int32_t)g_rows.size(); }

const GenesisCardDefinition *GetGeneratorCardInfo(int32_t row) {
  if (row < 0 || row >= GetGeneratorCardCount()) return nullptr;
  return &g_rows[(size_t)row];
}

bool IsGeneratorCardUsable(int32_t row) {
  const GenesisCardDefinition *card = GetGeneratorCardInfo(row);
  return card && IsGenesisCardValid(card);
}
