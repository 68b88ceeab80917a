// The partner board device over the partner library: a silent board is
// given up, a board that sends garbage is logged as a board fault, a board
// simulator links, and the channel callbacks' items reach
// the slots the game polls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "mirtintr/platform-boot.h"

namespace {

using device_test::PlatformBoot;

TEST(PartnerSilent, GivesUpAtPass600AndAllowsPlay) {
  PlatformBoot::Get();
  setenv("KZM_SERIAL_PORTS", "/nonexistent/partner-port", 1);
  MirtINTRDevice device;
  ASSERT_TRUE(device.Init());
  ASSERT_EQ(device.StartLink(), 0);
  for (int pass = 1; pass < 600; ++pass) ASSERT_EQ(device.PollLink(), -1) << pass;
  EXPECT_EQ(device.PollLink(), 1);
  EXPECT_EQ(device.GetLinkError(), kMirtLinkSilent);
  EXPECT_TRUE(device.IsPlayAllowed());
  EXPECT_FALSE(device.IsLinked());
  uint8_t request[4] = {1, 2, 3, 4};
  EXPECT_EQ(device.SendTranspRequest(1, request), -1);
  EXPECT_EQ(device.SendCommRequest(request, 4), -1);
  unsetenv("KZM_SERIAL_PORTS");
}

// A board that answers every hello with garbage: the link's errors reach
// the log while the search goes on, and the give-up names the board.
TEST(PartnerGarbage, LinkErrorsAndTheGiveUpAreLoggedAsABoardFault) {
  PlatformBoot::Get();
  mirt_test::BoardSim sim("ports 1\nboard 1\ngarbage 211\n");
  MirtINTRDevice device;
  ASSERT_TRUE(device.Init());
  ASSERT_EQ(device.StartLink(), 0);
  ASSERT_TRUE(mirt_test::WaitFor([] {
    return PlatformBoot::Get().Logged().find("W:ZLB: partner board link errors: ") != std::string::npos;
  }));
  int result = -1;
  for (int pass = 0; pass < 600 && result == -1; ++pass) result = device.PollLink();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(device.GetLinkError(), kMirtLinkSilent);
  EXPECT_NE(PlatformBoot::Get().Logged().find("W:ZLB: partner board fault: nothing valid on any port"),
            std::string::npos);
}

// One linked board for the suite: the search takes seconds. The board
// answers with its server connected, ignores the game's envelopes and
// forbids position 0 a while after the link came up.
class Partner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PlatformBoot::Get();
    sim_ = new mirt_test::BoardSim(
        "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\nat 8000 frame 40 1 8 01\n");
    device_ = new MirtINTRDevice;
    device_->Init();
    ASSERT_EQ(device_->StartLink(), 0);
    int result = -1;
    for (int pass = 0; pass < 6000 && result == -1; ++pass) {
      result = device_->PollLink();
      if (result == -1) kzm_thread_delay(16);
    }
    ASSERT_EQ(result, 0) << "the simulated board did not link";
    ASSERT_TRUE(mirt_test::WaitFor([] {
      device_->Update();
      return device_->IsServerConnected();
    }));
  }

  static void TearDownTestSuite() {
    ReleaseInstance();
    delete device_;
    delete sim_;
  }

  static mirt_test::BoardSim *sim_;
  static MirtINTRDevice *device_;
};

mirt_test::BoardSim *Partner::sim_;
MirtINTRDevice *Partner::device_;

TEST_F(Partner, LinksOnceAndRefusesASecondStart) {
  EXPECT_TRUE(device_->IsLinked());
  EXPECT_TRUE(device_->IsPlayAllowed());
  EXPECT_EQ(device_->StartLink(), 1);
  EXPECT_EQ(device_->GetLinkError(), kMirtLinkAlreadyUp);
  EXPECT_EQ(device_->PollLink(), 0);
}

TEST_F(Partner, UnsolicitedTranspWaitsWhileEverySlotIsBusy) {
  uint8_t request[4] = {9, 9, 9, 9};
  for (int channel = 100; channel < 100 + kMirtSlotCount; ++channel)
    ASSERT_GT(device_->SendTranspRequest(channel, request), 0) << channel;
  EXPECT_EQ(device_->SendTranspRequest(200, request), -1) << "no slot is free";
  unsigned char pushed[5] = {0, 7, 'a', 'b', 'c'};
  MirtINTRDevice::CallbackTranspRecv(pushed, sizeof pushed);
  device_->Update();
  EXPECT_EQ(device_->GetTranspState(7), -1);
  device_->ClearTranspChannel(100);
  device_->Update();
  ASSERT_EQ(device_->GetTranspState(7), kTranspAnswered);
  uint8_t data[kMirtTranspDataSize];
  int length = 0;
  ASSERT_TRUE(device_->TakeTranspData(7, data, &length));
  EXPECT_EQ(std::vector<uint8_t>(data, data + length), std::vector<uint8_t>(pushed, pushed + 5));
  EXPECT_EQ(device_->GetTranspState(101), kTranspWaiting);
  for (int channel = 0; channel < 256; ++channel) device_->ClearTranspChannel(channel);
}

