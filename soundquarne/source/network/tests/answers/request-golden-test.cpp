// Each kind's request content as the transport puts it into the signed
// envelope ("bizContent" of the built document, written as JSON), against
// its golden text, for records as the scenes pass them and the demo
// player's identity. Without the online client nothing tells the shop's
// location here: the kinds that cannot go without one are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "gamedata-manager.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

// Compares the content sent for every request kind with a fixed JSON text. A table row holds the
// kind, a start call with its record, and the expected text; one test walks the table, sets the
// player's identity, runs the start and reads back what was put into the envelope. The rows share
// OvmServ's identity and requests, so both are renewed before each start. An empty expected text
// means that the start is accepted but the builder gives no content.
constexpr uint32_t kDemoPlayerId = 1234;

// The record starts zeroed, and fields not set here still appear in the golden text as 0, false or
// an empty string. The values differ enough that most swapped fields would show.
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
  // 0x101 & 0xff = 1, so the golden text has mode 1; 257 there would mean that the whole field was
  // sent.
  t.mode = 0x101;  // the low byte is sent
  t.gauge_type = 1;
  t.online_num = 1;
  // One opponent is filled in, yet the golden text lists three: unused places are sent with an
  // empty code and score 0.
  std::strcpy(t.matching[0].code, "DEMO-0000-0002");
  t.matching[0].score = 9100000;
  // Gives each place its own number, 1 to 7, which fixes the mapping: before_3, before_2 and
  // before_1 are 1, 2 and 3, just is 4, and after_1 to after_3 are 5 to 7.
  for (int i = 0; i < kJustCheckerValues; ++i) t.just_checker[i] = (uint16_t)(i + 1);
  t.drop_frame = 4;
  std::strcpy(t.player_name, "DEMO");
  t.appeal_id = 4011;
  t.skill_level = 5;
  t.aka_name_first = 1;
  // Stored as a number but sent as a JSON bool, unlike aka_name_first, which stays 1.
  t.is_saved = 1;
  t.mix_id = -1;
  return t;
}

// One row of the table. The kind selects both the trace name and the content that is read back, so
// it must be the kind that start really queues.
struct GoldenCase {
  int32_t kind;
  // A function and not a ready record, because the start has to run after the test has set the
  // identity for this row.
  std::function<bool()> start;
  const char *golden;  // "" : the builder refuses
};

