// The play reports against the data tool's goldens, and the judgements and
// code conversions they share with the result screens.
#include <cstring>
#include <filesystem>

#include "gamedata-readers.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "report-demo.h"
#include "skill/skill-fixture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace gamedata_test {
namespace {

class ReportsTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    // A request left waiting by an earlier test would make the first send here fail.
    network_testing::ClearRequests();
    static const ReportRequestHooks hooks = {OvmServ::StartSaveMusic, OvmServ::StartPlayEnd};
    SetReportRequestHooks(&hooks);
  }
  void TearDown() override {
    SetReportRequestHooks(nullptr);
    network_testing::ClearRequests();
    OvmServ::SetRefId(nullptr);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    SetPlayId(0);
    ClearGameCount();
    // Done after every test, though only the coin test starts the library: a failed assertion
    // leaves that test early, and the cleanup must still happen.
    wbq_term();
    SkillTest::TearDown();
  }
  // The demo's player and its two stages (the first a plain clear).
  static void DemoCredit() {
    const DemoReport &d = demo_report();
    OvmServ::SetRefId(d.refid);
    GetPlayerMirtInfo()->SetPlayerValue(d.player_id);
    SetPlayId(d.play_id);
    SetPlayStyle(d.play_style);
    Enter(true);
    PlayerInfoData *p = GetPlayerInfoRecord();
    std::snprintf(p->name, sizeof p->name, "%s", d.player_name);
    p->today_count = d.today_count;
    p->play_chain = d.play_chain;
    p->week_play_count = d.week_play_count;
    p->week_chain = d.week_chain;
    p->print_card_count = d.print_card_count;
    p->print_result_count = d.print_result_count;
    p->play_start = d.play_start;
    p->play_end = d.play_end;
    for (int32_t i = 0; i < 3; ++i) GetPlayerParamGameData()->GetList(6, 0)->SetValue(i, d.title_parts[i]);
    // The count is raised by one call for each ended game; the play-end report leaves its play
    // count out when there was none.
    for (int32_t i = 0; i < d.game_count; ++i) CountGameEnd();
    GetStageResultGameData()->AddStage(Stage(102, 1, 2));
    GetStageResultGameData()->AddStage(DemoStage());
  }
  // Starts from the skill fixture's Stage and overwrites the player's result and the report facts
  // with the demo's values. Tests that need a variant change the returned copy.
  static StageResultData DemoStage() {
    const DemoReport &d = demo_report();
    StageResultData s = Stage(d.music_id, d.difficulty, d.clear_mark, kGaugeOptionPermissive);
    StagePlayerResult &p = s.player;
    p.score_grade = d.score_grade;
    p.score = d.score;
    p.max_chain = d.max_chain;
    p.critical = d.critical;
    p.near = d.near;
    p.error = d.error;
    p.chosen_gauge_rate = d.chosen_gauge_rate;
    p.settings.play_mode = d.game_mode;
    StageReportFacts &f = s.report;
    f.btn_rate = d.btn_rate;
    f.long_rate = d.long_rate;
    f.vol_rate = d.vol_rate;
    f.option_word = d.option_word;
    // The length is that of the target, so the demo's array must be at least as long.
    std::memcpy(f.just_checker, d.just_checker, sizeof f.just_checker);
    f.drop_frame = d.drop_frame;
    f.drop_frame_max = d.drop_frame_max;
    f.drop_count = d.drop_count;
    f.dfmt = d.dfmt;
    f.mix_id = d.mix_id;
    f.is_extrack = d.is_extrack;
    f.is_omega = d.is_omega;
    f.own_matching_slot = d.own_slot;
    // All four places are filled, the player's own among them; own_matching_slot tells the report
    // which one to skip.
    for (int32_t i = 0; i < 4; ++i) {
      std::snprintf(f.matching[i].code, sizeof f.matching[i].code, "%s", d.members[i].code);
      f.matching[i].score = d.members[i].score;
    }
    return s;
  }
  // A document as the platform writes it, so two documents compare by
  // their nodes, types and values.
  static std::string Canonical(const std::string &xml) {
    // Made of 64-bit words so that the document's memory is aligned. It belongs to this function,
    // so the document must be destroyed before the function returns.
    std::vector<uint64_t> memory(1 << 14);
    property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                     PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                     memory.data(), (uint32_t)(memory.size() * 8));
    // The fatal assertions work only in functions returning void, so this one records the failure
    // and returns by hand. Two unreadable documents would both give an empty text and compare
    // equal, but the test still fails here.
    EXPECT_NE(doc, nullptr) << xml;
    if (!doc) return "";
    std::vector<char> bytes(1 << 16);
    int32_t size = property_mem_write(doc, bytes.data(), (uint32_t)bytes.size());
    property_destroy(doc);
    EXPECT_GT(size, 0);
    // A negative size is an error from the writer and must not be turned into a length.
    return size < 0 ? "" : std::string(bytes.data(), (size_t)size);
  }
  // The document of the queued request of the kind, as the machine sends it.
  static std::string Sent(int32_t kind) {
    // State 1 means that the request is queued. The document is built separately from that, so a
    // play end without a location id passes this check and still gives an empty text.
    EXPECT_EQ(OvmServ::GetKindState(kind), 1);
    return network_testing::RequestText(kind);
  }
};

