// The demo data of the data tool through the real loaders: its common
// answer with every event form and the 40-byte shop name, and its short
// "vcoin" record, which a start fills up to the whole record and stores.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata-cabinet-blob.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

class DemoDataTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::string error;
    ASSERT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, root_ + "/demo", &error), 0)
        << error;
  }
  // Warnings about the data files: a fresh store has no print history
  // yet, which its loader notes.
  int DataWarnings() {
    return log_.Count("W:") - log_.Count("cannot open '/dev/nvram/rc_history.xml'");
  }
  std::string Demo(const std::string &name) {
    std::ifstream in(root_ + "/demo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_F(DemoDataTest, CommonAnswerOfTheDemo) {
  CreateAllGameData();
  network_testing::DeliverCommonAnswer(Demo("common-gbk40.xml"));
  CCommonGameData *common = GetCommonGameData();
  ASSERT_TRUE(common->IsLoadValid());
  ASSERT_EQ(common->GetEventCount(), 4);
  EXPECT_STREQ(common->GetEventText(0), "DEMO_FLAG");
  EXPECT_STREQ(common->GetEventText(1), "SHADOWCURSOR\t2");
  EXPECT_STREQ(common->GetEventText(2), "APPEAL_CARD_UNLOCK\t0,20190901,3,20190301");
  EXPECT_STREQ(common->GetEventText(3), "FAVORITE_APPEALCARD_MAX\t3");
  EXPECT_EQ(common->FindLimitedMusic(5, 1)->limited, 4);
  EXPECT_EQ(common->GetCampaign7StockCount(), 12);
  EXPECT_EQ(common->GetFactoryStock(2)->status, 0);
  EXPECT_EQ(common->GetShopName().size(), 49u);
  EXPECT_EQ(std::string(GetCabinetSettingGameData()->GetNetSettings()->GetShopName()).size(), 47u);
  DestroyAllGameData();
}

TEST_F(DemoDataTest, ShortVirtualCoinRecordIsFilledAndStoredWhole) {
  ASSERT_TRUE(PutFile("/dev/nvram/rb_vcoin.xml", Demo("rb_vcoin.xml")));
  uint8_t stored[128];
  EXPECT_EQ(LoadVirtualCoinBlob(stored, sizeof stored), 116);
  CCabinetSettingGameData settings(kSoftRegionJ);
  settings.Initialize();
  uint8_t after[136] = {};
  ASSERT_EQ(LoadVirtualCoinBlob(after, sizeof after), 128);
  int32_t earlier[29], now[32];
  std::memcpy(earlier, stored, sizeof earlier);
  std::memcpy(now, after, sizeof now);
  for (int p = 0; p < 3; ++p) {
    for (int f = 0; f < 7; ++f) EXPECT_EQ(now[p * 8 + f], earlier[p * 7 + f]) << p << " " << f;
    EXPECT_EQ(now[p * 8 + 7], 100);  // the card print price the earlier layout lacked
  }
  for (int d = 0; d < 8; ++d) EXPECT_EQ(now[24 + d], earlier[21 + d]);

  for (const char *name : {"game", "sound"}) {
    ASSERT_TRUE(PutFile((std::string("/dev/nvram/rb_") + name + ".xml").c_str(),
                        Demo(std::string("damaged/rb_") + name + ".xml")));
    uint8_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(LoadCabinetBlob(name, record, sizeof record)) << name;
    EXPECT_EQ(record[7], 8);
  }
}

TEST_F(DemoDataTest, MusicFileOfTheRunLoadsWithoutWarningsAndTheDayOverrides) {
  std::string error;
  ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
  std::ifstream written(root_ + "/data/others/music_db.xml", std::ios::binary);
  std::stringstream first;
  first << written.rdbuf();
  ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/again", &error), 0) << error;
  std::ifstream again(root_ + "/again/music_db.xml", std::ios::binary);
  std::stringstream second;
  second << again.rdbuf();
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(first.str(), Demo("others/music_db.xml"));

  log_.Clear();
  CreateAllGameData();
  CMusicInfoGameData *db = GetMusicInfo();
  EXPECT_EQ(DataWarnings(), 0);
  EXPECT_EQ(log_.Count("PROP"), 0);
  EXPECT_EQ(db->GetMusicCount(), 30);
  EXPECT_STREQ(db->FindMusic(200)->ascii, "twice_b");
  EXPECT_EQ(db->FindMusic(201)->version, 4);
  EXPECT_FALSE(db->FindMusic(202)->HasDifficulty(3));
  EXPECT_EQ(db->FindMusic(203)->limited[1], 0);
  EXPECT_STREQ(db->FindMusic(204)->label, "LABEL8X");
  EXPECT_EQ(db->FindMusic(1259)->GetLimited(0), 0);  // no generated music here
  EXPECT_STREQ(GetChartFilePath(db->FindMusic(101), 2), "/data/music/0101_demo_a/0101_demo_a_3e.qel");
  uint32_t latest = db->GetLatestDate();
  EXPECT_NE(latest, 0u);

  network_testing::DeliverCommonAnswer(Demo("common.xml"));
  CCommonGameData *common = GetCommonGameData();
  ASSERT_TRUE(common->IsLoadValid());
  const MusicInfoData *twelve = db->FindMusic(12);
  EXPECT_STREQ(twelve->title_name, "First Light [Today]");
  EXPECT_STREQ(twelve->ascii, "first_light");
  EXPECT_EQ(twelve->level[2], 10);
  const MusicInfoData *demo_a = db->FindMusic(101);
  EXPECT_EQ(demo_a->distribution_date, 20191215u);
  EXPECT_EQ(demo_a->level[2], 13);
  EXPECT_EQ(demo_a->GetLimited(2), 2);
  EXPECT_EQ(db->GetLatestDate(), latest);  // the latest date reads the base records
  EXPECT_EQ(DataWarnings(), 0);
  DestroyAllGameData();
}

TEST_F(DemoDataTest, MusicRecordAndPlayStartAnswersOfTheDemo) {
  std::string error;
  ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
  CreateAllGameData();
  std::string xml = Demo("music_record.xml");
  std::vector<uint64_t> memory(1 << 15);
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(OvmServ::OnLoadMusicAnswer(property_search(doc, nullptr, "/game")));
  property_destroy(doc);
  CMusicRecordGameData *records = GetMusicRecordGameData();
  EXPECT_EQ(records->GetRecord(101, 0)->score, 9800000u);
  EXPECT_EQ(records->GetRecord(101, 0)->clear_mark, 4);
  EXPECT_EQ(records->GetRecord(102, 1)->clear_mark, -1);  // 7 is no clear mark
  EXPECT_EQ(records->GetRecord(103, 0)->play_count, 0);   // five values only
  EXPECT_EQ(records->GetHighestClearedLevel(), 11);       // exhaust of 101, level 12
  EXPECT_EQ(records->GetRecord(101, 0)->GetOpenState(), 1);

  static int32_t received;
  received = 0;
  OvmServ::SetPlayIdReceiver([](int32_t id) { received = id; });
  network_testing::AnswerDocument play_start(Demo("play_start.xml"));
  OvmServ::ReadAnswer(OvmServ::kRequestPlayStart, play_start.top);
  EXPECT_EQ(received, 4242);
  OvmServ::SetPlayIdReceiver(nullptr);
  DestroyAllGameData();
}

// The appeal-card and title-part files of the run, and the common answer's
// corrections of the cards.
TEST_F(DemoDataTest, AppealCardsAndTitlePartsOfTheDemo) {
  std::string error;
  ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
  log_.Clear();
  CreateAllGameData();
  EXPECT_EQ(DataWarnings(), 0);
  CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  ASSERT_EQ(cards->GetCount(), 9);  // with the two story cards
  EXPECT_EQ(cards->Find(2564)->date, 20991231u);
  EXPECT_STREQ(cards->Find(1001)->title, "FirstSeriesCard");
  EXPECT_STREQ(cards->Find(1001)->illustrator, "InkWell");
  EXPECT_EQ(cards->Find(4001)->is_default, 1);
  EXPECT_TRUE(cards->Find(1001)->IsFromGenerator(3));
  CAkaNameGameData *titles = GetAkaNameGameData();
  EXPECT_STREQ(titles->GetPartText(20), "Master");
  EXPECT_EQ(titles->FindPartIdByText("Echo"), 7);
  EXPECT_EQ(titles->DefaultPartIds(), (std::vector<int32_t>{1, 2, 3, 5, 10}));

  network_testing::DeliverCommonAnswer(Demo("common.xml"));
  CCommonGameData *common = GetCommonGameData();
  ASSERT_TRUE(common->IsLoadValid());
  const AppealCardInfo *summer = cards->Find(4011);
  EXPECT_STREQ(summer->title, "Summer Festival");
  EXPECT_STREQ(summer->illustrator, "Hana");
  EXPECT_EQ(summer->date, 20190701u);
  EXPECT_TRUE(summer->IsFromGenerator(3));
  EXPECT_EQ(cards->GetByIndex(2), summer);
  EXPECT_EQ(cards->Find(3007)->rarity, 4);
  EXPECT_EQ(cards->Find(9999), nullptr);
  DestroyAllGameData();
}

// The generated-music answers of the demo: the records through the music
// load handler, the tracks through their reader.
TEST_F(DemoDataTest, GeneratedMusicAnswersOfTheDemo) {
  CreateAllGameData();
  std::vector<uint64_t> memory(1 << 15);
  const uint32_t flags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
  std::string records_xml = Demo("automation_records.xml");
  property records_doc = property_mem_read(records_xml.data(), (uint32_t)records_xml.size(), flags,
                                           memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(records_doc, nullptr);
  EXPECT_TRUE(OvmServ::OnLoadMusicAnswer(property_search(records_doc, nullptr, "/qn5_load_m")));
  property_destroy(records_doc);
  CAutomationRecordGameData *records = GetAutomationRecordGameData();
  EXPECT_EQ(records->GetOrCreateRecord(502)->best_score, 2147483648u);
  EXPECT_EQ(records->GetOrCreateRecord(503)->value1, 4);

  std::string tracks_xml = Demo("automation_tracks.xml");
  property tracks_doc = property_mem_read(tracks_xml.data(), (uint32_t)tracks_xml.size(), flags,
                                          memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(tracks_doc, nullptr);
  CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  EXPECT_TRUE(tracks->ReadAnswer(property_search(tracks_doc, nullptr, "/qn5_load")));
  property_destroy(tracks_doc);
  EXPECT_EQ(tracks->GetTrackCount(), 3);
  EXPECT_EQ(tracks->FindTrackByCode("MX502BBB")->mix_name, "Demo Mix Two");
  EXPECT_EQ(tracks->FindTrack(501)->generate_param, "bpm=150;seed=7");
  DestroyAllGameData();
}

// The demo's rival answer through the rival handler: three rivals kept.
TEST_F(DemoDataTest, RivalAnswerOfTheDemo) {
  CreateAllGameData();
  std::string xml = Demo("rivals.xml");
  std::vector<uint64_t> memory(1 << 15);
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(OvmServ::OnLoadRivalAnswer(property_search(doc, nullptr, "/qn5_rival")));
  property_destroy(doc);
  CRivalGameData *rivals = GetRivalGameData();
  ASSERT_EQ(rivals->GetRivalCount(), 3);
  EXPECT_EQ(CRivalGameData::GetRivalScore(rivals->GetRival(1), 102, 1)->score, 950000);
  EXPECT_EQ(CRivalGameData::GetRivalScore(rivals->GetRival(2), 101, 2)->score, 0);
  DestroyAllGameData();
}

// The demo's high-score answer.
TEST_F(DemoDataTest, HiscoreAnswerOfTheDemo) {
  CreateAllGameData();
  network_testing::AnswerDocument answer(Demo("hiscore.xml"));
  EXPECT_TRUE(OvmServ::OnHiscoreAnswer(answer.top));
  EXPECT_EQ(GetMusicHiscoreRecord(101, 2)->area_score, 9900000u);
  EXPECT_STREQ(GetMusicHiscoreRecord(101, 2)->area_code, "AREA-0000-000001");
  EXPECT_EQ(GetMusicHiscoreRecord(103, 4)->area_score, 0u);
  EXPECT_EQ(GetMusicHiscoreRecord(0, 0)->area_score, 0u);
  DestroyAllGameData();
}

}  // namespace
}  // namespace gamedata_test
