// Main client helpers: the message board check and the timer list line.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "boot/boot-fixture.h"
#include "ov3-client.h"
#include "kzm-time.h"
#include "msgbuf.h"
#include "time/time-boot.h"

namespace ov3test {
namespace {

std::atomic<uint64_t> g_now_ms{0};
uint64_t test_clock() { return g_now_ms.load(); }

class ClientTest : public Ov3BootTest {
  void TearDown() override {
    kzm_time_set_clock_func(0, nullptr);
    Ov3BootTest::TearDown();
  }
};

TEST_F(ClientTest, MessageCheckReportsThePeriodEnd) {
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), -1);  // no boot yet
  Boot(Ov3Config({}));
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), 0);
  constexpr int32_t kNow = 1700000000;
  g_now_ms = (uint64_t)kNow * 1000;
  kzm_time_set_clock_func(0, test_clock);
  struct Message {
    int32_t start, end;
  };
  struct Case {
    std::vector<Message> board;
    int32_t rc, start, end;
  } cases[] = {{{{-100, 600}, {-50, 900}}, 1, 0, 900},  // the period runs to the later end
               {{{30, 600}}, 1, 30, 600},
               {{{0, 90000}}, 1, 0, 0},  // more than a day away: no end given
               {{{-100, -1}}, 0, -1, -1}};
  for (const Case &c : cases) {
    ASSERT_EQ(ov3_msgbuf_begin(), 0);
    for (const Message &m : c.board)
      ASSERT_EQ(ov3_msgbuf_add("sys.mainte", kNow + m.start, kNow + m.end, "note"), 0);
    ov3_msgbuf_end(true);
    int32_t start = -1, end = -1, length = 0;
    char text[16] = "";
    EXPECT_EQ(ov3_message_check("sys.mainte", 0, &start, &end, text, sizeof text, &length), c.rc);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    if (c.rc) {
      EXPECT_STREQ(text, "note");
    }
  }
  // Every out argument may be null.
  ASSERT_EQ(ov3_msgbuf_begin(), 0);
  ASSERT_EQ(ov3_msgbuf_add("sys.mainte", kNow, kNow + 10, "note"), 0);
  ov3_msgbuf_end(true);
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), 1);
}

TEST(ClientTimerList, LineNamesTimersWithTheirDueTime) {
  ov3_client client{};
  ov3_timer odd{nullptr, 1700086400000ull + 3723000, 1u << 29};
  ov3_timer late{&odd, 1700086400000ull + 3723000, 1u << 10};  // the next day, 23:15:23
  ov3_timer soon{&late, 1700000000000ull + 60000, 1u << 14};    // the same day
  client.timers = &soon;
  char line[256];
  ov3_timer_list_text(&client, 1700000000000ull, line, sizeof line);
  EXPECT_STREQ(line, "services[22:14:20] - exactly[2023/11/15 23:15:23] - unknown[2023/11/15 23:15:23]");
  client.timers = nullptr;
  ov3_timer_list_text(&client, 1700000000000ull, line, sizeof line);
  EXPECT_STREQ(line, "");
}

}  // namespace
}  // namespace ov3test
