// The player's whole round: the data tool's load answer through the load
// handler, the changes of a play, and the save request compared with the
// tool's expected document. Short results leave every later object reset.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

// Takes the player's data from a load answer, through changes to the loaded records, to the save
// request built from them, using real property documents. SetUp writes the demo documents before
// it creates the game data objects; the tests read an answer with Read and hand its top node to
// OvmServ. The records and the request identity lie outside the fixture object and are shared by
// every step, so TearDown puts them back. Save documents are compared as written text, which makes
// node order and node types part of the check.
constexpr uint32_t kDocumentMemory = 1u << 20;

class PlayerRoundTripTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::string error;
    ASSERT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, root_ + "/demo", &error), 0) << error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
    CreateAllGameData();
  }
  // OvmServ is reached through static calls, so its ref id, start option source and started
  // requests outlive the fixture object and would reach the next test. The player value is set
  // back while its object still exists, before DestroyAllGameData.
  void TearDown() override {
    OvmServ::SetRefId(nullptr);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    OvmServ::SetStartOptionSource(nullptr);
    network_testing::ClearRequests();
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  // Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
  // string here, not a failure.
  std::string Demo(const std::string &name) {
    std::ifstream in(root_ + "/demo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // A document from XML text, in memory the fixture owns.
  property Read(const std::string &xml) {
    // The vector counts 8-byte elements while the property calls take bytes: 1048576 / 8 = 131072
    // elements, the full kDocumentMemory. When memory_ grows, the inner vectors are moved and
    // their storage stays where it is, so the documents read earlier remain valid.
    memory_.emplace_back(kDocumentMemory / 8);
    return property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                             memory_.back().data(), kDocumentMemory);
  }
  property Empty() {
    memory_.emplace_back(kDocumentMemory / 8);
    return property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory_.back().data(), kDocumentMemory);
  }
  static property_node Top(property doc) {
    return property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST);
  }
  // The document as the platform writes it, for comparing two documents.
  static std::string Written(property doc) {
    // Room for 65536 bytes of text. A negative size from the write becomes an empty string, so two
    // failed writes would compare equal; callers have to check that there is text.
    std::vector<char> bytes(1 << 16);
    int32_t size = property_mem_write(doc, bytes.data(), (uint32_t)bytes.size());
    return size < 0 ? "" : std::string(bytes.data(), (size_t)size);
  }

 private:
  // One buffer per document, kept until the fixture goes. A property or node from Read or Empty
  // must not be used after that.
  std::vector<std::vector<uint64_t>> memory_;
};

TEST_F(PlayerRoundTripTest, LoadThenSaveSendsOnlyTheChanges) {
  property answer = Read(Demo("player_load.xml"));
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(OvmServ::OnLoadAnswer(Top(answer)));
  PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
  // Zero stands for a full load. The short answers in the last test leave another value here, and
  // the records checked below would then still be reset.
  ASSERT_EQ(profile->result, 0);
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(1, 4011)->state, kItemStateOwned);
  EXPECT_EQ(GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_id, 101);
  EXPECT_EQ(GetPlayerParamGameData()->GetList(6, 0)->GetValue(2), 10);
  EXPECT_EQ(GetCreatorItemGameData()->GetCount(), 2);  // type 11 is no creator's

  property unentered = Empty();
  property_node body = property_node_create(unentered, nullptr, PROP_TYPE_VOID, "save");
  // The refusal has to come before anything is written: the body must still lack a refid
  // afterwards.
  EXPECT_FALSE(OvmServ::FillSaveRequest(unentered, body));
  EXPECT_EQ(property_search(nullptr, body, "refid"), nullptr);

  // From here on the player counts as entered. The changes that follow have to agree with
  // player_save.xml, so a value altered here needs the same change in the demo's expected
  // document.
  profile->entered = 1;
  OvmServ::SetRefId("DEMOREF");
  GetPlayerMirtInfo()->SetPlayerValue(1234);
  profile->AddBlasterEnergy(50);
  profile->AddCurrency(kCurrencyBlocks, 30, false);
  // Fixed times, 300000 apart, keep the request the same on every run; the clock would not.
  profile->SetPlayStart(1766000000000ull);
  profile->SetPlayEnd(1766000300000ull);
  GetPlayerItemGameData()->FindItem(0, 101)->SetParam(8, true);
  GetPlayerItemGameData()->FindItem(6, 40)->SetParam(25, true);
  GetPlayerParamGameData()->GetList(5, 0)->SetValue(10, 3);
  // This value goes to 7 and then to 0. Comparison with the expected document settles what a value
  // that was moved back sends.
  PlayerParamData *back = GetPlayerParamGameData()->GetList(2, 1);
  back->SetValue(1, 7);
  back->SetValue(1, 0);
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 101;
  stage.player.settings.gauge_option = 5;  // a BLASTIVE gauge
  stage.player.difficulty = 2;
  stage.player.clear_mark = 2;
  stage.player.score_grade = 7;
  stage.player.score = 9400000;
  GetStageResultGameData()->AddStage(stage);
  // A fixed answer of -1 replaces whatever source the start option would have, so the request does
  // not depend on it.
  OvmServ::SetStartOptionSource([] { return -1; });

  // The save request as the machine builds it, with the identity it was
  // started with.
  ASSERT_TRUE(OvmServ::StartSave());
  property request = Empty();
  ASSERT_TRUE(OvmServ::BuildRequest(OvmServ::kRequestSave, request,
                                    property_node_create(request, nullptr, PROP_TYPE_VOID, "save")));
  property golden = Read(Demo("player_save.xml"));
  ASSERT_NE(golden, nullptr);
  std::string written = Written(request);
  // Guards the comparison below: Written gives an empty string on failure, and two empty strings
  // would pass as equal.
  ASSERT_NE(written.find("diff_param"), std::string::npos);
  EXPECT_EQ(written, Written(golden));

  // A queued player card is counted and named by its id.
  GenesisCardDefinition card;
  ResetGenesisCardDefinition(&card);
  card.id = 755;
  RealGeneratorSlot *slot = GetRealGeneratorGameData()->GetSlot(3);
  // The slot holds a plain pointer to the local card. The print part is read when the request is
  // built, so filling the slot after StartSave is enough and no second start is needed.
  slot->kind = 1;
  slot->card = &card;
  // A new document, because the first one already holds its save node.
  property with_card = Empty();
  ASSERT_TRUE(OvmServ::BuildRequest(OvmServ::kRequestSave, with_card,
                                    property_node_create(with_card, nullptr, PROP_TYPE_VOID, "save")));
  int32_t count = 0, id = 0;
  EXPECT_GT(ReadPropertyS32(with_card, nullptr, "/save/print/count", &count), 0);
  EXPECT_GT(ReadPropertyS32(with_card, nullptr, "/save/print/info/id", &id), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(id, 755);
  // The slot outlives this function and the card does not, so the pointer is taken out before the
  // card goes.
  slot->card = nullptr;
  slot->kind = -1;
}

