// Service state machine engine over small rule tables: condition kinds,
// state-word updates, rule ids, the timer list, bit dispatch order and the
// result checks.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ov3-core.h"
#include "ov3-fixture.h"
#include "stm.h"

namespace ov3test {
namespace {

int32_t g_result;
std::string g_trace;

int32_t give_result(ov3_stm *) { return g_result; }
int32_t store_subcode(ov3_stm *stm) {
  stm->subcode = 77;
  return 0;
}
void trace_action(ov3_stm *stm, int32_t action) {
  g_trace += "action " + std::to_string(action) + " state " +
             std::to_string(stm_state_of(stm->state)) + ";";
}

// Two states, two events. State 0 event 0 tries 'a' then 'b'; event 1 has
// no rules; state 1 event 0 stays put with 'c', event 1 re-runs 'd'.
const char *const kTable[] = {"ab", "", "c", "d"};
const stm_rule kRules[] = {
    {'a', 1, -1, 0, kStmFlagError, STM_IF_ZERO, kStmActionRunning, give_result},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, give_result},
    {'c', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, nullptr},
    {'d', -1, 3, 0, 0, STM_ALWAYS, kStmActionNone, store_subcode},
};

class StmTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    g_trace.clear();
    g_result = 0;
    ASSERT_EQ(stm_init(&stm_, kTable, 2, 2, kRules, 4, trace_action, &client_), 0);
    stm_.state = kStmErrorBit;
  }
  ov3_client client_{};
  ov3_stm stm_{};
};

TEST_F(StmTest, ConditionKindsJudgeTheConditionsResult) {
  struct Case {
    uint8_t kind;
    int32_t negative, zero, positive;  // 1 when the rule fires for -1, 0, 1
  };
  const Case cases[] = {{STM_IF_ZERO, 0, 1, 0},       {STM_IF_NONZERO, 1, 0, 1},
                        {STM_IF_AT_MOST_0, 1, 1, 0},  {STM_IF_NEGATIVE, 1, 0, 0},
                        {STM_IF_AT_LEAST_0, 0, 1, 1}, {STM_IF_POSITIVE, 0, 0, 1},
                        {STM_ALWAYS, 1, 1, 1},        {STM_NEVER, 0, 0, 0}};
  for (const Case &c : cases) {
    const int32_t results[] = {-1, 0, 1};
    const int32_t expected[] = {c.negative, c.zero, c.positive};
    for (int i = 0; i < 3; ++i) {
      const stm_rule rule[] = {{'x', 1, -1, 0, 0, c.kind, kStmActionNone, give_result}};
      const char *const table[] = {"x", "x"};
      ov3_stm stm{};
      ASSERT_EQ(stm_init(&stm, table, 1, 2, rule, 1, nullptr, &client_), 0);
      g_result = results[i];
      stm_main(&stm, 0);
      EXPECT_EQ(stm_state_of(stm.state), (uint32_t)expected[i])
          << "kind " << (int)c.kind << " result " << results[i];
    }
  }
}

TEST_F(StmTest, FirstFiringRuleMovesTheMachineAndCallsTheAction) {
  g_result = 5;  // 'a' does not fire, 'b' does
  stm_main(&stm_, 0);
  EXPECT_EQ(stm_.state, kStmErrorBit);
  EXPECT_EQ(g_trace, "action 1 state 0;");
  g_trace.clear();
  g_result = 0;
  stm_main(&stm_, 0);
  EXPECT_EQ(stm_.state, 1u);
  EXPECT_EQ(stm_.oldstate, kStmErrorBit);
  EXPECT_EQ(g_trace, "action 3 state 1;");
}

TEST_F(StmTest, NoActionWithoutChangeOrActionNumber) {
  stm_.state = 1;
  stm_main(&stm_, 0);  // 'c': stays, action -1
  EXPECT_EQ(g_trace, "");
  stm_main(&stm_, 1);  // 'd': a sub-state change alone calls no action
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(stm_substate_of(stm_.state), 3u);
  EXPECT_EQ(stm_subcode_of(stm_.state), 77u) << "the condition's subcode is kept";
}

