// Bookkeeping: counting by day, week, weekday and hour on a test clock, the
// time record and variables, the stored files' bytes and their reading
// back after a reboot and after a kill.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>

#include "boot/boot-fixture.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-control.h"
#include "time/time-boot.h"

namespace ov3test {
namespace {

constexpr uint64_t kHour = 3600000, kMinute = 60000;
// Midnight of day 50000 of the bookkeeping's time base, in clock 0.
constexpr uint64_t kDay50000 = 50000ull * 24 * kHour - 2177539200000ull;

std::atomic<uint64_t> g_now{kDay50000};
uint64_t test_clock() { return g_now.load(); }

std::vector<int32_t> Income(uint32_t set, uint32_t kind) {
  std::vector<int32_t> out(53, -9);
  EXPECT_EQ(ov3_bookkeeping_ctl(6, set, kind, out.data()), 0);
  out.resize(kind == 0 ? 8 : kind == 1 ? 53 : kind == 2 ? 7 : 24);
  return out;
}

std::vector<uint8_t> FileBytes(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Big(const std::vector<uint8_t> &b, size_t at) {
  return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

class BookkeepingTest : public Ov3BootTest {
 protected:
  void SetUp() override {
    Ov3BootTest::SetUp();
    g_now = kDay50000 + 12 * kHour;
    kzm_time_set_clock_func(0, test_clock);
  }
  void TearDown() override {
    Ov3BootTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
  }
  // Counting on and both sets enabled.
  void Counting() {
    ASSERT_EQ(ov3_bookkeeping_ctl(0, 1), 0);
    ASSERT_EQ(ov3_bookkeeping_ctl(2, 1, 0), 0);
    ASSERT_EQ(ov3_bookkeeping_ctl(3), 1);
  }
};

TEST_F(BookkeepingTest, NothingIsCountedWhileCountingIsOff) {
  Boot(Ov3Config({}));
  EXPECT_EQ(ov3_bookkeeping_ctl(2, 1, 0), 0);  // not forced, counting off: no change
  EXPECT_EQ(ov3_bookkeeping_ctl(3), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 0, 5), 0);
  EXPECT_EQ(Income(0, 0), std::vector<int32_t>(8, -1));
  Counting();
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 0, 3), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(0, 0), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 0, 5), 0);
  EXPECT_EQ(Income(0, 0)[0], 3);  // still answered from the stored data
  EXPECT_EQ(Income(1, 0)[0], -1);
}

TEST_F(BookkeepingTest, CountsFallIntoDaysWeekdaysAndHours) {
  g_now = kDay50000 + 23 * kHour + 30 * kMinute;
  Boot(Ov3Config({}));
  Counting();
  ASSERT_EQ(ov3_bookkeeping_ctl(5), 0);  // opens this hour: 0 instead of -1
  EXPECT_EQ(Income(0, 3)[23], 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 0, 3), 0);
  g_now = kDay50000 + 24 * kHour + 10 * kMinute;
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 0x100, 2), 0);  // low byte 0: the coin set
  std::vector<int32_t> days = Income(0, 0);
  EXPECT_EQ(days[0], 2);
  EXPECT_EQ(days[1], 3);
  EXPECT_EQ(days[2], -1);
  std::vector<int32_t> hours = Income(0, 3);
  EXPECT_EQ(hours[23], 3);
  EXPECT_EQ(hours[0], 2);
  EXPECT_EQ(hours[1], -1);
  std::vector<int32_t> weekdays = Income(0, 2);
  EXPECT_EQ(weekdays[50000 % 7], 3);
  EXPECT_EQ(weekdays[50001 % 7], 2);
  int32_t sum = 0, average = 0;
  EXPECT_EQ(ov3_bookkeeping_ctl(8, 0, 0, &sum, &average), 0);
  EXPECT_EQ(sum, 5);
  EXPECT_EQ(average, 2);
  EXPECT_EQ(ov3_bookkeeping_ctl(8, 1, 0, &sum, &average), 0);  // the roll opened one day at 0
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(average, 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(8, 1, 1, &sum, &average), 0);
  EXPECT_EQ(sum, 0);
  g_now = g_now.load() + 8 * 24 * kHour;  // eight days on: the day ring holds nothing of now
  EXPECT_EQ(ov3_bookkeeping_ctl(8, 1, 0, &sum, &average), 0);  // no day of this week has data
  EXPECT_EQ(sum, -1);
  EXPECT_EQ(average, -1);
  // Days beyond the ring: the old entries belong to another cycle.
  g_now = kDay50000 + 9 * 24 * kHour;
  EXPECT_EQ(Income(0, 0), std::vector<int32_t>(8, -1));
}