// The texts are compared character by character: no blanks, and members in byte order of their
// names, which puts "@ver" first where a kind has it. A new member belongs at its sorted place,
// not at the end.
const GoldenCase kGoldenCases[] = {
    {OvmServ::kRequestSample, [] { return OvmServ::StartSample(); },
     "{\"@ver\":\"0\",\"ref_id\":\"dummy\"}"},
    {OvmServ::kRequestNew, [] { return OvmServ::StartNew("DEMO"); },
     "{\"@ver\":\"0\",\"dataid\":\"DEMODATA\",\"name\":\"DEMO\",\"player_id\":1234,\"refid\":\"DEMOREF\"}"},
    {OvmServ::kRequestLoad, [] { return OvmServ::StartLoad("E004010000000001"); },
     "{\"@ver\":\"0\",\"cardid\":\"E004010000000001\",\"dataid\":\"\",\"player_id\":1234,\"refid\":\"\"}"},
    {OvmServ::kRequestLoadMusic, [] { return OvmServ::StartLoadMusic(); },
     "{\"@ver\":\"0\",\"player_id\":1234}"},
    // No player entered: nothing is built (an entered player's whole save is
    // checked against the demo's expected document by the round trip).
    {OvmServ::kRequestSave, [] { return OvmServ::StartSave(); }, ""},
    {OvmServ::kRequestSaveMusic, [] { return OvmServ::StartSaveMusic(DemoTrack()); },
     "{\"@ver\":\"0\",\"btn_rate\":0,\"clear_type\":2,\"critical\":700,\"dataid\":\"DEMODATA\","
     "\"drop_count\":0,\"drop_frame\":4,\"drop_frame_max\":0,\"effective_rate\":88,\"error\":3,"
     "\"etc\":\"\",\"gauge_type\":1,\"just_checker\":{\"after_1\":5,\"after_2\":6,\"after_3\":7,"
     "\"before_1\":3,\"before_2\":2,\"before_3\":1,\"just\":4},\"local_num\":0,\"long_rate\":0,"
     "\"matching\":[{\"code\":\"DEMO-0000-0002\",\"score\":9100000},{\"code\":\"\",\"score\":0},"
     "{\"code\":\"\",\"score\":0}],\"max_chain\":812,\"mix_id\":-1,\"mode\":1,\"music_id\":101,"
     "\"music_type\":2,\"near\":40,\"notes_option\":0,\"online_num\":1,\"ovappli\":{\"aka_name_first\":1,"
     "\"aka_name_intermidiate\":0,\"aka_name_second\":0,\"appeal_id\":4011,\"img_clear_type\":0,"
     "\"img_etc\":\"\",\"is_extrack\":false,\"is_image_store\":false,\"is_omega\":false,\"is_saved\":true,"
     "\"player_name\":\"DEMO\",\"skill_frame_type\":0,\"skill_level\":5,\"skill_name_id\":0},"
     "\"play_id\":4242,\"player_id\":1234,\"refid\":\"DEMOREF\",\"score\":9400000,\"score_grade\":7,"
     "\"track_no\":2,\"vol_rate\":0}"},
    {OvmServ::kRequestCommon, [] { return OvmServ::StartCommon(); },
     "{\"@ver\":\"0\",\"actid\":\"\",\"cpycode\":\"\",\"cstcode\":\"\",\"hadid\":\"\",\"licid\":\"\","
     "\"locid\":\"\"}"},
    {OvmServ::kRequestShop,
     [] {
       // The report fills pcb_state alone. The setting block comes from the state after SetUp, as
       // start_credit shows: 0 in the report's part and 1 in the settings.
       PcbStateReport report{};
       report.coins = 2;
       report.play_ends = 7;
       std::strcpy(report.location_name, "Arcade Nine");
       std::strcpy(report.state_text, "Moni:TOS0162");
       return OvmServ::StartShop(report);
     },
     "{\"@ver\":\"0\",\"pcb_state\":{\"answered_before\":false,\"card_visits\":0,\"coins\":2,"
     "\"credit_services\":0,\"credits\":0,\"emoney_price\":0,\"guest_visits\":0,"
     "\"is_emoney_usable\":false,\"is_freeplay\":false,\"is_several_pcs\":false,\"is_shop_close\":false,"
     "\"location\":\"Arcade Nine\",\"monitor_type\":0,\"play_ends\":7,\"rom_id\":\"\","
     "\"service_status\":0,\"shop_close_time\":0,\"start_credit\":0,\"state\":\"Moni:TOS0162\","
     "\"test_menu_entries\":0},\"setting\":{\"attract_volume\":10,\"is_clock_offset\":false,"
     "\"is_freeplay\":false,\"is_shop_close\":false,\"offset_time\":32400,\"shop_close_time\":1380,"
     "\"sound_volume\":30,\"start_credit\":1,\"woofer_volume\":30}}"},
    {OvmServ::kRequestHiscore, [] { return OvmServ::StartHiscore(); },
     "{\"@ver\":\"0\"}"},
    {OvmServ::kRequestException, [] { return OvmServ::StartException("FAULT at 0x1234"); },
     "{\"text\":\"FAULT at 0x1234\"}"},
    {OvmServ::kRequestBuy,
     [] {
       // The record is freed when this lambda returns, before the content is read back, so
       // StartBuy has to take what it needs during the call.
       auto record = std::make_unique<BuyRecord>();
       *record = {};
       // 0x103 & 0xff = 3 is what the golden text expects as catalog_type.
       record->catalogType = 0x103;
       record->catalogId = 55;
       record->earnedPackets = 120;
       record->currencyType = 1;
       // Sets how many places of the parallel item arrays are sent. Place 0 gives type 1, id 4011,
       // param 0 and price 300; place 1 gives type 0, id 101, param 8 and price 150. The param
       // left unset is still sent, which keeps the arrays equally long.
       record->itemCount = 2;
       record->itemTypes[0] = 1;
       record->itemIds[0] = 4011;
       record->itemPrices[0] = 300;
       record->itemTypes[1] = 0;
       record->itemIds[1] = 101;
       record->itemParams[1] = 8;
       record->itemPrices[1] = 150;
       return OvmServ::StartBuy(record.get());
     },
     "{\"@ver\":\"0\",\"catalog_id\":55,\"catalog_type\":3,\"currency_type\":1,"
     "\"earned_gamecoin_block\":0,\"earned_gamecoin_packet\":120,\"item\":{\"item_id\":[4011,101],"
     "\"item_type\":[1,0],\"param\":[0,8],\"price\":[300,150]},\"player_id\":1234,\"refid\":\"DEMOREF\"}"},
    {OvmServ::kRequestEntryStart,
     [] {
       MatchingEntryRecord e{};
       e.c_ver = 3;
       e.p_num = 2;
       e.p_rest = 1;
       // Wider than a byte on purpose: 0x1ff & 0xff = 255. The claim below is cut the same way,
       // 0x102 to 2.
       e.filter = 0x1ff;
       e.mid = 101;
       e.sec = 30;
       // Four separate bytes, sent as an array in this order, so the byte order of the machine
       // plays no part.
       const uint8_t gip[4] = {203, 0, 113, 7}, lip[4] = {192, 168, 0, 7};
       std::memcpy(e.gip, gip, 4);
       std::memcpy(e.lip, lip, 4);
       e.port = 5730;
       e.claim = 0x102;
       return OvmServ::StartEntryStart(e);
     },
     "{\"@ver\":\"0\",\"c_ver\":3,\"claim\":2,\"filter\":255,\"gip\":[203,0,113,7],\"lip\":[192,168,0,7],"
     "\"mid\":101,\"p_num\":2,\"p_rest\":1,\"port\":5730,\"sec\":30}"},
    {OvmServ::kRequestEntryEnd, [] { return OvmServ::StartEntryEnd(9); },
     "{\"@ver\":\"0\",\"eid\":9}"},
    {OvmServ::kRequestFrozen, [] { return OvmServ::StartFrozen(900); },
     "{\"@ver\":\"0\",\"refid\":\"DEMOREF\",\"sec\":900}"},
    {OvmServ::kRequestLounge, [] { return OvmServ::StartLounge(); },
     "{\"@ver\":\"0\"}"},
    {OvmServ::kRequestSaveEvent,
     [] {
       // The campaign count stays 0 and no rankings were added, so the golden text has neither;
       // the round trip test covers both. Here is_tessum is a JSON bool, where the written XML has
       // 0 or 1.
       PlayEventRecord e{};
       std::strcpy(e.card_number, "E004010000000001");
       e.play_id = 4242;
       e.emoney = 0x100;  // only the low byte counts
       e.online_num = 1;
       e.start_option = -1;
       e.print_num = 2;
       return OvmServ::StartSaveEvent(e);
     },
     "{\"@ver\":\"0\",\"cardnumber\":\"E004010000000001\",\"is_tessum\":false,\"local_num\":0,"
     "\"locid\":\"\",\"online_num\":1,\"playid\":4242,\"print_num\":2,\"refid\":\"DEMOREF\","
     "\"start_option\":-1}"},
    {OvmServ::kRequestSavePolicyBreak,
     [] {
       // The meaning lies in the position: the first value is sent as id, the second as energy.
       const int32_t values[2] = {3, 450};
       return OvmServ::StartSavePolicyBreak(values);
     },
     "{\"@ver\":\"0\",\"energy\":450,\"id\":3,\"refid\":\"DEMOREF\"}"},
    {OvmServ::kRequestSaveCourse,
     [] {
       SkillCourseSaveRecord c{};
       c.play_id = 4242;
       // 0x10005 & 0xffff = 5, the ssnid of the golden text.
       c.season = 0x10005;  // the low 16 bits are sent
       c.course_id = 12;
       // Sent as given and not added up from the stages, whose scores make 9000000 + 9000001 +
       // 9000002 = 27000003.
       c.total_score = 27000000;
       c.clear_mark = 2;
       c.score_grade = 7;
       c.critical = 2100;
       c.near = 90;
       c.error = 9;
       c.rate = 95;
       c.stage_count = 3;
       // Filled by position, so the order of the struct's fields matters: the values come out as
       // ct, gr, sc, cr, nr, er and pr. The st in the text is not set here; it is the stage's
       // index. The added i keeps the three scores apart, so a wrong stage order would show.
       for (int i = 0; i < kSkillTracks; ++i) c.stages[i] = {2, 7, 9000000 + i, 700, 30, 3, 9500};
       return OvmServ::StartSaveCourse(c);
     },
     "{\"@ver\":\"0\",\"ar\":95,\"cm\":0,\"cr\":2100,\"crsid\":12,\"ct\":2,\"er\":9,\"gr\":7,\"nr\":90,"
     "\"play_id\":4242,\"player_id\":1234,\"sc\":27000000,\"ssnid\":5,\"tr\":[{\"cr\":700,\"ct\":2,"
     "\"er\":3,\"gr\":7,\"nr\":30,\"pr\":9500,\"sc\":9000000,\"st\":0},{\"cr\":700,\"ct\":2,\"er\":3,"
     "\"gr\":7,\"nr\":30,\"pr\":9500,\"sc\":9000001,\"st\":1},{\"cr\":700,\"ct\":2,\"er\":3,\"gr\":7,"
     "\"nr\":30,\"pr\":9500,\"sc\":9000002,\"st\":2}]}"},
    {OvmServ::kRequestPlayStart, [] { return OvmServ::StartPlayStart(); },
     "{\"@ver\":\"0\"}"},
    {OvmServ::kRequestPlayEnd,
     [] {
       // The start takes this record and returns true; it is the later build that yields no
       // content, hence the empty golden text.
       PlayEndRecord p{};
       p.play_id = 4242;
       p.track_num = 3;
       return OvmServ::StartPlayEnd(p);
     },
     ""},
    {OvmServ::kRequestSerialCode, [] { return OvmServ::StartSerialCode("ABCDEFGHIJKLMNOP"); },
     "{\"code\":\"ABCDEFGHIJKLMNOP\",\"refid\":\"DEMOREF\"}"},
    {OvmServ::kRequestSaveFloorInfection, [] { return OvmServ::StartSaveFloorInfection(1, 350); },
     "{\"@ver\":\"0\",\"energy\":350,\"id\":1,\"refid\":\"DEMOREF\"}"},
    {OvmServ::kRequestPrint, [] { return OvmServ::StartPrint(); }, ""},
    {OvmServ::kRequestPrintHistory, [] { return OvmServ::StartPrintHistory(); }, ""},
    {OvmServ::kRequestLoadRival, [] { return OvmServ::StartLoadRival(); },
     "{\"@ver\":\"0\"}"},
    {OvmServ::kRequestSaveCampaign,
     [] {
       CampaignRecord c{};
       c.id = 7;
       c.before = 12;
       c.after = 11;
       c.num = 1;
       // 0x102 & 0xff = 2 becomes factory_id, followed by the goods id and the count. With the
       // second entry left out, info is a single object in the text, not an array.
       c.goods[0] = {0x102, 9, 1};
       c.goods[1] = {1, 10, 0};  // no count: left out
       return OvmServ::StartSaveCampaign(c);
     },
     "{\"@ver\":\"0\",\"event_campaign\":{\"after\":11,\"before\":12,\"id\":7,\"num\":1},\"locid\":\"\","
     "\"quarn_factory\":{\"info\":{\"factory_id\":2,\"goods_id\":9,\"num\":1}}}"},
    {OvmServ::kRequestSaveAutomation,
     [] {
       // Like the play end above, accepted at the start and refused by the builder, even with a
       // name and parameters filled in.
       GeneratedMixRecord m{};
       std::strcpy(m.mix_name, "Demo Mix One");
       std::strcpy(m.generate_param, "bpm=150;seed=7");
       m.tag_bit = 5;
       m.jacket_id = 2;
       return OvmServ::StartSaveAutomation(m);
     },
     ""},
    {OvmServ::kRequestLoadAutomation, [] { return OvmServ::StartLoadAutomation("MX501AAA0000"); },
     "{\"@ver\":\"0\",\"mix_code\":\"MX501AAA0000\",\"ref_id\":\"DEMOREF\"}"},
};

