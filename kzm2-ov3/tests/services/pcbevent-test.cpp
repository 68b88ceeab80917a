// Cabinet events: the batch delay, the send level, batches cut by the
// request document, the back-off after lost batches and the stuck flag,
// the full queue, the name table and the first request's failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcbevent.h"
#include "services/periodic-fixture.h"

namespace ov3test {
namespace {

class PcbeventTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    ASSERT_EQ(ov3_evt_init(client_, record_action), 0);
    ASSERT_EQ(ov3_evt_add_event(client_, "coin1"), 0);
  }
  // Started with the boot event acknowledged.
  void Run(ov3_client *client = nullptr) {
    client = client ? client : client_;
    Start(kEvtStart, kEvtAnswer, client);
    ASSERT_EQ(Machine(OV3_SLOT_PCBEVENT, client)->state, 2u);
  }
  void Put(int n, ov3_client *client = nullptr) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(ov3_pcbevent_put(client ? client : client_, "coin1", i), 0);
  }
  std::vector<PeerRequest> Puts() {
    std::vector<PeerRequest> puts;
    for (const PeerRequest &r : peer_->Requests())
      if (r.call == "pcbevent.put") puts.push_back(r);
    return puts;
  }
};

TEST_F(PcbeventTest, StartReportsBootAndOpensThePut) {
  EXPECT_EQ(ov3_pcbevent_put(client_, "coin1", 1), -1) << "not running yet";
  Run();
  ASSERT_EQ(Puts().size(), 1u);
  EXPECT_EQ(EventNames(Puts()[0]), std::vector<std::string>{"boot"});
  EXPECT_EQ(Machine(OV3_SLOT_PCBEVENT)->ustate, STM_RUNNING);
  EXPECT_NE(client_->event_mask & kEvtQueued, 0u);
  EXPECT_EQ(ov3_pcbevent_put(client_, "", 1), 0);
  EXPECT_EQ(ov3_pcbevent_put(client_, nullptr, 1), -1);
  EXPECT_EQ(ov3_pcbevent_put(client_, "unregistered", 1), -1);
  EXPECT_EQ(ov3_evt_of(client_)->evtq_len, 0);
  int32_t detail = -1;
  EXPECT_EQ(ov3_stm_result_pcbevent(client_, &detail), 0);
}

TEST_F(PcbeventTest, EachEventPushesTheBatchOutButNeverPastTheMaximumDelay) {
  Run();
  const uint64_t first = Now();
  for (int i = 0; i < 3; ++i) {
    if (i) Advance(5);
    Put(1);
    Pump(kEvtQueued);
  }
  EXPECT_EQ(NextDue(), Now() + 15000) << "15 s after the third";
  for (int i = 0; i < 5; ++i) {
    Advance(10);
    Put(1);
    Pump(kEvtQueued);
    EXPECT_LE(NextDue(), first + 60000);
  }
  EXPECT_EQ(NextDue(), first + 60000);
  EXPECT_EQ(FireNext(), kEvtSend);
  Pump(kEvtAnswer);
  ASSERT_EQ(Puts().size(), 2u);
  EXPECT_EQ(EventNames(Puts()[1]).size(), 8u);
  EXPECT_EQ(ov3_evt_of(client_)->evtq_len, 0);
  EXPECT_EQ(ov3_evt_of(client_)->sending, 0);
}

TEST_F(PcbeventTest, TheSendLevelSendsAtOnce) {
  Run();
  Put(128);
  Pump(kEvtQueued);
  EXPECT_EQ(NextDue(), Now());
  FireNext();
  Pump(kEvtAnswer);
  ASSERT_EQ(Puts().size(), 2u);
  EXPECT_EQ(EventNames(Puts()[1]).size(), 128u);
  EXPECT_EQ(EventSeq(Puts()[1]), 1) << "after the boot event";
}

TEST_F(PcbeventTest, ABatchCutByTheDocumentSendsTheRestAtOnce) {
  // A message buffer whose request document holds 40 items.
  ov3_client *small = MakeClient("0123456789ABCDE0", 9400);
  ASSERT_NE(small, nullptr);
  ASSERT_EQ(ov3_evt_init(small, record_action), 0);
  ASSERT_EQ(ov3_evt_add_event(small, "coin1"), 0);
  Run(small);
  Put(60, small);
  Pump(kEvtQueued, small);
  FireNext(small);
  Pump(kEvtAnswer, small);
  ASSERT_EQ(Puts().size(), 2u);
  EXPECT_EQ(EventNames(Puts()[1]).size(), 40u);
  EXPECT_EQ(ov3_evt_of(small)->evtq_len, 20);
  EXPECT_EQ(Pump(kEvtSend, small), kEvtSend) << "the rest goes without waiting";
  Pump(kEvtAnswer, small);
  ASSERT_EQ(Puts().size(), 3u);
  EXPECT_EQ(EventNames(Puts()[2]).size(), 20u);
  EXPECT_EQ(EventSeq(Puts()[2]), 41);
  EXPECT_EQ(ov3_evt_of(small)->evtq_len, 0);
}