TEST_F(StmTest, EmptyStateTextChangesNothing) {
  stm_main(&stm_, 1);
  EXPECT_EQ(stm_.state, kStmErrorBit);
  EXPECT_EQ(stm_.oldstate, 0u);
  EXPECT_EQ(g_trace, "");
}

TEST_F(StmTest, SetStateCases) {
  struct Case {
    uint32_t before;
    int32_t state, substate, subcode;
    uint8_t set, clear;
    uint32_t after;
  };
  const Case cases[] = {
      {0x00000000, 2, -1, 5, 0, 0, 0x00000002},     // subcode ignored without a sub-state
      {0x0000abc5, -1, -1, 0, 0, 0, 0x0000abc5},    // nothing replaced
      {0x00000001, -1, 7, 0x3fff, 0, 0, 0x03fff1c1},  // sub-state and subcode
      {0x03fff1c1, -1, 1, -1, 0, 0, 0x03fff041},    // all-ones subcode kept
      {0x00000000, 0, 0, 0x14001, 0, 0, 0x00001000},  // low 14 bits of the subcode
      {0x80000000, 2, -1, -1, 0, kStmFlagError, 0x00000002},
      {0x04000000, -1, -1, -1, 0x20, 0x01, 0x80000000},
      {0x80000000, -1, -1, -1, kStmFlagError, kStmFlagError, 0x80000000},  // clear, then set
      {0x00000000, 0x41, -1, -1, 0, 0, 0x00000001},  // state kept to 6 bits
  };
  for (const Case &c : cases) {
    ov3_stm stm{};
    stm.state = c.before;
    EXPECT_EQ(stm_set_state(&stm, c.state, c.substate, c.subcode, c.set, c.clear), c.after)
        << std::hex << c.before;
    EXPECT_EQ(stm.state, c.after);
  }
}

TEST_F(StmTest, DuplicateRuleIdIsRefused) {
  const stm_rule twice[] = {{'a', 1, -1, 0, 0, STM_ALWAYS, -1, nullptr},
                            {'a' | 0x80, 2, -1, 0, 0, STM_ALWAYS, -1, nullptr}};
  ov3_stm stm{};
  EXPECT_EQ(stm_init(&stm, kTable, 2, 2, twice, 2, nullptr, &client_), -1);
}

TEST_F(StmTest, DumpShowsTheWords) {
  Document doc("<root/>");
  stm_.ustate = 3;
  stm_.ustatus = 139;
  ASSERT_EQ(stm_dump(&stm_, doc.Node("/root")), 0);
  int32_t value = 0;
  ASSERT_EQ(property_node_read(doc.Node("/root/stm/state"), PROP_TYPE_S32, &value, sizeof value),
            4);
  EXPECT_EQ((uint32_t)value, kStmErrorBit);
  ASSERT_EQ(property_node_read(doc.Node("/root/stm/ustatus"), PROP_TYPE_S32, &value, sizeof value),
            4);
  EXPECT_EQ(value, 139);
  EXPECT_NE(doc.Node("/root/stm/oldstate"), nullptr);
  EXPECT_NE(doc.Node("/root/stm/ustate"), nullptr);
  EXPECT_NE(doc.Node("/root/stm/subcode"), nullptr);
}

TEST_F(StmTest, TimersDueTogetherComeNewestFirst) {
  ov3_timer a{nullptr, 2000, 1}, b{nullptr, 1000, 2}, c{nullptr, 2000, 4}, d{nullptr, 3000, 8};
  ov3_timer *head = nullptr;
  for (ov3_timer *t : {&a, &b, &c, &d}) timer_list_insert(&head, t);
  std::string order;
  for (ov3_timer *t = head; t; t = t->next) order += std::to_string(t->bits) + ",";
  EXPECT_EQ(order, "2,4,1,8,");
  EXPECT_EQ(timer_list_remove(&head, &c), &c);
  EXPECT_EQ(c.next, nullptr);
  EXPECT_EQ(timer_list_remove(&head, &c), nullptr);
  EXPECT_EQ(timer_list_remove(&head, &d), &d);
  EXPECT_EQ(head, &b);
  EXPECT_EQ(b.next, &a);
  EXPECT_EQ(a.next, nullptr);
}

