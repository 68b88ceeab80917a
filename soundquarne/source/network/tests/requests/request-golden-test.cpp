// Each kind's request content as the transport puts it into the signed
// envelope ("bizContent" of the built document, written as JSON), against
// its golden text in tests/golden, for records as the scenes pass them, the
// demo player's identity and the shop's location as the online client's
// scripted peer tells it. Everything the content holds is fixed here: no
// clock or date reaches it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "nanojson.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "ov3-fixture.h"
#include "services/facility-peer.h"

namespace {

constexpr uint32_t kDemoPlayerId = 1234;

const char kFacilityBody[] =
    "<location><id __type=\"str\">OV004105</id><customercode __type=\"str\">CST0000001</customercode>"
    "<companycode __type=\"str\">CPY0000001</companycode></location>";

// A golden file as the compact text the transport writes: its members in
// the writer's order, no spaces; "" when it is missing or no JSON.
std::string Golden(const std::string &name) {
  std::ifstream in(std::string(KZM_NETWORK_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().empty()) return "";
  JsonValue golden = JsonParse_String(text.str());
  return JsonValue_IsObject(golden) ? JsonValue_ToText(golden, true) : "";
}

TrackResultRecord DemoTrack() {
  TrackResultRecord t{};
  t.play_id = 4242;
  t.track_no = 2;
  t.music_id = 101;
  t.music_type = 2;
  t.score = 9400000;
  t.clear_type = 2;
  t.score_grade = 7;
  t.max_chain = 812;
  t.critical = 700;
  t.near = 40;
  t.error = 3;
  t.effective_rate = 88;
  t.mode = 0x101;  // the low byte is sent
  t.gauge_type = 1;
  t.online_num = 1;
  std::strcpy(t.matching[0].code, "DEMO-0000-0002");
  t.matching[0].score = 9100000;
  for (int i = 0; i < kJustCheckerValues; ++i) t.just_checker[i] = (uint16_t)(i + 1);
  t.drop_frame = 4;
  std::strcpy(t.player_name, "DEMO");
  t.appeal_id = 4011;
  t.skill_level = 5;
  t.aka_name_first = 1;
  t.is_saved = 1;
  t.mix_id = -1;
  return t;
}

bool StartDemoSave() {
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 101;
  stage.player.settings.gauge_option = 5;  // a BLASTIVE gauge
  stage.player.difficulty = 2;
  stage.player.clear_mark = 2;
  stage.player.score_grade = 7;
  stage.player.score = 9400000;
  GetStageResultGameData()->AddStage(stage);
  return OvmServ::StartSave();
}

bool StartDemoShop() {
  PcbStateReport report{};
  report.coins = 2;
  report.play_ends = 7;
  std::strcpy(report.location_name, "Arcade Nine");
  std::strcpy(report.state_text, "Moni:TOS0162");
  return OvmServ::StartShop(report);
}

bool StartDemoBuy(int32_t items) {
  auto record = std::make_unique<BuyRecord>();
  *record = {};
  record->catalogType = 0x103;
  record->catalogId = 55;
  record->earnedPackets = 120;
  record->currencyType = 1;
  record->itemCount = items;
  record->itemTypes[0] = 1;
  record->itemIds[0] = 4011;
  record->itemPrices[0] = 300;
  record->itemTypes[1] = 0;
  record->itemIds[1] = 101;
  record->itemParams[1] = 8;
  record->itemPrices[1] = 150;
  return OvmServ::StartBuy(record.get());
}

bool StartDemoEntry() {
  MatchingEntryRecord e{};
  e.c_ver = 3;
  e.p_num = 2;
  e.p_rest = 1;
  e.filter = 0x1ff;
  e.mid = 101;
  e.sec = 30;
  const uint8_t gip[4] = {203, 0, 113, 7}, lip[4] = {192, 168, 0, 7};
  std::memcpy(e.gip, gip, 4);
  std::memcpy(e.lip, lip, 4);
  e.port = 5730;
  e.claim = 0x102;
  return OvmServ::StartEntryStart(e);
}

bool StartDemoEvent(int32_t campaign_count) {
  PlayEventRecord e{};
  std::strcpy(e.card_number, "E004010000000001");
  e.play_id = 4242;
  e.campaign_id = 5;
  e.campaign_count = campaign_count;
  e.emoney = 0x100;  // only the low byte counts
  e.online_num = 1;
  e.start_option = -1;
  e.print_num = 2;
  return OvmServ::StartSaveEvent(e);
}

bool StartDemoCourse() {
  SkillCourseSaveRecord c{};
  c.play_id = 4242;
  c.season = 0x10005;  // the low 16 bits are sent
  c.course_id = 12;
  c.total_score = 27000000;
  c.clear_mark = 2;
  c.score_grade = 7;
  c.critical = 2100;
  c.near = 90;
  c.error = 9;
  c.rate = 95;
  c.stage_count = 3;
  for (int i = 0; i < kSkillTracks; ++i) c.stages[i] = {2, 7, 9000000 + i, 700, 30, 3, 9500};
  return OvmServ::StartSaveCourse(c);
}

bool StartDemoPlayEnd() {
  PlayEndRecord p{};
  p.mode = 0x102;        // the low byte is sent
  p.start_type = 0x301;  // the low byte is sent
  p.play_id = 4242;
  p.track_num = 0x10003;  // the low 16 bits are sent
  p.s_coin = 2;
  p.s_tessum = 0;
  p.print_card = 1;
  p.blaster_num = 3;
  p.today_cnt = 4;
  p.play_chain = 5;
  p.week_play_cnt = 6;
  p.week_chain = 7;
  p.drop_frame = 4;
  p.drop_frame_max = 2;
  p.drop_count = 1;
  std::strcpy(p.etc, "demo");
  return OvmServ::StartPlayEnd(p);
}

bool StartDemoCampaign() {
  CampaignRecord c{};
  c.id = 7;
  c.before = 12;
  c.after = 11;
  c.num = 1;
  c.goods[0] = {0x102, 9, 1};
  c.goods[1] = {1, 10, 0};  // no count: left out
  c.goods[2] = {3, 0, 2};   // no goods: left out
  c.goods[3] = {4, 21, 5};
  return OvmServ::StartSaveCampaign(c);
}

bool StartDemoMix() {
  GeneratedMixRecord m{};
  std::strcpy(m.mix_name, "Demo Mix One");
  std::strcpy(m.generate_param, "bpm=150;seed=7");
  m.tag_bit = 5;
  m.jacket_id = 2;
  return OvmServ::StartSaveAutomation(m);
}

struct GoldenCase {
  int32_t kind;
  std::function<bool()> start;
  const char *golden;
};

// Every kind once, in kind order, with the identity and the location.
const GoldenCase kKindCases[] = {
    {OvmServ::kRequestSample, [] { return OvmServ::StartSample(); }, "qn5_sample.json"},
    {OvmServ::kRequestNew, [] { return OvmServ::StartNew("DEMO"); }, "qn5_new.json"},
    {OvmServ::kRequestLoad, [] { return OvmServ::StartLoad("E004010000000001"); }, "qn5_load.json"},
    {OvmServ::kRequestLoadMusic, [] { return OvmServ::StartLoadMusic(); }, "qn5_load_m.json"},
    // A fresh player after one stage; nothing else changed, so the items and
    // the parameter lists are empty nodes.
    {OvmServ::kRequestSave, StartDemoSave, "qn5_save.json"},
    {OvmServ::kRequestSaveMusic, [] { return OvmServ::StartSaveMusic(DemoTrack()); }, "qn5_save_m.json"},
    {OvmServ::kRequestCommon, [] { return OvmServ::StartCommon(); }, "qn5_common.json"},
    {OvmServ::kRequestShop, StartDemoShop, "qn5_shop.json"},
    {OvmServ::kRequestHiscore, [] { return OvmServ::StartHiscore(); }, "qn5_hiscore.json"},
    // "Crash at テスト" with its last word in code page 932.
    {OvmServ::kRequestException, [] { return OvmServ::StartException("Crash at \x83\x65\x83\x58\x83\x67"); },
     "qn5_exception.json"},
    {OvmServ::kRequestBuy, [] { return StartDemoBuy(2); }, "qn5_buy.json"},
    {OvmServ::kRequestEntryStart, StartDemoEntry, "qn5_entry_s.json"},
    {OvmServ::kRequestEntryEnd, [] { return OvmServ::StartEntryEnd(9); }, "qn5_entry_e.json"},
    {OvmServ::kRequestFrozen, [] { return OvmServ::StartFrozen(900); }, "qn5_frozen.json"},
    {OvmServ::kRequestLounge, [] { return OvmServ::StartLounge(); }, "qn5_lounge.json"},
    {OvmServ::kRequestSaveEvent, [] { return StartDemoEvent(0); }, "qn5_save_e.json"},
    {OvmServ::kRequestSavePolicyBreak,
     [] {
       const int32_t values[2] = {3, 450};
       return OvmServ::StartSavePolicyBreak(values);
     },
     "qn5_save_pb.json"},
    {OvmServ::kRequestSaveCourse, StartDemoCourse, "qn5_save_c.json"},
    {OvmServ::kRequestPlayStart, [] { return OvmServ::StartPlayStart(); }, "qn5_play_s.json"},
    {OvmServ::kRequestPlayEnd, StartDemoPlayEnd, "qn5_play_e.json"},
    {OvmServ::kRequestSerialCode, [] { return OvmServ::StartSerialCode("ABCDEFGHIJKLMNOP"); }, "qn5_serial.json"},
    {OvmServ::kRequestSaveFloorInfection, [] { return OvmServ::StartSaveFloorInfection(1, 350); },
     "qn5_save_fi.json"},
    {OvmServ::kRequestPrint, [] { return OvmServ::StartPrint(); }, "qn5_print.json"},
    // The card manager knows no card here: no reference id to send.
    {OvmServ::kRequestPrintHistory, [] { return OvmServ::StartPrintHistory(); }, "qn5_print_h.json"},
    {OvmServ::kRequestLoadRival, [] { return OvmServ::StartLoadRival(); }, "qn5_load_r.json"},
    {OvmServ::kRequestSaveCampaign, StartDemoCampaign, "qn5_save_campaign.json"},
    {OvmServ::kRequestSaveAutomation, StartDemoMix, "qn5_save_ap.json"},
    {OvmServ::kRequestLoadAutomation, [] { return OvmServ::StartLoadAutomation("MX501AAA0000"); },
     "qn5_load_ap.json"},
};

// The documents' edge cases, for a player without identifiers (nothing
// stored, as before the first load).
const GoldenCase kAnonymousCases[] = {
    // Neither "refid" nor "dataid".
    {OvmServ::kRequestSaveMusic, [] { return OvmServ::StartSaveMusic(DemoTrack()); },
     "qn5_save_m-anonymous.json"},
    // "refid" as the empty text.
    {OvmServ::kRequestSerialCode, [] { return OvmServ::StartSerialCode("ABCDEFGHIJKLMNOP"); },
     "qn5_serial-anonymous.json"},
    // No "refid" at all.
    {OvmServ::kRequestPlayEnd, StartDemoPlayEnd, "qn5_play_e-anonymous.json"},
    {OvmServ::kRequestPrint, [] { return OvmServ::StartPrint(); }, "qn5_print-anonymous.json"},
    // Empty texts copied.
    {OvmServ::kRequestLoadAutomation, [] { return OvmServ::StartLoadAutomation("MX501AAA0000"); },
     "qn5_load_ap-anonymous.json"},
    {OvmServ::kRequestNew, [] { return OvmServ::StartNew("DEMO"); }, "qn5_new-anonymous.json"},
};

// More of the documents' edge cases, with the identity.
const GoldenCase kShapeCases[] = {
    // A purchase of no items: four arrays of no elements.
    {OvmServ::kRequestBuy, [] { return StartDemoBuy(0); }, "qn5_buy-no-items.json"},
    // A campaign count: its "campaign" node.
    {OvmServ::kRequestSaveEvent, [] { return StartDemoEvent(2); }, "qn5_save_e-campaign.json"},
    // A tournament id: its "vqt_id".
    {OvmServ::kRequestSaveCourse,
     [] {
       OvmServ::SetTournamentIdSource([] { return "VQT-0001"; });
       return StartDemoCourse();
     },
     "qn5_save_c-tournament.json"},
};

// The platform core booted with its network, as the online client needs
// it, and the game data objects created over it.
class RequestGoldenTest : public ov3test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    CreateAllGameData();
    network_testing::ClearRequests();
  }
  void TearDown() override {
    OvmServ::SetRefId(nullptr);
    OvmServ::SetDataId(nullptr);
    OvmServ::SetPlayIdSource(nullptr);
    OvmServ::SetStartOptionSource(nullptr);
    OvmServ::SetTournamentIdSource(nullptr);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 0;
    network_testing::ClearRequests();
    facility_.reset();
    DestroyAllGameData();
    CoreTest::TearDown();
  }
  // The shop's location as the online client tells it once it has asked.
  void TellLocation() {
    facility_ = std::make_unique<ov3test::FacilityPeer>();
    ASSERT_TRUE(facility_->Serve(kFacilityBody));
  }
  // The demo player, entered, with the identity the load stores.
  static void EnterDemoPlayer() {
    OvmServ::SetDataId("DEMODATA");
    OvmServ::SetRefId("DEMOREF");
    GetPlayerMirtInfo()->SetPlayerValue(kDemoPlayerId);
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
    OvmServ::SetPlayIdSource([] { return 4242; });
    OvmServ::SetStartOptionSource([] { return -1; });
  }
  static void ExpectGoldens(const GoldenCase *cases, size_t count, const std::function<void()> &identity) {
    for (size_t i = 0; i < count; ++i) {
      const GoldenCase &c = cases[i];
      SCOPED_TRACE(c.golden);
      network_testing::ClearRequests();
      identity();
      ASSERT_TRUE(c.start());
      const std::string golden = Golden(c.golden);
      ASSERT_FALSE(golden.empty()) << "no golden text";
      EXPECT_EQ(network_testing::SentContentText(c.kind), golden);
    }
  }

 private:
  std::unique_ptr<ov3test::FacilityPeer> facility_;
};

TEST_F(RequestGoldenTest, EachKindSendsItsGoldenContent) {
  static_assert(sizeof kKindCases / sizeof kKindCases[0] == OvmServ::kRequestKinds);
  TellLocation();
  ExpectGoldens(kKindCases, std::size(kKindCases), EnterDemoPlayer);
}

TEST_F(RequestGoldenTest, EdgeCasesOfTheDocuments) {
  TellLocation();
  ExpectGoldens(kAnonymousCases, std::size(kAnonymousCases), [] {
    OvmServ::SetPlayIdSource([] { return 4242; });
  });
  ExpectGoldens(kShapeCases, std::size(kShapeCases), EnterDemoPlayer);
}

}  // namespace