TEST_F(BookkeepingTest, TheFiftyFourthWeekReplacesItsEntry) {
  Boot(Ov3Config({}));
  Counting();
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 1, 5), 0);
  EXPECT_EQ(Income(1, 1)[0], 5);
  g_now = g_now.load() + 53 * 168 * kHour;
  EXPECT_EQ(Income(1, 1)[0], -1);  // this week has no data yet
  EXPECT_EQ(ov3_bookkeeping_ctl(7, 1, 2), 0);
  std::vector<int32_t> weeks = Income(1, 1);
  EXPECT_EQ(weeks[0], 2);
  EXPECT_EQ(std::count(weeks.begin(), weeks.end(), -1), 52);
}

TEST_F(BookkeepingTest, ClearEmptiesEverySetAndTheTimes) {
  Boot(Ov3Config({}));
  Counting();
  ov3_bookkeeping_ctl(7, 0, 4);
  ov3_bookkeeping_ctl(7, 1, 4);
  ov3_bookkeeping_ctl(10, 30);
  ov3_bookkeeping_ctl(12, 5, 9);
  EXPECT_EQ(ov3_bookkeeping_ctl(4), 0);
  EXPECT_EQ(Income(0, 0), std::vector<int32_t>(8, -1));
  EXPECT_EQ(Income(1, 2), std::vector<int32_t>(7, -1));
  EXPECT_EQ(ov3_bookkeeping_ctl(9, 1, 0), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(11, 0xffffffffu), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(3), 1);  // the enable stays
}

TEST_F(BookkeepingTest, PlayTimesAndVariables) {
  Boot(Ov3Config({}));
  struct Play {
    uint32_t seconds, total, shortest, longest;
  } plays[] = {{30, 30, 30, 30}, {90, 120, 30, 90}, {0, 120, 0, 90}, {20, 140, 20, 90}};
  for (const Play &p : plays) {
    EXPECT_EQ(ov3_bookkeeping_ctl(10, p.seconds), 0);
    EXPECT_EQ(ov3_bookkeeping_ctl(9, 1, 0), (int32_t)p.total) << p.seconds;
    EXPECT_EQ(ov3_bookkeeping_ctl(9, 2, 0), (int32_t)p.shortest) << p.seconds;
    EXPECT_EQ(ov3_bookkeeping_ctl(9, 3, 0), (int32_t)p.longest) << p.seconds;
  }
  EXPECT_EQ(ov3_bookkeeping_ctl(9, 4, 0x3), 0);  // the variables sum to 0
  EXPECT_EQ(ov3_bookkeeping_ctl(12, 0, 3), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(12, 31, 4), 0);
  EXPECT_EQ(ov3_bookkeeping_ctl(11, 0x80000001u), 7);
  EXPECT_EQ(ov3_bookkeeping_ctl(9, 4, 0x80000001u), 20);  // 140 / 7
}

