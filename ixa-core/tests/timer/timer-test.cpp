// Script timers on the layer clock. Timer functions and listeners are
// marker functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-marker-fixture.h"
#include "ixa-timer.h"

namespace {

// Calls the set and clear functions directly, moves the layer on by whole frames and checks Ran(),
// the numbers of the markers that have run. Record searches the current layer's list, so the layer
// has to be selected whenever it is used; Advance selects it again after ticking.
class TimerTest : public IxaMarkerFixture {
 protected:
  // A timer function by name ("setTimeout" ...); the status, the result
  // as an integer in `id`.
  static int32_t Call(const char *name, std::vector<ixa_variant> args, int32_t *id = nullptr) {
    // rfind with position 0 is a prefix test: names that start with "set" go to ixa_timer_set, the
    // others to ixa_timer_clear. The flag tells the timeout form from the interval form.
    NativeCall c(name, args);
    std::string n = name;
    int32_t status = n.rfind("set", 0) == 0 ? ixa_timer_set(&c.call, n == "setTimeout")
                                            : ixa_timer_clear(&c.call, n == "clearTimeout");
    if (id) *id = ixa_variant_get_integer(&c.result);
    return status;
  }
  static ixa_timer *Record(int32_t id) { return ixa_timer_find(ixa_timer_list_current(false), (uint16_t)id); }
  // Advances of one frame; the layer stays current, as for scripts.
  void Advance(int n = 1) {
    Tick(n);
    ixa_layer_select(Layer());
  }
  float TickSeconds() const { return 1.0f / Layer()->frame_rate; }

};

TEST_F(TimerTest, ATimeoutOfZeroFiresOnTheNextAdvanceOnce) {
  int32_t id = 0;
  ASSERT_EQ(Call("setTimeout", {Marker(1, 0), IntArg(0)}, &id), 0);
  EXPECT_NE(id, 0);
  EXPECT_TRUE(Ran().empty());
  Advance();
  EXPECT_EQ(Ran(), std::vector<int>{1});
  EXPECT_EQ(Record(id), nullptr);
  Advance(2);
  EXPECT_EQ(Ran(), std::vector<int>{1});
}

// 2.5 advances apart: fired on the advance at or after each due time, the
// next counted from that advance.
TEST_F(TimerTest, IntervalsFireOnTheAdvanceGridWithTheirArguments) {
  int32_t id = 0;
  // Two and a half frames in milliseconds, worked out from the layer's own rate so that the
  // expected ticks hold at whatever rate it runs.
  double ms = 2.5 * TickSeconds() * 1000.0;
  ASSERT_EQ(Call("setInterval", {Marker(2, 1), DoubleArg(ms), IntArg(7)}, &id), 0);
  std::vector<int> fired;
  for (int tick = 1; tick <= 6; tick++) {
    // Emptying the log makes Ran() speak for this one advance.
    host.clear();
    Advance();
    if (!Ran().empty()) fired.push_back(tick);
  }
  // Due at 2.5, so it fires on 3; then 3 + 2.5 = 5.5, so it fires on 6. Counting from the due time
  // instead would give 5.
  EXPECT_EQ(fired, (std::vector<int>{3, 6}));
  EXPECT_FALSE(host.logged(3, "Argument count mismatch")) << "the extra argument is passed";
  EXPECT_EQ(Call("clearInterval", {IntArg(id)}), 0);
  EXPECT_EQ(Record(id), nullptr);
}

TEST_F(TimerTest, ClearingReportsWhatItCannotClear) {
  int32_t interval = 0, timeout = 0;
  Call("setInterval", {Marker(1, 0), IntArg(1000)}, &interval);
  Call("setTimeout", {Marker(2, 0), IntArg(1000)}, &timeout);
  // A Timer object also gets an id and a record in the list, so the table can try to clear it by
  // number.
  NativeCall made("Timer", {IntArg(1000)});
  ASSERT_EQ(ixa_timer_new(&made.call), 0);
  int32_t timer_id = ixa_object_key_get_integer((ixa_object *)made.result.v.p, IXA_TIMER_ID_SLOT, nullptr);
  // An id of 0 or a missing id gives -7. An unknown id, or one that belongs to a Timer, logs an
  // error but returns 0. Bad arguments to a set function give -18.
  struct Case {
    const char *call;
    std::vector<ixa_variant> args;
    int32_t status;
    std::string log;
    int32_t gone;  // the id released, or 0
  } cases[] = {
      {"clearInterval", {IntArg(0)}, -7, "clearInterval id parameter error(0)", 0},
      {"clearInterval", {}, -7, "callFunction [clearInterval:", 0},
      {"clearInterval", {IntArg(999)}, 0, "clearInterval id error(999)", 0},
      {"clearInterval", {IntArg(timer_id)}, 0, "clearInterval id error(" + std::to_string(timer_id) + ")", 0},
      {"clearTimeout", {IntArg(interval)}, 0, "set/clear timer type error[setTimeout->clearInterval]", interval},
      {"clearInterval", {IntArg(timeout)}, 0, "set/clear timer type error[setInterval->clearTimeout]", timeout},
      {"setInterval", {Marker(3, 0)}, -18, "callFunction [setInterval:", 0},
      {"setTimeout", {IntArg(1), IntArg(5)}, -18, "setTimeout closure is not Function(", 0},
  };
  // The cases share the records made above. A clear of the wrong kind logs an error and still
  // releases the record, so interval and timeout each serve one case only.
  for (Case &c : cases) {
    SCOPED_TRACE(c.log);
    host.clear();
    int32_t result = -1;
    EXPECT_EQ(Call(c.call, c.args, &result), c.status);
    EXPECT_TRUE(host.logged(1, c.log));
    if (c.gone) {
      EXPECT_EQ(Record(c.gone), nullptr);
    }
  }
  EXPECT_NE(Record(timer_id), nullptr) << "a Timer's record is not cleared by id";
}

TEST_F(TimerTest, ATimerFiresItsRepeatCountThenCompletes) {
  NativeCall made("Timer", {IntArg(10), IntArg(3)});
  ASSERT_EQ(ixa_timer_new(&made.call), 0);
  auto *timer = (ixa_object *)made.result.v.p;
  ixa_name_key on_timer = ixa_builtin_name_key("timer"), on_complete = ixa_builtin_name_key("timerComplete");
  ixa_variant tick = Marker(1, 1), done = Marker(2, 1);
  ixa_event_listener_add(timer, &on_timer, &tick, false);
  ixa_event_listener_add(timer, &on_complete, &done, false);
  auto get = [&](const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_timer_get_member(timer, &c.call), 0);
    return c.text();
  };
  auto method = [&](const char *name) {
    NativeCall c(name);
    return ixa_timer_method(timer, &c.call);
  };
  EXPECT_EQ(get("delay"), "10");
  EXPECT_EQ(get("running"), "false");
  Advance();
  EXPECT_TRUE(Ran().empty()) << "not started";
  ASSERT_EQ(method("start"), 0);
  EXPECT_EQ(get("running"), "true");
  // Three firings fit into five advances with room to spare, so a fourth would show up. Marker 2,
  // the completion, has to follow the last 1.
  Advance(5);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(get("running"), "false");
  ixa_name_key current = ixa_builtin_name_key("currentCount");
  EXPECT_EQ(ixa_object_get_integer(timer, &current, nullptr), 3);
  EXPECT_EQ(method("reset"), 0);
  EXPECT_EQ(ixa_object_get_integer(timer, &current, nullptr), 0);
  // The Timer handlers answer -4 for names they do not take: toString here, repeatCount below.
  EXPECT_EQ(method("toString"), -4);
  NativeCall other("repeatCount");
  EXPECT_EQ(ixa_timer_get_member(timer, &other.call), -4);