// The cabinet events machine records its answer step, the tracker its start.
int32_t events_answer(ov3_stm *) {
  g_trace += "events answer;";
  return 0;
}
int32_t tracker_start(ov3_stm *) {
  g_trace += "tracker start;";
  return 0;
}
int32_t core_steps;
void count_core_step(ov3_client *, uint32_t) { ++core_steps; }

TEST_F(StmTest, BitsAreDispatchedLowestFirst) {
  const char *const events_table[] = {"", "", "", "", "e", ""};
  const stm_rule events_rule[] = {{'e', -1, -1, 0, 0, STM_ALWAYS, -1, events_answer}};
  const char *const tracker_table[] = {"t", "", "", "", "", ""};
  const stm_rule tracker_rule[] = {{'t', -1, -1, 0, 0, STM_ALWAYS, -1, tracker_start}};
  ov3_stm events{}, tracker{};
  ASSERT_EQ(stm_init(&events, events_table, 6, 1, events_rule, 1, nullptr, &client_), 0);
  ASSERT_EQ(stm_init(&tracker, tracker_table, 6, 1, tracker_rule, 1, nullptr, &client_), 0);
  client_.stm[2] = &events;
  client_.stm[1] = &tracker;
  core_steps = 0;
  stm_event_table_build(count_core_step);
  stm_dispatch(&client_, (1u << 6) | (1u << 4));
  EXPECT_EQ(g_trace, "events answer;tracker start;");
  stm_dispatch(&client_, 0x70000000u);  // kick, no step, user state
  EXPECT_EQ(core_steps, 2);
  stm_dispatch(&client_, 1u << 17);  // a machine the client does not have
  EXPECT_EQ(g_trace, "events answer;tracker start;");
}

TEST_F(StmTest, BitClaimedTwiceIsFatal) {
  static const stm_range overlapping[] = {{0, 6, 2}, {5, 2, 1}};
  EXPECT_DEATH(stm_event_table_fill(overlapping, 2, nullptr), "event flag overlapped 5");
}

// ---- Result checks ----

class ServCheckTest : public StmTest {
 protected:
  void SetUp() override {
    StmTest::SetUp();
    client_.main = &client_;
    for (ov3_stm *&slot : client_.stm) slot = &machines_[&slot - client_.stm];
    for (ov3_stm &m : machines_) m.ustate = STM_RUNNING;
  }
  void TearDown() override {
    ov3_option_set(OV3_OPT_PCBEVENT_STM, 0);
    ov3_option_set(OV3_OPT_APSMANAGER, 0);
    StmTest::TearDown();
  }
  ov3_stm machines_[6]{};
};

TEST_F(ServCheckTest, CodesByTypeAndStatus) {
  struct Case {
    uint32_t type;
    int slot;
    int32_t ustate;
    uint32_t ustatus;
    int32_t code;
    uint32_t detail;
  };
  const Case cases[] = {
      {0, 0, STM_FAILED, 100, 2004, 100}, {0, 0, STM_FAILED, 101, 2004, 101},
      {0, 0, STM_FAILED, 7, 2002, 7},     {0, 0, STM_RUNNING, 7, 0, 0},
      {1, 1, STM_FAILED, 100, 2005, 100}, {1, 1, STM_FAILED, 117, 2006, 117},
      {1, 1, STM_FAILED, 121, 2006, 121}, {1, 1, STM_FAILED, 133, 2014, 133},
      {1, 1, STM_FAILED, 134, 2015, 134}, {1, 1, STM_FAILED, 137, 2015, 137},
      {1, 1, STM_FAILED, 138, 2003, 138}, {3, 3, STM_FAILED, 1, 2007, 1},
      {4, 4, STM_FAILED, 1, 2009, 1},     {5, 2, STM_FAILED, 1, 2008, 1},
      {6, 5, STM_FAILED, 128, 2020, 128}, {6, 5, STM_FAILED, 134, 2017, 134},
      {6, 5, STM_FAILED, 136, 2017, 136}, {6, 5, STM_FAILED, 139, 2018, 139},
      {6, 5, STM_FAILED, 135, 2016, 135}, {6, 5, STM_RUNNING, 139, 2018, 139},
      {6, 5, STM_RUNNING, 0, 0, 0},
  };
  for (const Case &c : cases) {
    machines_[c.slot].ustate = c.ustate;
    machines_[c.slot].ustatus = c.ustatus;
    uint32_t detail = 12345;
    EXPECT_EQ(serv_check(&client_, c.type, &detail), c.code) << c.type << " " << c.ustatus;
    EXPECT_EQ(detail, c.detail) << c.type << " " << c.ustatus;
    machines_[c.slot].ustate = STM_RUNNING;
    machines_[c.slot].ustatus = 0;
  }
}

