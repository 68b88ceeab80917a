// Service URL table and library status: page limits, notifiers, the boot
// status by the state machines' codes, resume, and the network state.
#include <gtest/gtest.h>

#include <atomic>

#include "boot/boot-fixture.h"
#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-status.h"
#include "services/services-fixture.h"
#include "servurl.h"

namespace ov3test {
namespace {

struct Query {
  int32_t state, code, sub;
  bool operator==(const Query &o) const { return state == o.state && code == o.code && sub == o.sub; }
};

Query query(int32_t command) {
  int32_t v[3] = {-9, -9, -9};
  EXPECT_EQ(ov3_status_query(command, nullptr, v, sizeof v), 12);
  return {v[0], v[1], v[2]};
}

// Waits on the status thread (generous limit, never a fixed sleep).
bool wait_for(int32_t command, Query wanted) {
  return WaitFor([&] { return query(command) == wanted; });
}

class StatusTest : public Ov3BootTest {};

// The boot status by the services' own codes, the peer answering.
class StatusCodeTest : public ServicesTest {};

TEST_F(StatusTest, PageHoldsThirtyTwoItems) {
  Boot(Ov3Config({}));
  servurl_reset_back();  // "services" is the first item
  for (int i = 1; i < 32; ++i)
    ASSERT_EQ(servurl_set(("s" + std::to_string(i)).c_str(), "http://127.0.0.1/x"), 1) << i;
  EXPECT_EQ(servurl_set("s32", "http://127.0.0.1/x"), 0);
  EXPECT_TRUE(has_line("no more item space."));
  EXPECT_EQ(servurl_set("s1", "http://127.0.0.1/y"), 1);  // replacing still works
  EXPECT_EQ(servurl_set("a_name_of_16char", "http://127.0.0.1/x"), 0);
  EXPECT_TRUE(has_line("too long service name 'a_name_of_16char'"));
  EXPECT_EQ(servurl_set("bad", "http://no-such-host.invalid/x"), 0);
  servurl_swap();
  EXPECT_EQ(ov3_servurl_exists("s31"), 1);
  EXPECT_EQ(ov3_servurl_exists("s32"), 0);
  EXPECT_EQ(ov3_servurl_exists("bad"), 0);
}

TEST_F(StatusTest, ServiceParametersComeFromTheirItem) {
  Boot(Ov3Config({}));
  servurl_reset_back();
  servurl_set("keepalive", "http://127.0.0.1/?ga=127.0.0.1");
  servurl_set("keepalive.c", "http://127.0.0.1/?uc=http%3A%2F%2Fa%2F&uf=x");
  servurl_swap();
  ov3_target target{};
  ASSERT_EQ(servurl_lookup("keepalive", &target), 1);
  EXPECT_STREQ(target.param, "uc=http%3A%2F%2Fa%2F&uf=x");
  servurl_target_release(&target);
}

std::atomic<int> g_calls{0};
std::atomic<int> g_keep{1};
int32_t count_notice(const ov3_target *target, void *, void *) {
  uint32_t address = 0;
  url_get(target->url, URL_GET_ADDRESS, &address);
  g_calls++;
  return g_keep.load();
}

TEST_F(StatusTest, NotifierHearsEverySwapWhileItStaysRegistered) {
  Boot(Ov3Config({}));
  g_calls = 0;
  g_keep = 1;
  ov3_servurl_register_notifier("ntp", count_notice, nullptr);
  EXPECT_TRUE(has_line("append to list. ntp"));
  EXPECT_EQ(g_calls.load(), 0);
  servurl_reset_back();
  servurl_set("ntp", "http://127.0.0.1:123/");
  servurl_swap();
  for (int i = 0; i < 6000 && g_calls.load() < 1; ++i) kzm_thread_delay(5);
  EXPECT_EQ(g_calls.load(), 1);
  g_keep = 0;
  servurl_reset_back();
  servurl_set("ntp", "http://127.0.0.1:124/");
  servurl_swap();
  for (int i = 0; i < 6000 && g_calls.load() < 2; ++i) kzm_thread_delay(5);
  EXPECT_EQ(g_calls.load(), 2);
  servurl_swap();  // removed: not called again, and nothing is left at shutdown
  // A notifier for a service that already has a URL is called at once.
  g_keep = 0;
  ov3_servurl_register_notifier("ntp", count_notice, nullptr);
  EXPECT_TRUE(has_line("already has url of ntp"));
  EXPECT_GE(g_calls.load(), 3);
}

TEST_F(StatusCodeTest, BootStatusFollowsTheStateMachinesCodes) {
  PeerReply refused;
  refused.http_status = 503;
  ScriptServices(*peer_, PeerDirectory(*peer_), refused);
  BootServices();
  EXPECT_TRUE(wait_for(16, {1, 2002, 2503}));
  EXPECT_EQ(query(17), (Query{1, 0, 0}));
  // The service now refuses the board for good.
  ScriptServices(*peer_, PeerDirectory(*peer_));
  ScriptTracker(*peer_, {{}, 100});
  EXPECT_EQ(ov3_status_resume(), 0);
  EXPECT_TRUE(wait_for(16, {2, 2005, 100}));
  EXPECT_EQ(query(17), (Query{2, 2005, 100}));
  EXPECT_TRUE(WaitFor([] { return ov3_get_main()->offline.load() == 1; }));
}

TEST_F(StatusCodeTest, BootedCabinetReportsTheNetworkState) {
  ScriptWell();
  BootServices();
  EXPECT_TRUE(wait_for(16, {2, 0, 0}));
  // No target answers yet.
  EXPECT_EQ(query(17), (Query{1, 2, 0}));
  EXPECT_EQ(ov3_status_query(18, nullptr, nullptr, 12), -1);
  int32_t small[2];
  EXPECT_EQ(ov3_status_query(16, nullptr, small, sizeof small), -1);
  EXPECT_EQ(ov3_status_query(19, nullptr, small, 12), -1);
  ov3_halt(9019, 3);
  EXPECT_EQ(query(17), (Query{5, 9019, 3}));
  int32_t v[3] = {-1, -1, -1};
  ov3_status_query(16, nullptr, v, sizeof v);
  EXPECT_EQ(v[0], 0);
  ov3_halt_reset_for_boot();
}

TEST_F(StatusTest, AssertionHaltsWithItsCode) {
  Boot(Ov3Config({}));
  ov3_assert_record record{"ov3-pos", 9018, 2};
  EXPECT_EQ(ov3_assert_failed(&record, "pos.cpp", 42, "slot < nr_slot"), 1);
  EXPECT_TRUE(has_line("W:ov3-pos: pos.cpp(42): assertion failed in condition 'slot < nr_slot'."));
  EXPECT_EQ(ov3_status_resume(), 1);
  EXPECT_EQ(query(17), (Query{5, 9018, 2}));
  ov3_assert_record second{"ov3-pos", 9019, 1};
  ov3_assert_failed(&second, "pos.cpp", 43, "again");
  EXPECT_EQ(query(17), (Query{5, 9018, 2}));  // set once
  ov3_halt_reset_for_boot();
}

TEST_F(StatusTest, DumpShowsTheActivePage) {
  Boot(Ov3Config({}));
  servurl_reset_back();
  servurl_set("ntp", "http://127.0.0.1:123/time");
  servurl_swap();
  Document doc("<root/>");
  ASSERT_EQ(servurl_dump(doc.Node("/root")), 0);
  uint32_t count = 0;
  EXPECT_GE(property_node_refer(doc.prop, nullptr, "/root/servurl/page_active/nitems", PROP_TYPE_U32, &count, 4), 0);
  EXPECT_EQ(count, 2u);
  char text[64] = "";
  property_node_refer(doc.prop, nullptr, "/root/servurl/page_active/items#1/param", PROP_TYPE_STR, text, sizeof text);
  EXPECT_STREQ(text, "/time");
  uint16_t port = 0;
  property_node_refer(doc.prop, nullptr, "/root/servurl/page_active/items#1/port", PROP_TYPE_U16, &port, 2);
  EXPECT_EQ(port, 123);
}

TEST_F(StatusTest, ServiceSwitchedOffReportsStateSixAndNeverRetries) {
  Boot(Ov3Config({{"option/service", "0"}}));
  EXPECT_EQ(query(17), (Query{6, 0, 0}));
  for (int i = 0; i < 6000 && !has_line("status_thread: ovoff. no resume."); ++i) kzm_thread_delay(5);
  EXPECT_TRUE(has_line("status_thread: ovoff. no resume."));
  // Every call is refused, without a callback.
  wtrp_context *ctx = ov3_wtrp_new(0, nullptr);
  EXPECT_EQ(wtrp_apply(ctx, "pcbtracker.alive", nullptr, nullptr, nullptr, nullptr, nullptr),
            WTRP_E_SERVICE_OFF);
  ov3_wtrp_dispose(ctx);
}

TEST_F(StatusCodeTest, MobileLineCountsAsConnected) {
  ScriptWell();
  BootServices({{"mode/lte_enable", "1"}});
  EXPECT_TRUE(wait_for(16, {2, 0, 0}));
  EXPECT_EQ(query(17), (Query{3, 0, 0}));
  EXPECT_TRUE(has_line("LTE enable"));
}

}  // namespace
}  // namespace ov3test