  // "start" on a running Timer keeps its interval: three starts one tick
  // apart against a delay of two ticks still fire on the second tick.
  ixa_timer *record = Record(ixa_object_key_get_integer(timer, IXA_TIMER_ID_SLOT, nullptr));
  ASSERT_NE(record, nullptr);
  // The interval is in seconds. Started at advance 0, a wait of 1.5 frames ends on the second
  // advance. If the second start began the wait again at advance 1, it would be due at 2.5 and
  // nothing would have run yet.
  record->interval = 1.5f * TickSeconds();
  host.clear();
  method("start");
  Advance();
  method("start");
  Advance();
  EXPECT_EQ(Ran(), std::vector<int>{1});
}

TEST_F(TimerTest, AStoppedTimerNothingElseHoldsGoesWithItsRecord) {
  int32_t id = 0;
  {
    NativeCall made("Timer", {IntArg(10)});
    ASSERT_EQ(ixa_timer_new(&made.call), 0);
    // The id is read while the object is still held. Leaving the block gives up that hold, and the
    // record then lasts until the next advance.
    id = ixa_object_key_get_integer((ixa_object *)made.result.v.p, IXA_TIMER_ID_SLOT, nullptr);
  }
  ASSERT_NE(Record(id), nullptr);
  Advance();
  EXPECT_EQ(Record(id), nullptr);
  // Without arguments the call still returns 0; the failure shows in the undefined result and in
  // the log.
  NativeCall none("Timer");
  EXPECT_EQ(ixa_timer_new(&none.call), 0);
  EXPECT_EQ(none.result.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "new[Timer] unsupported variable nr[0]"));
}

// The 16-bit ids come from a 32-bit counter: past 65,535 timers they wrap,
// skipping 0 (a free record) and any id still in use.
TEST_F(TimerTest, IdsSkipZeroAndNeverRepeatALiveOne) {
  int32_t kept = 0;
  ASSERT_EQ(Call("setInterval", {Marker(1, 0), IntArg(1000)}, &kept), 0);
  ixa_variant f = Marker(2, 0);
  bool zero = false, repeated = false;
  // 70,000 rounds pass through the 65,535 usable ids and 4,465 beyond, so the counter comes back
  // to the id of kept while that timer is live.
  for (int i = 0; i < 70000; i++) {
    int32_t id = 0;
    ASSERT_EQ(Call("setTimeout", {f, IntArg(1000)}, &id), 0);
    zero |= id == 0;
    repeated |= id == kept;
    // Clearing at once leaves kept as the only live timer, so the other ids are free again when
    // the counter returns to them.
    Call("clearTimeout", {IntArg(id)});
  }
  EXPECT_FALSE(zero);
  EXPECT_FALSE(repeated);
  EXPECT_NE(Record(kept), nullptr);
}

}  // namespace
