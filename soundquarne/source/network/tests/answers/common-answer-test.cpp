// The common data and the request machine: the load state of a request
// that cannot be sent, and what each answer group stores.
#include <gtest/gtest.h>

#include <string>

#include "app-property-strings.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-manager.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

class CommonAnswerTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    SetCommonRequestHooks(nullptr);
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  static void Load(const std::string &answer) { network_testing::DeliverCommonAnswer(answer); }
};

const char kAnswer[] =
    "<qn5_common>"
    "<music_limited>"
    "<info><music_id __type=\"s32\">5</music_id><music_type __type=\"u8\">1</music_type>"
    "<limited __type=\"u8\">2</limited></info>"
    "<info><music_id __type=\"s32\">5</music_id><music_type __type=\"u8\">1</music_type>"
    "<limited __type=\"u8\">3</limited></info>"
    "<info><music_id __type=\"s32\">5</music_id><music_type __type=\"u8\">2</music_type>"
    "<limited __type=\"u8\">4</limited></info>"
    "</music_limited>"
    "<event><info><event_id __type=\"str\">A\t1</event_id></info><info></info>"
    "<info><event_id __type=\"str\">B</event_id></info></event>"
    "<quarn_factory><stock><info><factory_id __type=\"u8\">1</factory_id>"
    "<goods_id __type=\"s32\">9</goods_id><status __type=\"s32\">7</status>"
    "<get_date __type=\"u64\">5000</get_date></info>"
    "<info><status __type=\"s32\">2</status><get_date __type=\"u64\">5999</get_date>"
    "<get_refid __type=\"str\">ABCDEFGHIJKLMNOPQRST</get_refid></info></stock>"
    "<goods><info><name __type=\"str\">\xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89</name>"
    "<stock_num __type=\"s32\">3</stock_num></info></goods></quarn_factory>"
    "<campaign><stock><campaign_id __type=\"s32\">3</campaign_id><stock_num __type=\"s32\">8</stock_num>"
    "</stock><stock><campaign_id __type=\"s32\">7</campaign_id><stock_num __type=\"s32\">12</stock_num>"
    "</stock></campaign>"
    "<setting><gameover_url __type=\"str\">http://example.invalid/over</gameover_url></setting>"
    "</qn5_common>";

// Without the online service and the partner board the request is never
// sent: it ends failed when its turn comes, and the common data
// counts as loaded but not valid, keeping what it held.
TEST_F(CommonAnswerTest, ARequestThatCannotBeSentLoadsInvalid) {
  Load(kAnswer);
  CCommonGameData *common = GetCommonGameData();
  ASSERT_EQ(common->GetEventCount(), 2);
  static const CommonRequestHooks hooks = {OvmServ::StartCommon, OvmServ::GetCommonState};
  SetCommonRequestHooks(&hooks);
  OvmServ::Init();
  common->RestartLoad();
  EXPECT_FALSE(common->UpdateLoad());  // starts
  EXPECT_EQ(OvmServ::GetCommonState(), 1);
  int updates = 0;
  while (!common->UpdateLoad() && updates < 10) {
    OvmServ::Update();
    ++updates;
  }
  OvmServ::Shutdown();
  EXPECT_EQ(OvmServ::GetCommonState(), 0xffff);
  EXPECT_TRUE(common->IsLoaded());
  EXPECT_FALSE(common->IsLoadValid());
  EXPECT_EQ(common->GetEventCount(), 2);
}

