// The usable source musics per wave-information version and the checks of
// a parameter record from elsewhere.
#include "genmusic-fixture.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "genmusic-registry.h"

namespace genmusic_test {
namespace {

using Env = GenMusicEnvironment;

AutomationParams Record(std::vector<SourcePart> musics, int32_t dbVer = 8) {
  AutomationParams p;
  p.musics = std::move(musics);
  p.dbVer = dbVer;
  return p;
}

// Its own program: nothing has refreshed the registry yet.
TEST(RegistryBeforeRefresh, EveryRecordFails) {
  EXPECT_FALSE(IsVavodovevoZizeruzuAvailable());
  EXPECT_FALSE(ValidateAutomationParams(Record({})));
  EXPECT_FALSE(ValidateAutomationParams(Record({{1501, 0}})));
}

class RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Env::LoadDemoMusics();
    RefreshAutomationSources();
  }
};

TEST_F(RegistryTest, ChecksRunInOrderAfterARefresh) {
  RefreshAutomationSources();
  ASSERT_TRUE(IsVavodovevoZizeruzuAvailable());
  EXPECT_EQ(GetUsableSourceMusics(8), (std::vector<int32_t>{1501, 1502, 1503, 1504, 1505, 1506}));
  struct Case {
    AutomationParams params;
    bool valid;
  } cases[] = {
      {Record({}), true},
      {Record({{1501, 0}, {1506, 2}}), true},
      {Record({{1501, 0}, {9999, 0}}), false},   // one music the table lacks
      {Record({{99001, 0}}), false},              // in the table, not in the music database
      {Record({{1501, 0}}, 0), false},            // version 0 has no table
      {Record({{1501, 0}}, 2), false},            // version 2's file is missing
      {Record({}, 2), true},
  };
  for (const Case &c : cases) EXPECT_EQ(ValidateAutomationParams(c.params), c.valid) << c.params.dbVer;
  AutomationParams noWriter = Record({});
  noWriter.qeldj.ver = 0;
  EXPECT_FALSE(ValidateAutomationParams(noWriter));
  AutomationParams noGenerator = Record({});
  noGenerator.gene.ver = 2;
  EXPECT_FALSE(ValidateAutomationParams(noGenerator));
  EXPECT_FALSE(ValidateAutomationParams(AutomationParamsFromText("{}")));
}

TEST_F(RegistryTest, MissingFileGivesAnEmptyListUntilTheNextRefresh) {
  RefreshAutomationSources();
  EXPECT_TRUE(GetUsableSourceMusics(2).empty());
  Env::WriteDataFile("sound/automa/waves/wave_info_2019apr.xml",
                     "<wave_info><phrases/><mdb><music><meta><music_id __type=\"s32\">1502</music_id>"
                     "<path>auto_break</path></meta><name>auto_break</name></music></mdb></wave_info>");
  EXPECT_TRUE(GetUsableSourceMusics(2).empty());  // not read again
  RefreshAutomationSources();
  EXPECT_EQ(GetUsableSourceMusics(2), std::vector<int32_t>{1502});
  Env::RemoveDataFile("sound/automa/waves/wave_info_2019apr.xml");
}

TEST_F(RegistryTest, FourUsableMusicsOfferGeneratedMusic) {
  Env::KeepMusics({1501, 1502, 1503, 1504});
  RefreshAutomationSources();
  EXPECT_TRUE(IsVavodovevoZizeruzuAvailable());
  Env::KeepMusics({1501, 1502, 1503});
  RefreshAutomationSources();
  EXPECT_FALSE(IsVavodovevoZizeruzuAvailable());
  EXPECT_EQ(GetUsableSourceMusics(8).size(), 3u);
  EXPECT_FALSE(ValidateAutomationParams(Record({})));
}

// 1505's part is open to all, 1501's only with its item; a music the
// source list lacks, or one without a playable chart, is never open.
TEST_F(RegistryTest, APartIsOpenToAllOrHeldByItsItem) {
  RefreshAutomationSources();
  PlayerItemData *held = GetPlayerItemGameData()->FindItem(15, 1501);
  ASSERT_NE(held, nullptr);
  struct Case {
    int32_t music, item_param, item_state;
    bool open;
  } cases[] = {
      {1505, 0, 0, true},
      {1501, 0, 0, false},
      {1501, 1, kItemStateOwned, true},
      {1501, 0, kItemStateOwned, false},  // the item without its parameter
      {1501, 1, 0, false},                // the parameter without the item
      {1601, 0, 0, false},                // only in version 1's list
      {4242, 0, 0, false},
  };
  for (const Case &c : cases) {
    held->param = c.item_param;
    held->state = c.item_state;
    EXPECT_EQ(IsGeneratedPartOpen(c.music), c.open) << c.music << " " << c.item_param << " " << c.item_state;
  }
  held->param = 0;
  held->state = 0;
  Env::KeepMusics({1501, 1502, 1503, 1504});
  RefreshAutomationSources();
  EXPECT_FALSE(IsGeneratedPartOpen(1505));
}

}  // namespace
}  // namespace genmusic_test
