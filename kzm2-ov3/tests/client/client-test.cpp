// Main client helpers: the message board check and the timer list line.
#include <gtest/gtest.h>

#include "boot/boot-fixture.h"
#include "ov3-client.h"
#include "ov3-later.h"

namespace ov3test {
namespace {

struct Board {
  int32_t found, start, end, overlap_end;
};
Board g_board;

int32_t scripted_lookup(const char *, uint32_t, uint32_t, int32_t *start, int32_t *end,
                        int32_t *overlap_end, char *text, int32_t size, int32_t *length) {
  *start = g_board.start;
  *end = g_board.end;
  *overlap_end = g_board.overlap_end;
  if (text && size > 4) std::strcpy(text, "note");
  *length = 4;
  return g_board.found;
}
const ov3_later_script kBoard = {nullptr, scripted_lookup};

class ClientTest : public Ov3BootTest {
  void TearDown() override {
    Ov3BootTest::TearDown();
    ov3_later_set_script(nullptr);
  }
};

TEST_F(ClientTest, MessageCheckReportsThePeriodEnd) {
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), -1);  // no boot yet
  Boot(Ov3Config({}));
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), 0);
  ov3_later_set_script(&kBoard);
  struct Case {
    Board board;
    int32_t rc, start, end;
  } cases[] = {{{1, 0, 600, 900}, 1, 0, 900},
               {{1, 30, 600, 100}, 1, 30, 600},
               {{1, 0, 90000, 0}, 1, 0, 0},  // more than a day away: no end given
               {{0, 0, 0, 0}, 0, -1, -1}};
  for (const Case &c : cases) {
    g_board = c.board;
    int32_t start = -1, end = -1, length = 0;
    char text[16] = "";
    EXPECT_EQ(ov3_message_check("sys.mainte", 0, &start, &end, text, sizeof text, &length), c.rc);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  // Every out argument may be null.
  g_board = {1, 0, 10, 10};
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), 1);
}

TEST(ClientTimerList, LineNamesTimersWithTheirDueTime) {
  ov3_client client{};
  ov3_timer late{nullptr, 1700086400000ull + 3723000, 1};  // the next day, 23:15:23
  ov3_timer soon{&late, 1700000000000ull + 60000, 2};     // the same day
  client.timers = &soon;
  char line[256];
  ov3_timer_list_text(&client, 1700000000000ull, line, sizeof line);
  EXPECT_STREQ(line, "unknown[22:14:20] - unknown[2023/11/15 23:15:23]");
  client.timers = nullptr;
  ov3_timer_list_text(&client, 1700000000000ull, line, sizeof line);
  EXPECT_STREQ(line, "");
}

}  // namespace
}  // namespace ov3test