TEST_F(ReportsTest, TheStageReportEqualsTheGolden) {
  DemoCredit();
  ASSERT_TRUE(SendStageReport(true));
  EXPECT_EQ(Canonical(Sent(OvmServ::kRequestSaveMusic)), Canonical(Demo("stage_report.xml")));
}

// The play end goes out only with the shop's location id, which the
// online client gives; here the report's record is checked against the
// golden's values, and the document is refused without the location.
TEST_F(ReportsTest, ThePlayEndReportCarriesTheGoldensValues) {
  DemoCredit();
  ASSERT_TRUE(SendPlayEndReport());
  network_testing::AnswerDocument golden(Demo("play_end_report.xml"));
  ASSERT_NE(golden.top, nullptr);
  PlayEndRecord r{};
  // The record is built a second time after the send, so sending must not use up the counters it
  // is made from.
  ASSERT_TRUE(BuildPlayEndReport(&r));
  struct {
    const char *node;
    uint32_t value;
  } values[] = {{"play_id", r.play_id}, {"track_num", r.track_num}, {"print_card", r.print_card},
                {"print_result", r.print_result}, {"blaster_num", r.blaster_num}, {"today_cnt", r.today_cnt},
                {"play_chain", r.play_chain}, {"week_play_cnt", r.week_play_cnt}, {"week_chain", r.week_chain},
                {"mode", r.mode}, {"start_type", r.start_type}};
  for (const auto &v : values) {
    uint32_t expected = 0;
    // The golden must really have the node; otherwise a missing one would pass as 0 whenever the
    // record holds 0.
    ASSERT_GT(ReadPropertyU32(nullptr, golden.top, v.node, &expected), 0) << v.node;
    EXPECT_EQ(v.value, expected) << v.node;
  }
  char etc[64] = {};
  property_node_refer(nullptr, golden.top, "etc", PROP_TYPE_STR, etc, sizeof etc);
  EXPECT_STREQ(r.etc, etc);
  EXPECT_EQ(Sent(OvmServ::kRequestPlayEnd), "");  // no location id: not built
}

TEST_F(ReportsTest, GeneratedMusicAndPartnersInTheStageReport) {
  DemoCredit();
  StageResultData s = DemoStage();
  s.generated_music = 1;
  s.report.mix_id = 12;
  s.report.generator_seed = 1234567890123;
  s.report.source_count = 8;
  for (int32_t i = 0; i < 8; ++i) s.report.sources[i] = {1000 + i, i % 5};
  // Replaces the gauge option DemoStage chose, since the reported rate and clear type both depend
  // on it.
  s.player.settings.gauge_option = 0;
  s.player.gauge_rate = 0.5f;
  GetStageResultGameData()->Reset();
  GetStageResultGameData()->AddStage(s);
  TrackResultRecord r;
  ASSERT_TRUE(BuildStageReport(false, &r));
  std::string generated = "mixid:12,seed:1234567890123,10000,10011,10022,10033,10044,10050,10061";
  // Each source is written as its id followed by its difficulty digit, so 1005 with 0 gives 10050.
  // The generated part is cut at 63 characters, which here ends exactly after 10050; the last two
  // of the eight sources are lost.
  EXPECT_EQ(std::string(r.etc), "dfmt:4, " + generated.substr(0, 63));
  EXPECT_EQ(r.effective_rate, 50u);  // the effective gauge on gauge option 0
  EXPECT_EQ(r.clear_type, 2u);
  EXPECT_STREQ(r.matching[0].code, "1111-2222-3333-4");
  EXPECT_STREQ(r.matching[1].code, "5555-6666");  // the player's own slot skipped
  GetStageResultGameData()->Reset();
  // Without a stage there is nothing to report: building fails, and both sends refuse, the play
  // end included.
  EXPECT_FALSE(BuildStageReport(false, &r));
  EXPECT_FALSE(SendStageReport(false));
  EXPECT_FALSE(SendPlayEndReport());
}