TEST_F(PcbeventTest, LostBatchesAreRetriedWithADoublingBackOff) {
  Run();
  peer_->Script("pcbevent.put", HttpError(503));
  Put(1);
  Pump(kEvtQueued);
  FireNext();
  Pump(kEvtAnswer);
  std::vector<uint64_t> waits;
  for (int i = 0; i < 8; ++i) {
    uint64_t sent = Now();
    waits.push_back((NextDue() - sent) / 1000);
    EXPECT_EQ(FireNext(), kEvtSend);
    Pump(kEvtAnswer);
  }
  EXPECT_EQ(waits, (std::vector<uint64_t>{15, 30, 60, 120, 240, 480, 900, 900}));
  EXPECT_EQ(Machine(OV3_SLOT_PCBEVENT)->state, 2u) << "refresh failures keep it running";
  EXPECT_EQ(ov3_evt_of(client_)->evtq_len, 1) << "nothing acknowledged, nothing lost";
  // An hour after the batch went it is flagged; sending goes on, and
  // events put meanwhile go with the next try.
  EXPECT_EQ(FireNext(), 0x20u);
  EXPECT_EQ(ov3_evt_of(client_)->evtq_stuck, 1);
  Put(2);
  peer_->Script("pcbevent.put", ModuleAnswer("pcbevent"));
  EXPECT_EQ(FireNext(), kEvtSend);
  Pump(kEvtAnswer);
  EXPECT_EQ(EventNames(Puts().back()).size(), 3u);
  EXPECT_EQ(ov3_evt_of(client_)->evtq_len, 0);
  EXPECT_EQ(ov3_evt_of(client_)->retry, 0);
  EXPECT_EQ(ov3_evt_of(client_)->evtq_stuck, 0);
}

TEST_F(PcbeventTest, AFullQueueRefusesAndTheAlertLevelIsFlagged) {
  Run();
  ov3_evt_record *r = ov3_evt_of(client_);
  Put(159);
  EXPECT_EQ(r->evtq_alert, 0);
  Put(1);
  EXPECT_EQ(r->evtq_alert, 1);
  Put(96);
  EXPECT_EQ(ov3_pcbevent_put(client_, "coin1", 1), -1);
  EXPECT_EQ(r->evtq_len, 256);
}

TEST_F(PcbeventTest, NamesAreKeptOnceAndTheTableDoubles) {
  ov3_evt_record *r = ov3_evt_of(client_);
  EXPECT_EQ(ov3_evt_add_event(client_, "coin1"), 0);
  EXPECT_EQ(r->evt_len, 1);
  for (int i = 2; i <= 32; ++i) ASSERT_EQ(ov3_evt_add_event(client_, ("e" + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(r->evt_size, 32);
  ASSERT_EQ(ov3_evt_add_event(client_, "e33"), 0);
  EXPECT_EQ(r->evt_size, 64);
  EXPECT_EQ(r->evt_len, 33);
  EXPECT_STREQ(r->names[0], "coin1");
  EXPECT_STREQ(r->names[32], "e33");
  EXPECT_EQ(ov3_evt_add_event(client_, nullptr), -1);
  EXPECT_EQ(ov3_evt_add_event(nullptr, "x"), -1);
}

TEST_F(PcbeventTest, ARefusedFirstRequestFailsTheMachine) {
  struct Case {
    PeerReply reply;
    uint32_t ustatus;
  };
  const Case cases[] = {
      {ModuleAnswer("pcbevent", 110), 110},  // the status code
      {HttpError(404), 2404},                // the transport's subcode
      {FaultAnswer("pcbevent", 3), 917},     // 900 minus the status (-17)
      {Malformed(), 916},                    // the answer could not be read (-16)
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ustatus);
    peer_->Script("pcbevent.put", c.reply);
    ov3_evt_free(client_);
    ASSERT_EQ(ov3_evt_init(client_, record_action), 0);
    Start(kEvtStart, kEvtAnswer);
    ov3_stm *stm = Machine(OV3_SLOT_PCBEVENT);
    EXPECT_EQ(stm->state, kStmErrorBit);
    EXPECT_EQ(stm->ustate, STM_FAILED);
    EXPECT_EQ(stm->ustatus, c.ustatus);
    int32_t detail = 0;
    EXPECT_EQ(ov3_stm_result_pcbevent(client_, &detail), 2008);
  }
  EXPECT_EQ(ov3_stm_result_pcbevent(nullptr, nullptr), -1);
}

}  // namespace
}  // namespace ov3test
