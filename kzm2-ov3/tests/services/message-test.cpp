// Message board: lookups over an accepted answer, whole answers only, the
// forced-request windows the callback messages open and a refused first
// request.
#include <gtest/gtest.h>

#include <string>

#include "ov3.h"
#include "services/periodic-fixture.h"

namespace ov3test {
namespace {

constexpr uint32_t kMsgRefresh = 1u << 19;

struct Found {
  int32_t result = -9, until_start = -9, until_end = -9, length = -9;
  std::string data;
};

Found Check(const char *name, uint32_t lookahead) {
  Found f;
  char data[64] = "";
  f.result = ov3_message_check(name, lookahead, &f.until_start, &f.until_end, data, sizeof data, &f.length);
  f.data = data;
  return f;
}

class MessageTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    ASSERT_EQ(ov3_message_init(client_, record_action), 0);
  }
  // The first answer carries items; the machine runs after it.
  void Run(const std::vector<PeerMessage> &items, unsigned expire = 0) {
    peer_->Script("message.get", ModuleAnswer("message", 0, expire, MessageItems(items)));
    Start(kMsgStart, kMsgAnswer);
    ASSERT_EQ(Machine(OV3_SLOT_MESSAGE)->state, 2u);
  }
  // The next refresh, answered with reply.
  void Refresh(const PeerReply &reply) {
    peer_->Script("message.get", reply);
    EXPECT_EQ(FireNext(), kMsgRefresh);
    Pump(kMsgAnswer);
  }
};

TEST_F(MessageTest, TheMessageInForceEndsItsChainAtTheLatestOverlappingEnd) {
  // At 10:45: 10:00-11:00 and 10:30-12:00.
  Run({{"sys.mainte", -2700, 900, "early"}, {"sys.mainte", -900, 4500, "late"}});
  Found f = Check("sys.mainte", 0);
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.data, "late");
  EXPECT_EQ(f.until_start, 0);
  EXPECT_EQ(f.until_end, 4500);
  EXPECT_EQ(f.length, 4);
  EXPECT_EQ(Machine(OV3_SLOT_MESSAGE)->ustate, STM_RUNNING);
  EXPECT_EQ(NextDue(), Now() + 900000) << "half of the default 1800 s";
}

TEST_F(MessageTest, ALaterMessageIsFoundOnlyWithinTheLookAhead) {
  Run({{"sys.ovcoin.mainte", 7200, 9000, "soon"}}, 7200);
  EXPECT_EQ(Check("sys.ovcoin.mainte", 3600).result, 0);
  Found f = Check("sys.ovcoin.mainte", 0);
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.until_start, 7200);
  EXPECT_EQ(NextDue(), Now() + 3600000);
}

TEST_F(MessageTest, AnAnswerThatIsNotWholeKeepsThePreviousMessages) {
  Run({{"sys.mainte", -60, 80000, "kept"}});
  std::vector<PeerMessage> many;
  for (int i = 0; i < 40; ++i) many.push_back({"sys.mainte", 0, 600, std::string(120, 'x')});
  const PeerReply refused[] = {
      ModuleAnswer("message", 0, 0, MessageItems(many)),  // more than the buffer's half
      ModuleAnswer("message", 0, 0, "<item start=\"0\" end=\"60\"/>"),
      ModuleAnswer("message", 0, 0, "<item name=\"sys.mainte\" end=\"60\"/>"),
      ModuleAnswer("message", 0, 0, "<item name=\"sys.mainte\" start=\"0\"/>"),
      ModuleAnswer("message", 0, 0, "<item name=\"sys.mainte\" start=\"soon\" end=\"60\"/>"),
      ModuleAnswer("message", 7),
      HttpError(500),
      Malformed(),
  };
  for (const PeerReply &reply : refused) {
    Refresh(reply);
    EXPECT_EQ(Check("sys.mainte", 0).data, "kept");
    EXPECT_EQ(Machine(OV3_SLOT_MESSAGE)->state, 2u) << "a refresh never fails the machine";
  }
  EXPECT_TRUE(has_line("message: failed to add into msgbuf."));
  EXPECT_TRUE(has_line("message: no name attr."));
  EXPECT_TRUE(has_line("message: no start attr."));
  EXPECT_TRUE(has_line("message: no end attr."));
  Refresh(ModuleAnswer("message", 0, 0, MessageItems({{"sys.mainte", -1, 60, "new"}})));
  EXPECT_EQ(Check("sys.mainte", 0).data, "new");
}

TEST_F(MessageTest, ACallbackMessageOpensItsWindowOncePerCode) {
  const std::vector<PeerMessage> items = {{"sys.pcbtracker.alive.callback", 60, 600, "7"},
                                          {"sys.services.get.callback", 30, 300, "5"}};
  Run(items);
  service_force tracker = Force(OV3_SLOT_PCBTRACKER);
  EXPECT_EQ(tracker.end - tracker.start, 540u);
  EXPECT_EQ(tracker.code, 7);
  EXPECT_EQ(Force(OV3_SLOT_SERVICES).code, -1) << "the tracker's window comes first";
  Refresh(ModuleAnswer("message", 0, 0, MessageItems(items)));
  EXPECT_EQ(Force(OV3_SLOT_PCBTRACKER).start, tracker.start) << "the same code again";
  Refresh(ModuleAnswer("message", 0, 0, MessageItems({{"sys.pcbtracker.alive.callback", 0, 60, "8"}})));
  EXPECT_EQ(Force(OV3_SLOT_PCBTRACKER).code, 8);
  EXPECT_EQ(Force(OV3_SLOT_PCBTRACKER).end - Force(OV3_SLOT_PCBTRACKER).start, 60u);
}

TEST_F(MessageTest, AWindowWhoseEndIsNotAfterItsStartSpansNineHundredSeconds) {
  // A chain end more than a day away comes back as 0.
  Run({{"sys.services.get.callback", 120, 100000, "3"}});
  service_force services = Force(OV3_SLOT_SERVICES);
  EXPECT_EQ(services.end - services.start, 900u);
  EXPECT_EQ(services.code, 3);
  EXPECT_EQ(Force(OV3_SLOT_PCBTRACKER).code, -1);
}

TEST_F(MessageTest, ARefusedFirstRequestFailsAndLeavesTheBufferFree) {
  peer_->Script("message.get", ModuleAnswer("message", 5));
  Start(kMsgStart, kMsgAnswer);
  ov3_stm *stm = Machine(OV3_SLOT_MESSAGE);
  EXPECT_EQ(stm->state, kStmErrorBit);
  EXPECT_EQ(stm->ustate, STM_FAILED);
  EXPECT_EQ(stm->ustatus, 5u);
  uint32_t detail = 0;
  EXPECT_EQ(serv_check(client_, 3, &detail), 2007);
  EXPECT_EQ(detail, 5u);
  EXPECT_EQ(client_->timers, nullptr);
  // Resumed, it starts again.
  stm->ustate = STM_NOT_STARTED;
  Run({{"sys.mainte", 0, 60, "back"}});
  EXPECT_EQ(Check("sys.mainte", 0).data, "back");
}

}  // namespace
}  // namespace ov3test