TEST_F(ReportsTest, AchievementCountersCountTheReportedStages) {
  StageResultData s = Stage(101, 2, 2);
  // Three partners of whom one has entered locally leave two online ones for each reported stage.
  s.partner_count = 3;
  s.partners[0].entered = 1;  // one local partner, two online ones absent here
  s.report.is_extrack = 1;
  s.report.is_omega = 1;
  s.generated_music = 1;
  Enter(true);
  GetStageResultGameData()->AddStage(s);
  // Each report goes out before the next is queued.
  ASSERT_TRUE(SendStageReport(false));
  network_testing::ClearRequests();
  EXPECT_EQ(GetPlayerParamType5(14), 0);  // the event is off
  Events({"ACHIEVEMENT_ENABLE"});
  // The same stage is reported again, now with the event on, and is the first to count. The second
  // stage follows below, so counter 14 goes 0, 2, 4, while counter 15 stays at 1 after the first.
  ASSERT_TRUE(SendStageReport(false));
  network_testing::ClearRequests();
  GetStageResultGameData()->AddStage(s);
  ASSERT_TRUE(SendStageReport(false));
  EXPECT_EQ(GetPlayerParamType5(14), 4);  // two online partners on each stage
  EXPECT_EQ(GetPlayerParamType5(15), 1);  // the local ones on the first stage only
  for (int32_t counter : {72, 73, 77}) EXPECT_EQ(GetPlayerParamType5(counter), 2) << counter;
  EXPECT_FALSE(SendStageReport(false));  // the last still waits in the queue: refused
}

TEST_F(ReportsTest, ForgivingGaugesReportClearsAsFailed) {
  // On gauges 1 and 5 a mark of 2 is reported as 1, and gauge 1 does the same to mark 3, while
  // mark 4 passes unchanged. Gauges 0 and 2 keep their marks, and the unknown mark 7 becomes 0.
  // The image's clear type follows the mark alone, whatever the gauge.
  struct {
    uint8_t gauge;
    int32_t mark;
    uint32_t clear_type;
  } cases[] = {{1, 2, 1}, {1, 3, 1}, {1, 4, 4}, {5, 2, 1}, {0, 2, 2}, {2, 3, 3}, {0, 7, 0}};
  for (const auto &c : cases) {
    GetStageResultGameData()->Reset();
    GetStageResultGameData()->AddStage(Stage(101, 2, c.mark, c.gauge));
    TrackResultRecord r;
    ASSERT_TRUE(BuildStageReport(false, &r));
    EXPECT_EQ(r.clear_type, c.clear_type) << (int)c.gauge << " " << c.mark;
    EXPECT_EQ(r.img_clear_type, (uint32_t)NormalizeKind5(c.mark));
  }
}

TEST_F(ReportsTest, PlayCountIsLeftOutWithoutAnEndedGame) {
  DemoCredit();
  // Has to come after DemoCredit, which counts the demo's ended games.
  ClearGameCount();
  PlayEndRecord r;
  ASSERT_TRUE(BuildPlayEndReport(&r));
  EXPECT_STREQ(r.etc, "play_t:300");
}

TEST_F(ReportsTest, ClearMarks) {
  // A full score gives 5 before anything else is looked at. Otherwise an unfinished or ended play
  // gives 1. Option 0 needs a gauge of 7000: 6999 fails, 7000 gives 4 without errors and 2 with
  // them. Options 1 and 2 need only more than 0, and errors then give 2 and 3. Option 12 can still
  // clear where 13 cannot. With force set, 6000 fails on option 1 because the limit of option 0
  // applies.
  struct {
    uint32_t score;
    int32_t gauge, errors, option;
    bool finished, ended, force;
    int32_t mark;
  } cases[] = {
      {10000000, 0, 5, 0, false, true, false, 5},  // perfect whatever the gauge
      {9000000, 9000, 0, 0, false, false, false, 1},
      {9000000, 9000, 0, 0, true, true, false, 1},
      {9000000, 6999, 0, 0, true, false, false, 1},
      {9000000, 7000, 0, 0, true, false, false, 4},
      {9000000, 7000, 3, 0, true, false, false, 2},
      {9000000, 1, 3, 2, true, false, false, 3},  // excessive with errors
      {9000000, 1, 0, 2, true, false, false, 4},
      {9000000, 0, 0, 2, true, false, false, 1},
      {9000000, 0, 0, 1, true, false, false, 1},
      {9000000, 10, 2, 1, true, false, false, 2},
      {9000000, 10, 0, 12, true, false, false, 4},
      {9000000, 10, 0, 13, true, false, false, 1},
      {9000000, 6000, 0, 1, true, false, true, 1},  // forced onto the effective gauge
  };
  for (const auto &c : cases)
    EXPECT_EQ(GetClearMark(c.score, c.gauge, c.errors, c.option, 99, c.finished, c.ended, c.force), c.mark)
        << c.score << " " << c.gauge << " " << c.option;
}