TEST_F(CommonAnswerTest, AnswerGroups) {
  Load(kAnswer);
  const CCommonGameData *common = GetCommonGameData();
  ASSERT_NE(common->FindLimitedMusic(5, 1), nullptr);
  EXPECT_EQ(common->FindLimitedMusic(5, 1)->limited, 3);  // the later one wins
  ASSERT_NE(common->FindLimitedMusic(5, 2), nullptr);
  EXPECT_EQ(common->FindLimitedMusic(5, 2)->limited, 4);
  EXPECT_STREQ(common->GetEventText(0), "A\t1");
  EXPECT_STREQ(common->GetEventText(1), "B");  // the info without event_id is skipped
  EXPECT_EQ(log_.Count("event entry skipped"), 1);
  ASSERT_EQ(common->GetFactoryStockCount(), 2);
  EXPECT_EQ(common->GetFactoryStock(0)->status, 0);
  EXPECT_EQ(common->GetFactoryStock(0)->get_date, 0u);
  EXPECT_EQ(common->GetFactoryStock(1)->get_date, 5u);
  EXPECT_STREQ(common->GetFactoryStock(1)->get_refid, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(common->CountFreeFactoryStock(), 1);
  ASSERT_EQ(common->GetFactoryGoodsCount(), 1);
  EXPECT_EQ(common->GetFactoryGoods(0)->name, "\x83\x4a\x81\x5b\x83\x68");  // Shift-JIS
  EXPECT_EQ(common->GetCampaign7StockCount(), 12);
  EXPECT_EQ(common->GetGameOverUrl(), "http://example.invalid/over");
  EXPECT_EQ(common->GetEventText(2), nullptr);
}

// The listener hears of every answer once its data are stored.
int g_commonAnswersHeard = 0;
bool g_limitsStoredWhenHeard = false;

TEST_F(CommonAnswerTest, TheListenerHearsOfEachAnswerAfterItsData) {
  OvmServ::SetCommonAnswerListener([] {
    ++g_commonAnswersHeard;
    g_limitsStoredWhenHeard = GetCommonGameData()->FindLimitedMusic(5, 1) != nullptr;
  });
  Load(kAnswer);
  EXPECT_EQ(g_commonAnswersHeard, 1);
  EXPECT_TRUE(g_limitsStoredWhenHeard);
  Load("<qn5_common/>");
  EXPECT_EQ(g_commonAnswersHeard, 2);
  EXPECT_FALSE(g_limitsStoredWhenHeard);
  OvmServ::SetCommonAnswerListener(nullptr);
}

TEST_F(CommonAnswerTest, LongEventIdsAreSkippedAndCampaignSevenMayBeMissing) {
  std::string long_id(128, 'E');
  Load("<qn5_common><event><info><event_id __type=\"str\">" + long_id +
                            "</event_id></info><info><event_id __type=\"str\">" +
                            long_id.substr(0, 127) +
                            "</event_id></info></event><campaign><stock><campaign_id "
                            "__type=\"s32\">3</campaign_id><stock_num __type=\"s32\">8</stock_num>"
                            "</stock></campaign></qn5_common>");
  const CCommonGameData *common = GetCommonGameData();
  ASSERT_EQ(common->GetEventCount(), 1);
  EXPECT_EQ(std::string(common->GetEventText(0)), long_id.substr(0, 127));
  EXPECT_EQ(common->GetCampaign7StockCount(), 0);
}

TEST_F(CommonAnswerTest, ShopNameInCodePage936AndTheNetworkField) {
  // 20 characters of two GBK bytes each: 40 bytes, 49 with the tags.
  std::string name;
  for (int i = 0; i < 20; ++i) name += "\xe4\xb8\xad";  // U+4E2D
  Load("<qn5_common><setting><shop_name __type=\"str\">" + name +
                            "</shop_name></setting></qn5_common>");
  std::string gbk;
  for (int i = 0; i < 20; ++i) gbk += "\xd6\xd0";
  EXPECT_EQ(GetCommonGameData()->GetShopName(), "[f:8]" + gbk + "[/f]");
  EXPECT_EQ(GetCommonGameData()->GetShopName().size(), 49u);
  const char *field = GetCabinetSettingGameData()->GetNetSettings()->GetShopName();
  EXPECT_EQ(std::string(field), "[f:8]" + gbk.substr(0, 38) + "[/f]");
  CabinetNetSettings stored{};
  ASSERT_TRUE(LoadCabinetBlob("net", &stored, sizeof stored));
  EXPECT_STREQ(stored.shopName, field);
}

std::string ExtendInfo(const std::string &type, const std::string &children = "") {
  return "<info><extend_type " + type + "</extend_type>" + children + "</info>";
}

TEST_F(CommonAnswerTest, ExtendEntriesByTypeFromTheFirst256Nodes) {
  std::string infos = ExtendInfo("__type=\"u32\">18") + ExtendInfo("__type=\"s32\">-1") +
                      ExtendInfo("__type=\"u32\">3",
                                 "<extend_id __type=\"u32\">77</extend_id>"
                                 "<param_num_1 __type=\"s32\">-5</param_num_1>"
                                 "<param_num_5 __type=\"s32\">9</param_num_5>"
                                 "<param_str_2 __type=\"str\">\xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89</param_str_2>") +
                      ExtendInfo("__type=\"u32\">3");
  for (int i = 0; i < 296; ++i)
    infos += ExtendInfo("__type=\"u32\">5", "<extend_id __type=\"u32\">" + std::to_string(i) + "</extend_id>");
  Load("<qn5_common><extend>" + infos + "</extend></qn5_common>");
  CExtendGameData *extend = GetExtendGameData();
  EXPECT_EQ(extend->GetCount(18), 0);
  EXPECT_EQ(extend->GetCount(-1), 0);
  EXPECT_EQ(extend->GetCount(0), 0) << "the skipped nodes stored nothing";
  ASSERT_EQ(extend->GetCount(3), 2);
  EXPECT_EQ(extend->GetEntry(3, 2), nullptr);
  EXPECT_EQ(extend->GetCount(5), 252) << "four nodes before them, 256 read in all";
  EXPECT_EQ(extend->GetEntry(5, 251)->extendId, 251u);

  ExtendData *filled = extend->FindExtendEntry(3, 77);
  ASSERT_EQ(filled, extend->GetEntry(3, 0));
  EXPECT_EQ(filled->GetParam(0), -5);
  EXPECT_EQ(filled->GetParam(4), 9);
  EXPECT_EQ(filled->GetParam(5), 0);
  EXPECT_STREQ(filled->GetString(1), "\x83\x4a\x81\x5b\x83\x68");  // Shift-JIS
  EXPECT_STREQ(filled->GetString(0), "");
  const ExtendData *empty = extend->GetEntry(3, 1);
  EXPECT_EQ(empty->extendId, 0xffffffffu) << "a missing id keeps the empty value";
  EXPECT_EQ(empty->GetParam(2), 0);
  EXPECT_EQ(extend->FindExtendEntry(18, 77), nullptr);

  // The next answer replaces the entries; one without "extend" leaves none.
  Load("<qn5_common></qn5_common>");
  EXPECT_EQ(extend->GetCount(3), 0);
  EXPECT_EQ(extend->GetCount(5), 0);
}

}  // namespace
}  // namespace gamedata_test
