#include <gtest/gtest.h>

#include <functional>

#include "MirtINTR.h"
#include "api/instance.h"
#include "pty-ports.h"

namespace mirt_test {
namespace {

void AnyIndexCount(int, int) {}
void AnyDebug(const char *, int) {}
void AnyAnswer(int64_t, unsigned char *, int) {}

unsigned char g_bytes[4] = {1, 2, 3, 4};

struct InertCase {
  const char *name;
  std::function<int64_t()> call;
  int64_t neutral;
};

int64_t Void(const std::function<void()> &call) {
  call();
  return 0;
}

const std::vector<InertCase> &InertCases() {
  static const std::vector<InertCase> cases = {
      {"StartDevice", [] { return Void(StartDevice); }, 0},
      {"InitVersion", [] { return Void([] { InitVersion(1, 2); }); }, 0},
      {"InitModel", [] { return Void([] { InitModel(g_bytes, 4); }); }, 0},
      {"InitPlayerCount", [] { return Void([] { InitPlayerCount(2); }); }, 0},
      {"InitLevelCount", [] { return Void([] { InitLevelCount(2); }); }, 0},
      {"InitGameCount", [] { return Void([] { InitGameCount(2); }); }, 0},
      {"IsInComm", [] { return (int64_t)IsInComm(); }, 0},
      {"IsConnectServer", [] { return (int64_t)IsConnectServer(); }, 0},
      {"IsPlayerForbidState", [] { return (int64_t)IsPlayerForbidState(0); }, 0},
      {"IsPlayerForbidStateOutOfRange", [] { return (int64_t)IsPlayerForbidState(-1); }, 0},
      {"GetFixedCredit", [] { return (int64_t)GetFixedCredit(); }, 0},
      {"GetAddUpCredit", [] { return (int64_t)GetAddUpCredit(); }, 0},
      {"GetScoreRecord", [] { return (int64_t)GetScoreRecord(); }, 0},
      {"GetGMT", [] { return GetGMT(); }, -1},
      {"GetQRcodeLen", [] { return (int64_t)GetQRcodeLen(0); }, 0},
      {"GetQRcodeWidth", [] { return (int64_t)GetQRcodeWidth(0); }, 0},
      {"GetQRcodeURL", [] { return Void([] { GetQRcodeURL(0, g_bytes); }); }, 0},
      {"GetQRcodeDatas", [] { return Void([] { GetQRcodeDatas(0, g_bytes); }); }, 0},
      {"ClearPlayerID", [] { return Void([] { ClearPlayerID(0); }); }, 0},
      {"RefreshPlayerCoin", [] { return Void([] { RefreshPlayerCoin(0, 1); }); }, 0},
      {"RefreshPlayerState", [] { return Void([] { RefreshPlayerState(0, 2); }); }, 0},
      {"RefreshPlayerScore", [] { return Void([] { RefreshPlayerScore(0, 2); }); }, 0},
      {"RefreshPlayerHighestScore", [] { return Void([] { RefreshPlayerHighestScore(0, 2); }); }, 0},
      {"RefreshLevelTime", [] { return Void([] { RefreshLevelTime(0, 2); }); }, 0},
      {"RefreshLevelPassScore", [] { return Void([] { RefreshLevelPassScore(0, 2); }); }, 0},
      {"RefreshGamePlayTimes", [] { return Void([] { RefreshGamePlayTimes(0, 2); }); }, 0},
      {"RefreshSetUp", [] { return Void([] { RefreshSetUp(1, 2, 3); }); }, 0},
      {"SendFaultCode", [] { return Void([] { SendFaultCode(g_bytes, 2); }); }, 0},
      {"SendApplyPrize", [] { return Void([] { SendApplyPrize(0); }); }, 0},
      {"SendMode", [] { return Void([] { SendMode(0, 1); }); }, 0},
      {"SendGiftSignal", [] { return Void([] { SendGiftSignal(0, 1); }); }, 0},
      {"SendCoinSignal", [] { return Void([] { SendCoinSignal(0, 1, 1); }); }, 0},
      {"SendTicketSignal", [] { return Void([] { SendTicketSignal(0, 1, 1); }); }, 0},
      {"SendLevelOver", [] { return Void([] { SendLevelOver(0, 0, 1); }); }, 0},
      {"SendGameOver", [] { return Void([] { SendGameOver(0, 0, 1); }); }, 0},
      {"SendTransp", [] { return SendTransp(g_bytes, 4); }, -1},
      {"SendPayout", [] { return SendPayout(g_bytes, 4); }, -1},
      {"SendComm", [] { return SendComm(g_bytes, 4); }, -1},
      {"Registrations", [] {
         return Void([] {
           RcfAddCoin(AnyIndexCount);
           RcfPrintTicket(AnyIndexCount);
           RcfDebugLog(AnyDebug);
           RcfTranspSucceed(AnyAnswer);
           RcfCommFailed(AnyAnswer);
         });
       }, 0},
      {"ReleaseInstance", [] { return Void(ReleaseInstance); }, 0},
  };
  return cases;
}

TEST(Inert, EveryCallWithoutDeviceAnswersItsNeutralValue) {
  ASSERT_EQ(mirt::Instance(), nullptr);
  for (const InertCase &c : InertCases()) EXPECT_EQ(c.call(), c.neutral) << "before: " << c.name;
  EXPECT_EQ(mirt::Instance(), nullptr);
  ASSERT_TRUE(CreateInstance());
  ReleaseInstance();
  for (const InertCase &c : InertCases()) EXPECT_EQ(c.call(), c.neutral) << "after: " << c.name;
  EXPECT_EQ(mirt::Instance(), nullptr);
}

TEST(Lifecycle, SecondCreateKeepsTheObjectAndReleaseStartsAfresh) {
  ASSERT_TRUE(CreateInstance());
  mirt::CMirtINTR *first = mirt::Instance();
  InitPlayerCount(3);
  EXPECT_TRUE(CreateInstance());
  EXPECT_EQ(mirt::Instance(), first);
  EXPECT_FALSE(IsPlayerForbidState(2));
  ReleaseInstance();
  ASSERT_TRUE(CreateInstance());
  EXPECT_TRUE(IsPlayerForbidState(2));
  EXPECT_EQ(GetGMT(), -1);
  ReleaseInstance();
}

// Which queue a call should have filled, and how much.
enum class Queue { None, Score, State, Params, Fault, Apply, Mode, Gift, Coin, Ticket, Level, Game };

struct ArgumentCase {
  const char *name;
  std::function<void()> call;
  Queue queue;
};

void PrintTo(const ArgumentCase &c, std::ostream *out) { *out << c.name; }

size_t Queued(mirt::CMirtINTR &device, Queue queue) {
  switch (queue) {
    case Queue::None: return 0;
    case Queue::Score: return device.score.Queued();
    case Queue::State: return device.machState.Queued();
    case Queue::Params: return device.machParams.Queued();
    case Queue::Fault: return device.fault.Queued();
    case Queue::Apply: return device.applyAward.Queued();
    case Queue::Mode: return device.gameMode.Queued();
    case Queue::Gift: return device.awardGift.Queued();
    case Queue::Coin: return device.addCoin.Queued();
    case Queue::Ticket: return device.printTicket.Queued();
    case Queue::Level: return device.levelOver.Queued();
    case Queue::Game: return device.gameOver.Queued();
  }
  return 0;
}

class ArgumentChecks : public ::testing::TestWithParam<ArgumentCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateInstance());
    InitPlayerCount(2);
    InitLevelCount(3);
  }
  void TearDown() override { ReleaseInstance(); }
};