TEST_F(ReportsTest, ScoreGrades) {
  // The limits scale with the maximum: 19500000 of 30000000 is 65 percent and gets grade 2, just
  // as 6500000 of 10000000 does. Scores below 0 or above the maximum get the lowest and highest
  // grade. Floats of this size are 2 apart, so 29699999 lies between two of them and rounds up to
  // the limit, while 29699998 is exact and stays below it.
  struct {
    int32_t score, maximum, grade;
  } cases[] = {{0, 10000000, 1},          {6499999, 10000000, 1}, {6500000, 10000000, 2},
               {7500000, 10000000, 3},    {9899999, 10000000, 9}, {9900000, 10000000, 10},
               {10000000, 10000000, 10},  {12000000, 10000000, 10}, {-5, 10000000, 1},
               {19500000, 30000000, 2},   {29700000, 30000000, 10}, {29699998, 30000000, 9},
               {29699999, 30000000, 10}};  // compared as the float 29700000
  for (const auto &c : cases) EXPECT_EQ(GetScoreGrade(c.score, c.maximum), c.grade) << c.score;
}

TEST_F(ReportsTest, CodeConversions) {
  // The first group turns a code out of range into 0. The 0To kinds, where 0 is a real value,
  // answer differently: 5 becomes 6 in NormalizeKind0To4, while the other two give -1. The map
  // functions renumber, so report modes 3, 4 and 5 become 2, 3 and 4, and mode 2 has no
  // counterpart and gives 0.
  struct {
    int32_t (*convert)(int32_t);
    int32_t in, out;
  } cases[] = {{NormalizeKind3, 3, 3},     {NormalizeKind3, 4, 0},    {NormalizeKind4, 0, 0},
               {NormalizeKind4, 4, 4},     {NormalizeKind5, 5, 5},    {NormalizeKind5, 6, 0},
               {NormalizeKind10, 10, 10},  {NormalizeKind10, 11, 0},  {NormalizeKind12, 12, 12},
               {NormalizeKind12, -1, 0},   {NormalizeFlag1, 1, 1},    {NormalizeFlag1, 2, 0},
               {NormalizeKind0To4, 0, 0},  {NormalizeKind0To4, 5, 6}, {NormalizeKind0To5, 5, 5},
               {NormalizeKind0To5, -1, -1}, {NormalizeKind0To10, 10, 10}, {NormalizeKind0To10, 11, -1},
               {MapReportModeCode, 1, 1},  {MapReportModeCode, 3, 2}, {MapReportModeCode, 4, 3},
               {MapReportModeCode, 5, 4},  {MapReportModeCode, 2, 0}, {MapReportModeCode, 0, 0},
               {MapRecordKindCode, 1, 4},  {MapRecordKindCode, 20, 20}, {MapRecordKindCode, 2, 3}};
  for (const auto &c : cases) EXPECT_EQ(c.convert(c.in), c.out) << c.in;
}

TEST_F(ReportsTest, CoinPricesFollowTheCoinSetting) {
  std::string folder = root_ + "/wbq";
  std::filesystem::create_directories(folder);
  wbq_host_config config = {};
  config.folder = folder.c_str();
  config.log = [](const char *) {};
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  // Start-up runs on after wbq_init returns, so the test waits until it is over before touching
  // the credit options.
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  // The result is the credits times the price of one: setting 8 gives 200 each, so 3 make 600, and
  // setting 9 gives 66 each, so 3 make 198. Settings 0 and 33 lie outside the table and fall back
  // to 100 each, the same as setting 1.
  struct {
    uint8_t setting;
    int8_t credits;
    int32_t hundredths;
  } cases[] = {{8, 3, 600}, {9, 3, 198}, {1, 1, 100}, {32, 2, 3200}, {0, 2, 200}, {33, 2, 200}};
  for (const auto &c : cases) {
    wbq_credit_options options;
    // The options are read in full first, so that writing them back changes nothing but the coin
    // setting.
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), 0);
    options.bytes[59] = c.setting;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), 0);
    EXPECT_EQ(CoinPriceToHundredths(c.credits), c.hundredths) << (int)c.setting;
  }
}

}  // namespace
}  // namespace gamedata_test
