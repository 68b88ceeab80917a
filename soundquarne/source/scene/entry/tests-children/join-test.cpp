// The join, the error end and the end called on their own: a guest START
// and a partner log-in, the shutter that holds input back, the common data
// that never comes, and the one log-out of the error end; and the join's
// background reset beside the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "children-support.h"
#include "device-input.h"
#include "gamedata-music-records.h"
#include "gamedata-partner-player.h"
#include "kzm-thread.h"
#include "kzm-time.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;
using entry_children_test::g_script;

using entry_children_test::StartPresses;

class JoinTest : public ChildTest {};

TEST_F(JoinTest, AGuestStartReturnsWithoutAnIdentifiedPlayer) {
  ScriptButtons(StartPresses(1, 3000));
  ASSERT_GT(RunChild(kCardEntryJoinId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_FALSE(work_->playerIdentified) << "so the master goes on to the news";
  EXPECT_TRUE(work_->commonLoaded);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"partner 1", "qr"}));
}

TEST_F(JoinTest, APartnerLogInIdentifiesThePlayer) {
  g_script.qr = 0;
  g_script.startPlay = 0;
  ASSERT_GT(RunChild(kCardEntryJoinId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_TRUE(work_->playerIdentified);
  EXPECT_EQ(GetPlayerMirtInfo()->GetPlayerValue(), g_script.partnerPlayer);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"partner 1", "qr", "partner player", "start play"}));
}

// The reader answers a tapped card once; the card must still be the
// reader's when the authentication asks the load for it.
TEST_F(JoinTest, ACardTappedWhileThePromptWaitsStaysReadAfterItLeavesTheReader) {
  g_script.qr = 0;
  g_script.startPlay = 0;
  ScriptButtons("0 card E004010012345678\n");
  ASSERT_GT(RunChild(kCardEntryJoinId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_STREQ(GetCardId(), "E004010012345678");
  EXPECT_EQ(GetCardType(), 1);
}

TEST_F(JoinTest, TheWaitingScreenIgnoresInputUntilTheShutterIsOpen) {
  CShutter::GetInstance()->Close(false, true, 0);
  g_script.qr = 0;
  g_script.startPlay = 0;
  ScriptButtons(StartPresses(1, 3000));
  Start(kCardEntryJoinId);
  for (int frame = 0; frame < 300; ++frame) Step();
  EXPECT_EQ(g_run.returned, entry_children_test::kNoReturn);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"partner 1", "qr"})) << "neither the log-in nor START was taken";
  CShutter::GetInstance()->Open(false, true);
  for (int frame = 0; frame < 600 && g_run.returned == entry_children_test::kNoReturn; ++frame) Step();
  EXPECT_EQ(g_run.returned, 0);
}

TEST_F(JoinTest, AFailedQrReadReturnsOne) {
  g_script.qr = 2;
  ASSERT_GT(RunChild(kCardEntryJoinId), 0);
  EXPECT_EQ(g_run.returned, 1);
}

TEST_F(JoinTest, CommonDataMissingAtFrame1300ShowsTheFirstErrorAndReturnsOne) {
  g_script.common = kRequestRunning;
  ScriptButtons(StartPresses(1, 200));
  ASSERT_GT(RunChild(kCardEntryJoinId), 0);
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_STREQ(ErrorPicture(), "error_01");
}

TEST_F(JoinTest, CommonDataThatNeverComesAfterTheLogInIsSkippedAt3600) {
  g_script.common = kRequestRunning;
  g_script.qr = 0;
  g_script.startPlay = 0;
  ASSERT_GT(RunChild(kCardEntryJoinId, 9000), 0);
  EXPECT_TRUE(Traced("WaitCard CmnLoad Skip"));
  EXPECT_EQ(g_run.returned, 1) << "the common load's own wait then ends it";
  EXPECT_STREQ(ErrorPicture(), "error_01");
}

TEST_F(JoinTest, TheErrorEndLogsOutOnceAndReturnsZero) {
  g_script.logoutBusyPolls = 3;
  ASSERT_GT(RunChild(kCardEntryErrorEndId), 0);
  EXPECT_EQ(g_run.returned, 0);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "logout"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "logout wait"), 4);
  EXPECT_EQ(calls.front(), "checkout");
}

TEST_F(JoinTest, ARefusedLogOutGoesStraightToTheClose) {
  g_script.logout = 1;
  ASSERT_GT(RunChild(kCardEntryErrorEndId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"checkout", "logout"}));
}

TEST_F(JoinTest, TheEndClosesTheFrameAndReturnsZero) {
  ASSERT_GT(RunChild(kCardEntryEndId), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_TRUE(work_->frame.IsFrameClosed());
}

}  // namespace

namespace {

std::atomic<int> g_workerMachineSteps{0};
std::thread::id g_testThread;

// The music records' reset posted as the join posts it, while the main
// loop keeps stepping the common load: on the worker it only waits for the
// loaded flag and never steps the request machine.
class JoinJobThreadsTest : public ChildTest {};

TEST_F(JoinJobThreadsTest, TheRecordResetOnTheWorkerNeverStepsTheMachine) {
  g_testThread = std::this_thread::get_id();
  static const CommonWaitHooks kHooks = {[] { return kzm_time_get_msec(); }, [](uint32_t ms) { kzm_thread_delay(ms); },
                                         [] {
                                           if (std::this_thread::get_id() != g_testThread) ++g_workerMachineSteps;
                                         }};
  SetCommonWaitHooks(&kHooks);
  g_script.common = kRequestRunning;
  CCommonGameData *common = GetCommonGameData();
  common->RestartLoad();
  common->UpdateLoad();
  ASSERT_TRUE(common->IsLoadInProgress());
  KzmX::GetBackgroundJobPool().Post([] { GetMusicRecordGameData()->Reset(); });
  for (int frame = 0; frame < 20; ++frame) {
    common->UpdateLoad();
    kzm_thread_delay(2);
  }
  g_script.common = kRequestDone;
  for (int frame = 0; frame < 5000 && !KzmX::GetBackgroundJobPool().IsIdle(); ++frame) {
    common->UpdateLoad();
    kzm_thread_delay(2);
  }
  EXPECT_TRUE(KzmX::GetBackgroundJobPool().IsIdle()) << "the reset saw the loaded flag";
  EXPECT_EQ(g_workerMachineSteps.load(), 0);
  SetCommonWaitHooks(nullptr);
}

}  // namespace