TEST_P(ArgumentChecks, QueueOnlyForValidArguments) {
  const ArgumentCase &c = GetParam();
  mirt::CMirtINTR &device = *mirt::Instance();
  c.call();
  const Queue all[] = {Queue::Score, Queue::State, Queue::Params, Queue::Fault, Queue::Apply, Queue::Mode,
                       Queue::Gift,  Queue::Coin,  Queue::Ticket, Queue::Level, Queue::Game};
  for (Queue queue : all) EXPECT_EQ(Queued(device, queue), queue == c.queue ? 1u : 0u) << int(queue);
}

unsigned char g_code[300] = {'E', '1'};

INSTANTIATE_TEST_SUITE_P(
    Exports, ArgumentChecks,
    ::testing::Values(
        ArgumentCase{"StateZero", [] { RefreshPlayerState(0, 0); }, Queue::None},
        ArgumentCase{"State256", [] { RefreshPlayerState(0, 256); }, Queue::None},
        ArgumentCase{"StateUnchanged", [] { RefreshPlayerState(0, 1); }, Queue::None},
        ArgumentCase{"StateChanged", [] { RefreshPlayerState(1, 255); }, Queue::State},
        ArgumentCase{"StatePositionOut", [] { RefreshPlayerState(2, 3); }, Queue::None},
        ArgumentCase{"ScoreNegative", [] { RefreshPlayerScore(0, -1); }, Queue::None},
        ArgumentCase{"ScoreTwiceSame", [] { RefreshPlayerScore(0, 7); RefreshPlayerScore(0, 7); }, Queue::Score},
        ArgumentCase{"SetUpNegative", [] { RefreshSetUp(1, -1, 1); }, Queue::None},
        ArgumentCase{"SetUpUnchanged", [] { RefreshSetUp(0, 0, 0); }, Queue::None},
        ArgumentCase{"SetUpThirdChanged", [] { RefreshSetUp(0, 0, 9); RefreshSetUp(0, 0, 9); }, Queue::Params},
        ArgumentCase{"FaultEmptyEqualsEmpty", [] { SendFaultCode(nullptr, 5); }, Queue::None},
        ArgumentCase{"FaultNewThenSame", [] { SendFaultCode(g_code, 2); SendFaultCode(g_code, 2); }, Queue::Fault},
        ArgumentCase{"Fault256", [] { SendFaultCode(g_code, 256); }, Queue::None},
        ArgumentCase{"FaultNegative", [] { SendFaultCode(g_code, -1); }, Queue::None},
        ArgumentCase{"Fault255", [] { SendFaultCode(g_code, 255); }, Queue::Fault},
        ArgumentCase{"ApplyNegative", [] { SendApplyPrize(-1); }, Queue::None},
        ArgumentCase{"ApplyCount", [] { SendApplyPrize(2); }, Queue::None},
        ArgumentCase{"Apply", [] { SendApplyPrize(1); }, Queue::Apply},
        ArgumentCase{"Mode3", [] { SendMode(0, 3); }, Queue::None},
        ArgumentCase{"Mode2", [] { SendMode(0, 2); }, Queue::Mode},
        ArgumentCase{"GiftZero", [] { SendGiftSignal(0, 0); }, Queue::None},
        ArgumentCase{"Gift", [] { SendGiftSignal(0, 1); }, Queue::Gift},
        ArgumentCase{"CoinKindZero", [] { SendCoinSignal(0, 1, 0); }, Queue::None},
        ArgumentCase{"CoinKind256", [] { SendCoinSignal(0, 1, 256); }, Queue::None},
        ArgumentCase{"CoinCountZero", [] { SendCoinSignal(0, 0, 1); }, Queue::None},
        ArgumentCase{"CoinsMerged", [] { SendCoinSignal(1, 1, 255); SendCoinSignal(1, 4, 255); }, Queue::Coin},
        ArgumentCase{"TicketKindZero", [] { SendTicketSignal(0, 1, 0); }, Queue::Ticket},
        ArgumentCase{"TicketKindTwo", [] { SendTicketSignal(0, 1, 2); }, Queue::None},
        ArgumentCase{"LevelOutOfRange", [] { SendLevelOver(0, 3, 1); }, Queue::None},
        ArgumentCase{"LevelNegativeScore", [] { SendLevelOver(0, 2, -1); }, Queue::None},
        ArgumentCase{"LevelLast", [] { SendLevelOver(0, 2, 0); }, Queue::Level},
        ArgumentCase{"GameOverNegativeLevel", [] { SendGameOver(0, -1, 1); }, Queue::None},
        ArgumentCase{"GameOver", [] { SendGameOver(1, 0, 1); }, Queue::Game},
        ArgumentCase{"TranspBeforeTime", [] { EXPECT_EQ(SendTransp(g_code, 2), -1); }, Queue::None}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Exports, QueriesAndSetUp) {
  ASSERT_TRUE(CreateInstance());
  mirt::CMirtINTR &device = *mirt::Instance();
  InitPlayerCount(2);
  EXPECT_TRUE(IsPlayerForbidState(-1));
  EXPECT_TRUE(IsPlayerForbidState(2));
  EXPECT_FALSE(IsPlayerForbidState(1));
  unsigned char model[] = {'M', 'O', 'D', 'E', 'L', 'X', 'Y'};
  InitModel(model, 7);
  EXPECT_EQ(device.store.ModelCodeField(), std::vector<uint8_t>(model, model + 6));
  InitModel(nullptr, 3);
  InitModel(model, 0);
  InitModel(model, 2);
  EXPECT_EQ(device.store.ModelCodeField(), (std::vector<uint8_t>{'M', 'O', 0, 0, 0, 0}));
  InitVersion(-1, 4);
  EXPECT_EQ(device.store.version2.load(), 0);
  InitPlayerCount(0);
  EXPECT_EQ(device.store.PlayerCount(), 2);
  RefreshLevelTime(1, 5);
  RefreshGamePlayTimes(1, 5);
  EXPECT_FALSE(device.store.levelTime.Has(1));
  GetQRcodeURL(0, nullptr);
  GetQRcodeDatas(0, nullptr);
  EXPECT_EQ(GetQRcodeWidth(0), 0);
  ReleaseInstance();
}

}  // namespace
}  // namespace mirt_test