TEST_F(ServCheckTest, BadTypesAndMissingMachines) {
  uint32_t detail;
  EXPECT_EQ(serv_check(&client_, 2, &detail), -1);
  EXPECT_TRUE(has_line("bad service type(2)"));
  EXPECT_EQ(serv_check(&client_, 9, &detail), -1);
  EXPECT_TRUE(has_line("cannot service 9"));
  client_.stm[4] = nullptr;
  EXPECT_EQ(serv_check(&client_, 4, &detail), -1);
  EXPECT_TRUE(has_line("internal error. type(4) is null"));
}

TEST_F(ServCheckTest, CheckAllSkipsNegativeResultsAndStopsAtTheFirstFailure) {
  client_.stm[0] = nullptr;  // -1: skipped
  machines_[3].ustate = STM_FAILED;
  machines_[4].ustate = STM_FAILED;
  uint32_t detail;
  EXPECT_EQ(serv_check_all(&client_, &detail), 2007);
  machines_[3].ustate = machines_[4].ustate = STM_RUNNING;
  machines_[2].ustate = STM_FAILED;
  machines_[5].ustate = STM_FAILED;
  EXPECT_EQ(serv_check_all(&client_, &detail), 0) << "options off: events and aps not checked";
  ov3_option_set(OV3_OPT_APSMANAGER, 1);
  EXPECT_EQ(serv_check_all(&client_, &detail), 2016);
  ov3_option_set(OV3_OPT_PCBEVENT_STM, 1);
  EXPECT_EQ(serv_check_all(&client_, &detail), 2008);
  EXPECT_EQ(serv_wait_events(&client_, &detail), 2008);
}

TEST_F(ServCheckTest, PollGivesTheFirstUnsettledServiceInOrder) {
  machines_[0].ustate = STM_STARTED;  // the directory is asked first
  machines_[1].ustate = STM_FAILED;
  uint32_t detail = 9;
  EXPECT_EQ(serv_poll_all(&client_, &detail), 4);
  machines_[0].ustate = STM_RUNNING;
  machines_[1].ustatus = 121;
  EXPECT_EQ(serv_poll_all(&client_, &detail), 2006);
  EXPECT_EQ(detail, 121u);
  machines_[1].ustate = STM_RUNNING;
  EXPECT_EQ(serv_poll_all(&client_, &detail), 0);
  EXPECT_EQ(detail, 0u);
}

TEST_F(ServCheckTest, PendingServiceIsWaitedFor) {
  machines_[1].ustate = STM_STARTED;
  int32_t result = -2;
  std::thread waiter([&] { result = serv_wait_tracker(&client_, nullptr); });
  __atomic_store_n(&machines_[1].ustatus, 133u, __ATOMIC_RELEASE);
  __atomic_store_n(&machines_[1].ustate, (int32_t)STM_FAILED, __ATOMIC_RELEASE);
  waiter.join();
  EXPECT_EQ(result, 2014);
}

}  // namespace
}  // namespace ov3test