TEST_F(Partner, TranspReplyReachesItsWaitingSlotAndKeepsItsChannel) {
  uint8_t request[4] = {1, 2, 3, 4};
  int64_t sequence = device_->SendTranspRequest(12, request);
  ASSERT_GT(sequence, 0);
  unsigned char reply[3] = {0, 55, 1};
  MirtINTRDevice::CallbackTranspReplySucceed(sequence, reply, sizeof reply);
  EXPECT_EQ(device_->GetTranspState(12), kTranspWaiting) << "moved only by Update";
  device_->Update();
  EXPECT_EQ(device_->GetTranspState(12), kTranspAnswered);
  device_->ClearTranspChannel(12);
  EXPECT_EQ(device_->GetTranspState(12), -1);
}

TEST_F(Partner, CommRepliesAndUnsolicitedItems) {
  uint8_t request[4] = {1, 2, 3, 4};
  int64_t sequence = device_->SendCommRequest(request, sizeof request);
  ASSERT_GT(sequence, 0);
  std::vector<unsigned char> big(3000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = (unsigned char)i;
  MirtINTRDevice::CallbackUpdateCommReplySucceed(sequence, big.data(), (int)big.size());
  // A reply nobody waits for is dropped at the next update.
  MirtINTRDevice::CallbackUpdateCommReplySucceed(sequence + 1000, big.data(), 4);
  unsigned char pushed[3] = {5, 6, 7};
  MirtINTRDevice::CallbackUpdateCommRecv(pushed, sizeof pushed);
  device_->Update();

  uint8_t data[kMirtCommDataSize];
  int length = 0;
  ASSERT_TRUE(device_->IsCommAnswered(sequence));
  ASSERT_TRUE(device_->TakeCommData(sequence, data, &length));
  EXPECT_EQ(length, kMirtCommDataSize);
  EXPECT_EQ(std::vector<uint8_t>(data, data + length),
            std::vector<uint8_t>(big.begin(), big.begin() + kMirtCommDataSize));
  EXPECT_FALSE(device_->IsCommAnswered(sequence + 1000));
  int64_t unsolicited = device_->TakeUnsolicitedComm(data, &length);
  EXPECT_LT(unsolicited, 0);
  EXPECT_EQ(std::vector<uint8_t>(data, data + length), std::vector<uint8_t>(pushed, pushed + 3));
  device_->ClearComm(unsolicited);
  device_->ClearComm(sequence);
  EXPECT_EQ(device_->TakeUnsolicitedComm(data, &length), 0);
}

TEST_F(Partner, FailedPayoutIsAnsweredButHoldsNoData) {
  uint8_t request[4] = {0, 3, 0, 0};
  int64_t sequence = device_->SendPayoutRequest(request, sizeof request);
  ASSERT_GT(sequence, 0);
  unsigned char reply[2] = {1, 2};
  MirtINTRDevice::CallbackVCMngReplyFailed(sequence, reply, sizeof reply);
  device_->Update();
  EXPECT_TRUE(device_->IsPayoutAnswered(sequence));
  uint8_t data[kMirtPayoutDataSize];
  int length = 0;
  EXPECT_FALSE(device_->TakePayoutData(sequence, data, &length));
  device_->ClearPayout(sequence);
  EXPECT_FALSE(device_->IsPayoutAnswered(sequence));
}

TEST_F(Partner, CallbacksLogBinaryDataAsSizeAndItsFirst32Bytes) {
  std::vector<unsigned char> data(40, 0xab);
  MirtINTRDevice::CallbackPlayerInfo(1, 2, 3, data.data(), (int)data.size());
  std::string hex32;
  for (int i = 0; i < 32; ++i) hex32 += "ab";
  std::string logged = PlatformBoot::Get().Logged();
  EXPECT_NE(logged.find("CB MirtINTRDevice::CallbackPlayerInfo , v1:1 v2:2 v3:3 data:" + hex32 +
                       " size:40"),
            std::string::npos)
      << logged;
}

TEST_F(Partner, ForbiddingPositionZeroClearsPlayAllowed) {
  ASSERT_TRUE(mirt_test::WaitFor([] {
    device_->Update();
    kzm_thread_delay(16);
    return !device_->IsPlayAllowed();
  }));
  EXPECT_TRUE(device_->IsLinked());
}

}  // namespace