TEST_F(BookkeepingTest, BadArgumentsAreRefusedWithoutStopping) {
  Boot(Ov3Config({}));
  int32_t out[53], sum, average;
  EXPECT_EQ(ov3_bookkeeping_ctl(12, 32, 1), -1);
  EXPECT_TRUE(has_line("W:bookkeeping: invalid variable index 32"));
  EXPECT_EQ(ov3_bookkeeping_ctl(6, 0, 4, out), -1);
  EXPECT_EQ(ov3_bookkeeping_ctl(8, 0, 9, &sum, &average), -1);
  EXPECT_EQ(ov3_bookkeeping_ctl(9, 5, 0), -1);
  EXPECT_TRUE(has_line("income_get: invalid kind 4"));
  EXPECT_TRUE(has_line("extra_info_get_time: invalid kind 5"));
  EXPECT_EQ(ov3_bookkeeping_ctl(13), -1);
  EXPECT_TRUE(has_line("invalid command 0000000d"));
  EXPECT_EQ(ov3_bookkeeping_ctl(11, 0xffffffffu), 0);  // nothing was set
}

TEST_F(BookkeepingTest, FilesHoldTheBinaryFormAndReadBackAfterAReboot) {
  Boot(Ov3Config({}));
  Counting();
  ov3_bookkeeping_ctl(7, 0, 3);
  ov3_bookkeeping_ctl(7, 1, 2);
  ov3_bookkeeping_ctl(10, 45);
  ov3_bookkeeping_ctl(12, 3, 77);
  std::vector<int32_t> coins = Income(0, 0), services = Income(1, 1), hours = Income(0, 3);
  Shutdown();  // the writer has written everything when it ends

  std::vector<uint8_t> coin = FileBytes("nvram/bookkeep0.xml");
  ASSERT_GT(coin.size(), 644u);
  EXPECT_EQ(std::vector<uint8_t>(coin.begin(), coin.begin() + 4), (std::vector<uint8_t>{0xa0, 0x42, 0x00, 0xff}));
  size_t d = coin.size() - 644;
  EXPECT_LE(d, 256u);
  EXPECT_EQ(Big(coin, d), 640u);
  EXPECT_EQ(coin[d + 4], 1);  // enable
  struct Length {
    size_t at;
    uint32_t value;
  } lengths[] = {{8, 32}, {44, 32}, {80, 212}, {296, 212}, {512, 28}, {544, 96}};
  for (const Length &l : lengths) EXPECT_EQ(Big(coin, d + l.at), l.value) << l.at;
  uint32_t day = 50000;  // 12:00 of day 50000
  EXPECT_EQ(Big(coin, d + 12 + 4 * (day % 8)), day / 8);
  EXPECT_EQ(Big(coin, d + 48 + 4 * (day % 8)), 3u);
  EXPECT_EQ(Big(coin, d + 548 + 4 * 12), 3u);

  std::vector<uint8_t> time = FileBytes("nvram/bookkeep2.xml");
  ASSERT_GT(time.size(), 152u);
  size_t t = time.size() - 152;
  EXPECT_EQ(Big(time, t), 148u);
  EXPECT_EQ(Big(time, t + 8), 45u);   // total_play
  EXPECT_EQ(Big(time, t + 12), 45u);  // shortest_play
  EXPECT_EQ(Big(time, t + 20), 128u);
  EXPECT_EQ(Big(time, t + 24 + 12), 77u);

  // The platform's own reader takes the file as a document.
  std::vector<uint8_t> memory(1 << 14);
  property doc = property_mem_read(coin.data(), (uint32_t)coin.size(), PROP_FLAG_READ | PROP_FLAG_WRITE,
                                   memory.data(), (uint32_t)memory.size());
  ASSERT_NE(doc, nullptr);
  int32_t hours_read[24] = {};
  EXPECT_GE(property_node_refer(doc, nullptr, "/bk/income_data/each_hour/coin", PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT,
                                hours_read, sizeof hours_read), 0);
  EXPECT_EQ(hours_read[12], 3);
  property_destroy(doc);

  Boot(Ov3Config({}));
  EXPECT_EQ(Income(0, 0), coins);
  EXPECT_EQ(Income(1, 1), services);
  EXPECT_EQ(Income(0, 3), hours);
  EXPECT_EQ(ov3_bookkeeping_ctl(3), 1);
  EXPECT_EQ(ov3_bookkeeping_ctl(9, 1, 0), 45);
  EXPECT_EQ(ov3_bookkeeping_ctl(11, 1u << 3), 77);
}

