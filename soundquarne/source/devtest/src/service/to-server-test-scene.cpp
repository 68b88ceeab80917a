// Starts one card-manager call, game-server request or e-money call with
// the developer configuration's test card, waits for it and prints what
// came back. The test values go straight into the requests and are never
// restored, which is why the scene exists only with that configuration.
// A request that never ends keeps the scene waiting: nothing times it out.
#include <cstring>

#include "app-debug-config.h"
#include "device-input.h"
#include "devtest-scenes.h"
#include "gamedata-hit-chart.h"
#include "gamedata-lists.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-policy-break.h"
#include "gamedata-report-records.h"
#include "gamedata-serial-code.h"
#include "gamedata-skill.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-reports.h"
#include "ovm-serv.h"
#include "service/service-list.h"
#include "service/test-checkin.h"
#include "service/test-requests.h"
#include "wbq.h"

namespace {

constexpr int32_t kToServerRows = 34, kToServerExit = 33;
constexpr int32_t kCardBusy = 2, kRequestRunning = 1, kOvcoinRunning = 1;
constexpr int32_t kTestCourseScore = 7654321, kTestCourseMaximum = 30000000;

const char *const kToServerNames[kToServerRows] = {
    "CARDMGR_INQUIRE",    "CARDMGR_BINDMODEL",   "CARDMGR_AUTHPASS",     "CARDMGR_GETREFID",
    "GAME_SAMPLE",        "GAME_LOAD",           "GAME_LOAD_MUSIC",      "GAME_NEW",
    "GAME_SAVE",          "GAME_SAVE_MUSIC",     "GAME_COMMON",          "GAME_HISCORE",
    "GAME_BUY",           "GAME_ENTRY_S",        "GAME_ENTRY_E",         "GAME_FROZEN",
    "GAME_LOUNGE",        "GAME_SHOP",           "GAME_SAVE_EVENT",      "GAME_SAVE_INFECTION",
    "GAME_SAVE_POLICY",   "GAME_SAVE_COURSE",    "GAME_PLAY_START",      "GAME_PLAY_END",
    "GAME_SERIAL",        "GAME_PRINT",          "GAME_PRINT_H",         "GAME_LOAD_RIVAL",
    "GAME_SAVE_CAMPAIGN", "GAME_SAVE_AUTOMATION", "GAME_LOAD_AUTOMATION", "OVCOIN_CHECKOUT",
    "OVCOIN_CONSUME",     "> Exit"};

// The game-server rows, by row: start, state, the lines of the answer and
// what is done once with the answer before they are printed.
struct GameRequestRow {
  bool (*start)();
  int32_t (*state)();
  ServiceLines (*answer)(int32_t state);
  void (*ended)() = nullptr;
};

// The rival row prints the second slot of music 1's ranking at difficulty 1.
constexpr int32_t kRivalMusic = 1, kRivalDifficulty = 1, kRivalSlot = 1;
// The music row prints music 4's record at difficulty 0.
constexpr int32_t kRecordMusic = 4, kRecordDifficulty = 0;

const DebugConfig &TestCard() { return GetDebugConfig(); }

bool StartTestLoad() { return OvmServ::StartLoad(TestCard().test_card_uid.c_str()); }
bool StartTestNew() { return OvmServ::StartNew("TESTNAME"); }
bool StartTestSaveMusic() { return OvmServ::StartSaveMusic(TrackResultRecord{}); }
bool StartTestBuy() {
  BuyRecord record{};
  return OvmServ::StartBuy(&record);
}
bool StartTestEntryStart() {
  MatchingEntryRecord record{};
  record.c_ver = 1;
  record.p_num = 1;
  record.p_rest = 1;
  return OvmServ::StartEntryStart(record);
}
bool StartTestEntryEnd() { return OvmServ::StartEntryEnd(0); }
bool StartTestFrozen() { return OvmServ::StartFrozen(7); }
bool StartTestShop() { return OvmServ::StartShop(ServiceTestShopReport()); }
bool StartTestSaveEvent() {
  PlayEventRecord record{};
  std::strncpy(record.card_number, TestCard().test_card_code.c_str(), sizeof record.card_number - 1);
  record.play_id = 1;
  record.online_num = 1;
  return OvmServ::StartSaveEvent(record);
}
bool StartTestInfection() { return OvmServ::StartSaveFloorInfection(3, 1000); }
bool StartTestPolicy() {
  const int32_t values[2] = {2, 3000};
  return OvmServ::StartSavePolicyBreak(values);
}
bool StartTestCourse() {
  SkillCourseSaveRecord record{};
  record.total_score = kTestCourseScore;
  record.score_grade = GetScoreGrade(kTestCourseScore, kTestCourseMaximum);
  return OvmServ::StartSaveCourse(record);
}
bool StartTestPlayEnd() { return OvmServ::StartPlayEnd(ServiceTestPlayEnd()); }
bool StartTestSerial() { return OvmServ::StartSerialCode(TestCard().test_serial_code.c_str()); }
bool StartTestCampaign() { return OvmServ::StartSaveCampaign(CampaignRecord{}); }
bool StartTestSaveMix() {
  GeneratedMixRecord record{};
  std::strncpy(record.mix_name, "DEBUG MIX", sizeof record.mix_name - 1);
  std::strncpy(record.generate_param, "{\"test\":123}", sizeof record.generate_param - 1);
  return OvmServ::StartSaveAutomation(record);
}
bool StartTestLoadMix() { return OvmServ::StartLoadAutomation("123456789012"); }
int32_t TestCourseState() { return OvmServ::GetSaveCourseState(); }

ServiceLines StateOnly(int32_t state) { return FormatServiceState(state); }
ServiceLines BuyLines(int32_t state) {
  const BuyAnswer *answer = OvmServ::GetBuyResult();
  return answer ? FormatBuyAnswer(state, *answer) : FormatServiceState(state);
}
ServiceLines EntryLines(int32_t state) {
  const MatchingAnswer *answer = OvmServ::GetEntryStartResult();
  return answer ? FormatEntryStartAnswer(state, *answer) : FormatServiceState(state);
}
ServiceLines FrozenLines(int32_t state) { return FormatValueAnswer(state, "ret = ", OvmServ::GetFrozenResult()); }
ServiceLines LoungeLines(int32_t state) { return FormatLoungeAnswer(state, OvmServ::GetLoungeResult()); }
ServiceLines ShopLines(int32_t state) {
  const uint32_t *next = OvmServ::GetShopResult();
  return FormatValueAnswer(state, "next_time = ", next ? next[0] : 0);
}
ServiceLines InfectionLines(int32_t state) {
  EventEnergyAnswer answer{};
  OvmServ::GetSaveFloorInfectionResult(&answer.result, &answer.after);
  return FormatEnergyAnswer(state, answer);
}
ServiceLines PolicyLines(int32_t state) {
  const int32_t *values = OvmServ::GetSavePolicyBreakResult();
  return FormatEnergyAnswer(state, values ? EventEnergyAnswer{values[0], values[1]} : EventEnergyAnswer{});
}
ServiceLines ProfileLines(int32_t state) {
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  const ProfileSideValues side = {*GetPlayerSettingGameData()->GetPlayerSettingRecord(), items->CountAvailable(0),
                                  items->CountAvailable(1), (int32_t)GetFloorInfectionGameData()->events.size(),
                                  GetPolicyBreakGameData()->GetEventCount()};
  return FormatProfileAnswer(state, *GetPlayerInfoGameData()->GetPlayerInfoRecord(), side);
}
ServiceLines MusicRecordLines(int32_t) {
  return FormatMusicRecord(*GetMusicRecordGameData()->GetRecord(kRecordMusic, kRecordDifficulty));
}
ServiceLines CommonLines(int32_t state) { return FormatCommonGoods(state, *GetCommonGameData()); }
void RankRivals() { GetRivalGameData()->BuildRanking(); }
ServiceLines RivalLines(int32_t state) {
  const RankingSlot *slots = GetRivalGameData()->GetRankingSlots(kRivalMusic, kRivalDifficulty);
  return FormatRivalSlot(state, CRivalGameData::GetRankingSlot(slots, kRivalSlot));
}
ServiceLines HitChartLines(int32_t) { return FormatHitChart(*GetHitChartGameData()->GetHitChartTable(0)); }
ServiceLines PlayStartLines(int32_t state) { return FormatValueAnswer(state, "PlayID:", GetPlayId()); }
ServiceLines SerialLines(int32_t state) {
  const CSerialCodeGameData *serial = GetSerialCodeGameData();
  return FormatSerialCodeAnswer(state, {serial->GetSerialResult(), serial->GetSerialName(),
                                        serial->GetSerialItemCount(), serial->GetGamecoinPacket(),
                                        serial->GetGamecoinBlock()});
}
ServiceLines CampaignLines(int32_t state) {
  return FormatValueAnswer(state, "RESULT = ", OvmServ::GetSaveCampaignResult());
}

// Rows 4 to 30.
const GameRequestRow kGameRequestRows[] = {
    {OvmServ::StartSample, OvmServ::GetSampleState, StateOnly},
    {StartTestLoad, OvmServ::GetLoadState, ProfileLines},
    {OvmServ::StartLoadMusic, OvmServ::GetLoadMusicState, MusicRecordLines},
    {StartTestNew, OvmServ::GetNewState, StateOnly},
    {StartServiceTestSave, OvmServ::GetSaveState, StateOnly},
    {StartTestSaveMusic, OvmServ::GetSaveMusicState, StateOnly},
    {OvmServ::StartCommon, OvmServ::GetCommonState, CommonLines},
    {OvmServ::StartHiscore, OvmServ::GetHiscoreState, HitChartLines},
    {StartTestBuy, OvmServ::GetBuyState, BuyLines},
    {StartTestEntryStart, OvmServ::GetEntryStartState, EntryLines},
    {StartTestEntryEnd, OvmServ::GetEntryEndState, StateOnly},
    {StartTestFrozen, OvmServ::GetFrozenState, FrozenLines},
    {OvmServ::StartLounge, OvmServ::GetLoungeState, LoungeLines},
    {StartTestShop, OvmServ::GetShopState, ShopLines},
    {StartTestSaveEvent, OvmServ::GetSaveEventState, StateOnly},
    {StartTestInfection, OvmServ::GetSaveFloorInfectionState, InfectionLines},
    {StartTestPolicy, OvmServ::GetSavePolicyBreakState, PolicyLines},
    {StartTestCourse, TestCourseState, StateOnly},
    {OvmServ::StartPlayStart, OvmServ::GetPlayStartState, PlayStartLines},
    {StartTestPlayEnd, OvmServ::GetPlayEndState, StateOnly},
    {StartTestSerial, OvmServ::GetSerialCodeState, SerialLines},
    {StartServiceTestPrint, OvmServ::GetPrintState, StateOnly},
    {OvmServ::StartPrintHistory, OvmServ::GetPrintHistoryState, StateOnly},
    {OvmServ::StartLoadRival, OvmServ::GetLoadRivalState, RivalLines, RankRivals},
    {StartTestCampaign, OvmServ::GetSaveCampaignState, CampaignLines},
    {StartTestSaveMix, OvmServ::GetSaveAutomationState, StateOnly},
    {StartTestLoadMix, OvmServ::GetLoadAutomationState, StateOnly},
};
constexpr int32_t kFirstGameRow = 4, kCheckoutRow = 31, kConsumeRow = 32;
constexpr int32_t kLastGameRow = kFirstGameRow + (int32_t)(sizeof kGameRequestRows / sizeof kGameRequestRows[0]) - 1;
static_assert(kLastGameRow == 30, "rows 4 to 30 are the game-server requests");

class CWtrpTestToServer : public CServiceTestScene {
 public:
  using CServiceTestScene::OnAttach;