TEST_F(PlayerRoundTripTest, PlayInfoCarriesTheCreditAndTheRankings) {
  PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
  // Added as 9 and then 2, so the ascending order expected below cannot come from the order of
  // adding.
  profile->AddRankingValue(9, 40);
  profile->AddRankingValue(2, 7);
  OvmServ::SetRefId("DEMOREF");
  // The first row has no campaign, and 1 & 0xff = 1 writes is_tessum as 1. The second has two
  // campaigns, and 0x100 & 0xff = 0 writes 0 although the field itself is not zero.
  struct {
    int32_t campaign_count;
    int32_t emoney;
    bool campaign;
    const char *tessum;
  } rows[] = {{0, 1, false, "1"}, {2, 0x100, true, "0"}};
  for (const auto &row : rows) {
    PlayEventRecord record{};
    std::strcpy(record.card_number, "E004010000000001");
    record.play_id = 77;
    record.campaign_id = 5;
    record.campaign_count = row.campaign_count;
    record.emoney = row.emoney;  // only the low byte counts
    record.start_option = -1;
    record.print_num = 2;
    network_testing::ClearRequests();
    ASSERT_TRUE(OvmServ::StartSaveEvent(record));
    property request = Empty();
    property_node body = property_node_create(request, nullptr, PROP_TYPE_VOID, "save_e");
    ASSERT_TRUE(OvmServ::BuildRequest(OvmServ::kRequestSaveEvent, request, body));
    std::string written = Written(request);
    EXPECT_NE(written.find("<cardnumber __type=\"str\">E004010000000001</cardnumber>"), std::string::npos);
    // No online client here to tell the shop's location.
    EXPECT_NE(written.find("<locid __type=\"str\"></locid>"), std::string::npos);
    EXPECT_NE(written.find(std::string("<is_tessum __type=\"bool\">") + row.tessum + "</is_tessum>"),
              std::string::npos);
    EXPECT_NE(written.find("<start_option __type=\"s32\">-1</start_option>"), std::string::npos);
    EXPECT_EQ(property_search(nullptr, body, "campaign") != nullptr, row.campaign) << row.campaign_count;
    // Rankings in id order, after the credit's values.
    size_t first = written.find("<ranking_id __type=\"s32\">2</ranking_id>");
    size_t second = written.find("<ranking_id __type=\"s32\">9</ranking_id>");
    // A text that is not found gives npos, the largest size_t. The two less-than checks therefore
    // also prove that print_num and the first ranking are present; the second ranking could still
    // be npos, which the last check rules out.
    EXPECT_LT(written.find("print_num"), first);
    EXPECT_LT(first, second);
    EXPECT_NE(second, std::string::npos);
  }
}

TEST_F(PlayerRoundTripTest, ShortResultsLeaveTheLaterObjectsReset) {
  for (const char *name : {"player_load_none.xml", "player_load_name.xml"}) {
    // Both answers run on the same objects, so what the first one left is cleared before the
    // second is read.
    ResetPlayerGameData();
    property answer = Read(Demo(name));
    ASSERT_NE(answer, nullptr) << name;
    ASSERT_TRUE(OvmServ::OnLoadAnswer(Top(answer))) << name;
    EXPECT_NE(GetPlayerInfoGameData()->GetPlayerInfoRecord()->result, 0) << name;
    // 4 is the reset value of this field, not zero; the full demo answer would have made it 101.
    EXPECT_EQ(GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_id, 4) << name;
    EXPECT_EQ(GetPlayerItemGameData()->CountAvailable(0), 0) << name;
    EXPECT_EQ(GetPlayerParamGameData()->GetListCount(), 0) << name;
    EXPECT_EQ(GetCreatorItemGameData()->GetCount(), 0) << name;
  }
  // Depends on the order of the loop: player_load_name.xml comes last, and its name is read
  // although its result is not zero.
  EXPECT_STREQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->name, "DEMO");
}

}  // namespace
}  // namespace gamedata_test