// The coins of day 50000 the stored coin file holds, or -1 without one.
int64_t StoredCoins() {
  std::vector<uint8_t> coin = FileBytes("nvram/bookkeep0.xml");
  if (coin.size() < 644) return -1;
  return Big(coin, coin.size() - 644 + 48 + 4 * (50000 % 8));
}

// A power cut after a coin: the coin is on the store within the writer's
// cycle (it wakes for the coin, not on its hourly round), and a process
// killed then keeps it and every other file of the first boot. The counting process is a child of a test process
// that has not booted anything yet, so it forks with a single thread.
class BookkeepingKill : public BookkeepingTest {
 protected:
  void SetUp() override { CoreTest::SetUp(); }
  // The boot sets the clocks: the test clock comes after it.
  void BootAtNoon() {
    BootCore();
    g_now = kDay50000 + 12 * kHour;
    kzm_time_set_clock_func(0, test_clock);
    Boot(Ov3Config({}));
  }
};

TEST_F(BookkeepingKill, ACountedCoinIsStoredAtOnceAndSurvivesAKill) {
  int stored[2];
  ASSERT_EQ(pipe(stored), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BootAtNoon();
    if (ov3_bookkeeping_ctl(0, 1) != 0 || ov3_bookkeeping_ctl(2, 1, 0) != 0 || ov3_bookkeeping_ctl(7, 0, 3) != 0)
      _exit(1);
    // The writer's cycle: a few seconds at most on a loaded machine.
    for (int wait = 0; wait < 1000 && StoredCoins() != 3; ++wait) kzm_thread_delay(10);
    char done = StoredCoins() == 3 ? 'y' : 'n';
    if (write(stored[1], &done, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(stored[1]);
  char done = 0;
  pollfd ready = {stored[0], POLLIN, 0};
  bool answered = poll(&ready, 1, 60000) == 1 && read(stored[0], &done, 1) == 1;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(stored[0]);
  ASSERT_TRUE(answered) << "the counting process did not report";
  EXPECT_EQ(done, 'y') << "the coin was not on the store within the writer's cycle";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  clear_log();
  BootAtNoon();
  EXPECT_EQ(Income(0, 0)[0], 3);
  // The files nothing changed in were written at the first boot too.
  EXPECT_FALSE(has_line("cannot open /dev/nvram/bookkeep"));
}

TEST_F(BookkeepingTest, AnUnreadableFileLeavesItsPartEmpty) {
  std::FILE *f = std::fopen("nvram/bookkeep1.xml", "w");
  std::fputs("<bk><nothing/></bk>", f);
  std::fclose(f);
  Boot(Ov3Config({}));
  EXPECT_TRUE(has_line("cannot read /dev/nvram/bookkeep1.xml, error=80092182"));
  EXPECT_EQ(Income(1, 0), std::vector<int32_t>(8, -1));
}

// Platform threads: the bookkeeping mutex belongs to registered threads.
intptr_t count_and_read(void *arg) {
  uint32_t set = (uint32_t)(uintptr_t)arg;
  for (int n = 0; n < 200; ++n) {
    ov3_bookkeeping_ctl(7, set, 1);
    ov3_bookkeeping_ctl(9, 0, 0);
    if (n % 50 == 0) ov3_bookkeeping_ctl(10, (uint32_t)n);
  }
  return 0;
}

TEST_F(BookkeepingTest, CommandsRunBesideTheWriter) {
  Boot(Ov3Config({}));
  Counting();
  int32_t threads[2];
  for (uintptr_t i = 0; i < 2; ++i)
    threads[i] = kzm_thread_create(count_and_read, (void *)i, 65536, KZM_THREAD_PRIORITY_NORMAL);
  for (int32_t t : threads) {
    ASSERT_GT(t, 0);
    kzm_thread_join(t, nullptr);
    kzm_thread_destroy(t);
  }
  EXPECT_EQ(Income(0, 0)[0], 200);
  EXPECT_EQ(Income(1, 0)[0], 200);
}

}  // namespace
}  // namespace ov3test