  bool OnAttach(intptr_t data) override {
    showing_ = busy_ = false;
    result_ = 0;
    card_ = {};
    state_ = ovcoin_ = 0;
    return CServiceTestScene::OnAttach(data);
  }
  void OnMove(bool returned, intptr_t data) override;

 private:
  void Start();
  bool Poll();
  void AnswerEnded() const;
  ServiceLines Answer() const;

  bool showing_ = false, busy_ = false;
  int32_t result_ = 0;
  wbq_card_info card_{};
  int32_t state_ = 0, ovcoin_ = 0;
};

void CWtrpTestToServer::Start() {
  const DebugConfig &card = TestCard();
  switch (cursor_) {
    case 0: wbq_cardmng_inquire(card.test_card_uid.c_str(), 1, 0); break;
    case 1: wbq_cardmng_bindmodel(1); break;
    case 2: wbq_cardmng_playerlogin(card.test_pin.c_str()); break;
    case 3: wbq_cardmng_cardactivate(card.test_card_uid.c_str(), 1, 1, card.test_pin.c_str()); break;
    case kCheckoutRow: StartDeveloperCheckIn(card.test_card_uid.c_str()); break;
    case kConsumeRow: ovcoin_ = wbq_ovcoin_consume(1); break;
    default:
      if (cursor_ >= kFirstGameRow && cursor_ <= kLastGameRow) kGameRequestRows[cursor_ - kFirstGameRow].start();
  }
}

// True while the row's call still runs.
bool CWtrpTestToServer::Poll() {
  switch (cursor_) {
    case 0: return wbq_cardmng_inquire_wait(&result_, &card_) == kCardBusy;
    case 1: return wbq_cardmng_bindmodel_wait(&result_) == kCardBusy;
    case 2: return wbq_cardmng_playerlogin_wait(&result_) == kCardBusy;
    case 3: return wbq_cardmng_cardactivate_wait(&result_) == kCardBusy;
    case kCheckoutRow: return (ovcoin_ = wbq_ovcoin_query_checkin_status(nullptr)) == kOvcoinRunning;
    case kConsumeRow: return false;
    default:
      state_ = kGameRequestRows[cursor_ - kFirstGameRow].state();
      return state_ == kRequestRunning;
  }
}

void CWtrpTestToServer::AnswerEnded() const {
  if (cursor_ < kFirstGameRow || cursor_ > kLastGameRow) return;
  if (void (*ended)() = kGameRequestRows[cursor_ - kFirstGameRow].ended) ended();
}

ServiceLines CWtrpTestToServer::Answer() const {
  if (cursor_ == 0) return FormatCardInquiry(result_, card_);
  if (cursor_ < kFirstGameRow) return FormatCardResult(result_);
  if (cursor_ >= kCheckoutRow) return FormatOvcoinAnswer(ovcoin_, wbq_ovcoin_query_balance());
  return kGameRequestRows[cursor_ - kFirstGameRow].answer(state_);
}

void CWtrpTestToServer::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  if (!busy_ && IsButtonPressed(kInputStart)) {
    if (showing_) {
      showing_ = false;
    } else if (cursor_ == kToServerExit) {
      ReturnProcess(0);
    } else {
      Start();
      showing_ = busy_ = true;
    }
  }
  if (showing_) {
    if (busy_) {
      busy_ = Poll();
      if (!busy_) AnswerEnded();
    }
    if (!busy_) DrawServiceLines(Answer());
  }
  if (!showing_ && !busy_) cursor_ = MoveServiceCursor(cursor_, kToServerRows);
  for (int32_t row = 0; row < kToServerRows; ++row) DrawServiceRow(row, kToServerNames[row], row == cursor_);
}

}  // namespace

CProcess *CreateWtrpTestToServer() { return new CWtrpTestToServer; }