// Creates the game data without loading a player, so the player's record stays unentered. The save
// row's empty text rests on that.
class RequestGoldenTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
  }
  // Here the data id is part of the shared identity too and has to be cleared along with the ref
  // id.
  void TearDown() override {
    OvmServ::SetRefId(nullptr);
    OvmServ::SetDataId(nullptr);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    network_testing::ClearRequests();
    DestroyAllGameData();
    StoreTest::TearDown();
  }
};

TEST_F(RequestGoldenTest, EachKindSendsItsGoldenContent) {
  // A new request kind without a row stops the build here, so the table cannot fall behind the
  // enumeration unnoticed.
  static_assert(sizeof kGoldenCases / sizeof kGoldenCases[0] == OvmServ::kRequestKinds);
  for (const GoldenCase &c : kGoldenCases) {
    // Adds the kind's name to a failure, since one test runs the whole table.
    SCOPED_TRACE(OvmServ::KindName(c.kind));
    network_testing::ClearRequests();
    // Set again for every row, because a start may work without the identity: the load row expects
    // an empty refid and dataid although both were set just before.
    OvmServ::SetDataId("DEMODATA");
    OvmServ::SetRefId("DEMOREF");
    GetPlayerMirtInfo()->SetPlayerValue(kDemoPlayerId);
    // A refused start ends the whole test, while a differing text below is reported and the next
    // kind still runs.
    ASSERT_TRUE(c.start());
    EXPECT_EQ(network_testing::SentContentText(c.kind), c.golden);
  }
}

}  // namespace
}  // namespace gamedata_test
