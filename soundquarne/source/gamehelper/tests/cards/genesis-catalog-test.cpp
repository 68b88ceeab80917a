// The printed-card record and the genesis catalogue: one node read into a
// record, the test card, the printer's brightness step, the demo
// catalogue's rows and volumes, the random picks and the face checks.
#include <gtest/gtest.h>

#include <set>

#include "cards/cards-fixture.h"
#include "gamedata-cabinet-hooks.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

using GenesisCatalogTest = CardsTest;

// The reset comes before the read, so a field that still holds its reset mark afterwards was not
// written by the reader. The record is returned by value and is used after the document it was
// read from is gone.
GenesisCardDefinition ReadNode(const std::string &xml) {
  AnswerDocument doc(xml);
  GenesisCardDefinition card;
  ResetGenesisCardDefinition(&card);
  ReadGenesisCardNode(&card, doc.Top());
  return card;
}

TEST_F(GenesisCatalogTest, NodeIntoRecord) {
  // The rows pin the range of the brightness, -100 to 101: 150 comes back as 101 and -120 as -100,
  // while the upper end itself passes unchanged.
  struct {
    const char *info;
    int32_t bright;
  } rows[] = {
      {"<bright __type=\"s16\">150</bright>", 101},
      {"<bright __type=\"s16\">-120</bright>", -100},
      {"<bright __type=\"s16\">101</bright>", 101},
      {"<bright __type=\"str\">x</bright>", 0},  // unreadable: 0
  };
  for (const auto &row : rows) {
    GenesisCardDefinition card = ReadNode(std::string("<card id=\"7\"><info>") + row.info + "</info></card>");
    EXPECT_EQ(card.id, 7);
    EXPECT_EQ(card.bright, row.bright) << row.info;
  }
  // The values are picked to show how each field is stored: a rarity too large for a byte, a
  // negative hp that must keep its sign, and a texture name longer than its field.
  GenesisCardDefinition full = ReadNode(
      "<card id=\"9\"><info><version __type=\"u8\">4</version><rarity __type=\"s32\">259</rarity>"
      "<year __type=\"u16\">2018</year><hp __type=\"s32\">-7</hp><texture __type=\"str\">"
      "a_texture_name_far_longer_than_thirty_one_bytes</texture><title __type=\"str\">T</title>"
      "</info></card>");
  EXPECT_EQ(full.version, 4);
  // 259 is 256 + 3, so the low byte leaves 3.
  EXPECT_EQ(full.rarity, 3);  // read as a byte
  EXPECT_EQ(full.year, 2018);
  EXPECT_EQ(full.hp, -7);
  // The first 31 characters are kept and the rest is cut off, without the card being rejected.
  EXPECT_EQ(std::string(full.texture), "a_texture_name_far_longer_than_");
  EXPECT_STREQ(full.title, "T");
  EXPECT_EQ(full.type, 0);  // read (absent): 0, no longer the reset mark

  // A node without "info" is still a card: the id comes from the attribute, and the other fields
  // must read as 0 or empty instead of keeping what the reset put there.
  GenesisCardDefinition bare = ReadNode("<card id=\"12\"/>");
  EXPECT_EQ(bare.id, 12);
  EXPECT_EQ(bare.type, 0);
  // One sum stands for a check of each number; the cast on the first term makes the additions run
  // in 64 bits.
  int64_t numbers = (int64_t)bare.version + bare.volume_type + bare.volume + bare.volume_id + bare.volumeCount +
                    bare.rarity + bare.type_id + bare.copyright + bare.year + bare.frame + bare.valid +
                    bare.appeal_card_id + bare.character_id + bare.bright + bare.hp + bare.atk + bare.spd + bare.crt;
  EXPECT_EQ(numbers, 0);
  EXPECT_STREQ(bare.texture, "");
  EXPECT_STREQ(bare.title, "");
  EXPECT_STREQ(bare.illustrator, "");
}

TEST_F(GenesisCatalogTest, TestCardAndPrinterBrightness) {
  GenesisCardDefinition card;
  SetGenesisTestCard(&card);
  EXPECT_STREQ(GetGenesisCardThumbnailName(&card), "gc_test_s");
  EXPECT_EQ(card.type, -1);
  EXPECT_EQ(card.volumeCount, 1);
  EXPECT_TRUE(IsGenesisCardValid(&card));
  // The brightness is returned as an unsigned 16-bit value, so -5 arrives as 65531 and the
  // expected values need the same cast.
  card.bright = -5;
  EXPECT_EQ(GetGenesisCardBrightness(&card), (uint16_t)-5);
  // Static, because the hook is a lambda without captures and can still read it; changing it later
  // changes what the installed hook reports.
  static uint32_t status = 0x2;
  CabinetDeviceHooks devices{};
  devices.printer_status = [] { return status; };
  SetCabinetDeviceHooks(&devices);
  EXPECT_EQ(GetGenesisCardBrightness(&card), (uint16_t)-2);
  status = 0x1;
  EXPECT_EQ(GetGenesisCardBrightness(&card), (uint16_t)-5);
  // The hooks are taken out before the local they were installed from goes out of scope, since the
  // TearDown of CardsTest does not do it.
  SetCabinetDeviceHooks(nullptr);
}

