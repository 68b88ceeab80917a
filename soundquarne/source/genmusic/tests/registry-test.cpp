// The usable source musics per wave-information version and the checks of
// a parameter record from elsewhere.
#include "genmusic-fixture.h"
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

}  // namespace
}  // namespace genmusic_test