TEST_F(GenesisCatalogTest, DemoCatalogRowsAndVolumes) {
  LoadDemoCatalog();
  // Rows run from 0 to 40, so 41 and -1 are the nearest rows outside on either side and must give
  // null.
  ASSERT_EQ(GetGeneratorCardCount(), 41);
  const GenesisCardDefinition *test = GetGeneratorCardInfo(0);
  EXPECT_STREQ(test->title, "TEST");  // not the file's own card 0
  EXPECT_TRUE(IsGeneratorCardUsable(0));
  EXPECT_EQ(GetGeneratorCardInfo(41), nullptr);
  EXPECT_EQ(GetGeneratorCardInfo(-1), nullptr);
  // Two volume ids, 1 and 3, give a count of 3 and not 2.
  EXPECT_EQ(GetGeneratorCardInfo(11)->volumeCount, 3);  // volume ids 1 and 3
  EXPECT_EQ(GetGeneratorCardInfo(12)->volumeCount, 3);
  EXPECT_EQ(GetGeneratorCardInfo(13)->volumeCount, 1);
  EXPECT_EQ(GetGeneratorCardInfo(39)->volumeCount, 0);  // version 9: no volume table
  EXPECT_EQ(GetGeneratorCardInfo(5)->bright, 101);
  EXPECT_EQ(GetGeneratorCardInfo(38)->id, 38);  // no "info"
  EXPECT_FALSE(IsGeneratorCardUsable(38));
  // Starts at 1 because row 0 holds the built-in test card, not a card of the file.
  for (int32_t row = 1; row < 41; ++row)
    if (GetGeneratorCardInfo(row)->rarity == 4) {
      EXPECT_FALSE(IsGeneratorCardUsable(row)) << row;
    }

  // A file with another root fails to load and also empties the catalogue; the 41 rows loaded
  // before do not stay.
  ASSERT_TRUE(PutOthersFile("genesis_card.xml", "<other/>"));
  EXPECT_FALSE(LoadGenesisCardCatalog());
  EXPECT_EQ(GetGeneratorCardCount(), 0);
}

TEST_F(GenesisCatalogTest, RandomPicks) {
  LoadDemoCatalog();
  std::set<int32_t> rarities;
  for (int i = 0; i < 2000; ++i) rarities.insert(PickGeneratorCardRarity());
  // Rarity 4 is picked although none of its cards is usable: the pick of a rarity does not promise
  // a card, so a caller must be ready for the -1 below.
  EXPECT_EQ(rarities, (std::set<int32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(PickRandomGeneratorCard(4), -1);  // every card of rarity 4 is invalid
  EXPECT_EQ(PickRandomGeneratorCard(0), -1);  // only card 38, without "info"
  EXPECT_EQ(PickRandomGeneratorCard(9), -1);  // counts as 0
  for (int i = 0; i < 50; ++i) {
    int32_t row = PickRandomGeneratorCard(2);
    // Stops the test on a bad row before that row is used to fetch a record.
    ASSERT_TRUE(IsGeneratorCardUsable(row));
    EXPECT_EQ(GetGeneratorCardInfo(row)->rarity, 2);
  }
  // A reload builds the lists again from the new rows.
  LoadCatalog({{3, 4, 1}});
  // The answer is a row that equals the card's id, even with a single card in the file. Rarity 4
  // gave -1 before the reload, so a list kept from the old rows would show here.
  EXPECT_EQ(PickRandomGeneratorCard(4), 3);
}

TEST_F(GenesisCatalogTest, FaceMusicChecks) {
  // Music 5 has its first two difficulties open and the other three closed with -1.
  Musics({{5, {1, 2, -1, -1, -1}, {3, 3, 0, 0, 0}}});
  int32_t ids[5] = {5, 5, 5, 5, 5}, diffs[5] = {0, 1, 0, 0, 0};
  struct {
    const int32_t *ids;
    int32_t count;
    int32_t second_difficulty;
    int32_t expected;
  } rows[] = {
      {ids, 5, 1, 1},     // five: more than a face holds
      {ids, 0, 1, 1},
      {nullptr, 2, 1, 1},
      {ids, 2, 1, 0},     // both playable
      {ids, 2, 2, 2},     // the second's difficulty is closed
  };
  // Despite the name, the result behaves as a place and not a number: 0 when all can be played,
  // otherwise the position, from 1, of the first that cannot. With difficulties 0 and 2 the second
  // fails, giving 2. A bad count or a null list gives 1.
  for (const auto &row : rows) {
    diffs[1] = row.second_difficulty;
    EXPECT_EQ(CountUnplayableMusics(row.ids, diffs, row.count), row.expected) << row.count;
  }
  int32_t missing[2] = {777, 778};
  // Both musics are unknown, yet the answer is 1, the place of the first, and not 2.
  EXPECT_EQ(CountUnplayableMusics(missing, diffs, 2), 1);
  EXPECT_EQ(CountUnprintableJackets(missing, diffs, 2), 1);
}

TEST_F(GenesisCatalogTest, PrintRequestGoesToTheInstalledMachine) {
  EXPECT_FALSE(StartPrintRequest());  // nothing installed: never queued
  EXPECT_EQ(GetPrintRequestState(), 0xffff);
  // State and hooks are static: the lambdas read the state without capturing it, and the hooks
  // stay valid while installed.
  static int32_t state = 1;
  static const PrintRequestHooks hooks = {[] { return true; }, [] { return state; }};
  SetPrintRequestHooks(&hooks);
  EXPECT_TRUE(StartPrintRequest());
  EXPECT_EQ(GetPrintRequestState(), 1);
  // The state is asked from the machine at each call, so the change shows without a new request.
  state = 0;
  EXPECT_EQ(GetPrintRequestState(), 0);
  SetPrintRequestHooks(nullptr);
}

}  // namespace
}  // namespace gamedata_test
