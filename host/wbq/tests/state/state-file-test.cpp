// The state file: broken files are set aside and the defaults used; a
// write killed at any point leaves a whole state behind.
#include <zlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ovcoin/logs.h"
#include "state/state.h"
#include "wbq-fixture.h"

namespace {

using namespace wbq_test;

class StateFile : public WbqTest {
 protected:
  void write_bytes(const std::string &bytes) {
    std::ofstream(state_path(), std::ios::binary) << bytes;
  }
  std::string good_bytes(int credits) {
    wbq::State state;
    wbq::state_default(&state);
    state.credit.credits = credits;
    std::vector<uint8_t> bytes = wbq::state_encode(state);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(StateFile, UnreadableFilesAreKeptAsBadAndDefaultsUsed) {
  std::string good = good_bytes(7);
  std::string flipped = good;
  flipped[80] ^= 1;
  std::string negative = good_bytes(-1);
  const std::string cases[] = {good.substr(0, 60), good + "x", flipped, "", negative};
  for (const std::string &bytes : cases) {
    SCOPED_TRACE(bytes.size());
    std::filesystem::remove(state_path() + ".bad");
    write_bytes(bytes);
    log_lines().clear();
    start();
    EXPECT_EQ(status().credits, 0);
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_NE(log_lines()[0].find("does not read, kept as credit.state.bad"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(state_path() + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(state_path()));
    wbq_term();
  }
}

TEST_F(StateFile, GoodFileLoadsAndMissingFileGivesDefaultsQuietly) {
  start();
  EXPECT_EQ(status().credits, 0);
  EXPECT_TRUE(log_lines().empty());
  wbq_term();
  write_bytes(good_bytes(7));
  start();
  EXPECT_EQ(status().credits, 7);
}

TEST_F(StateFile, FailedWriteLeavesTheStateAsItWas) {
  start();
  ASSERT_EQ(wbq_credit_coin_throw(1, 2), WBQ_OK);
  std::filesystem::remove_all(folder_);
  EXPECT_EQ(wbq_credit_coin_throw(1, 5), WBQ_ERR_IO);
  EXPECT_EQ(status().credits, 2);
}

// A child throws coins without end; it is killed at some moment of a write.
// Whatever the moment, the file holds a whole state.
TEST_F(StateFile, KillBetweenWritesKeepsAWholeState) {
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove(state_path());
    std::filesystem::remove(state_path() + ".tmp");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      start();
      for (;;) wbq_credit_coin_throw(1, 1);
    }
    usleep(static_cast<useconds_t>(2000 + round * 1500));
    kill(child, SIGKILL);
    int status_word;
    waitpid(child, &status_word, 0);
    log_lines().clear();
    start();
    EXPECT_TRUE(log_lines().empty()) << log_lines()[0];
    EXPECT_EQ(status().credits, status().coin_total);
    wbq_term();
  }
}

TEST(StateCodec, RoundTrip) {
  wbq::State state;
  wbq::state_default(&state);
  state.options.bytes[59] = 0x1A;
  state.credit = {12, 3, 4, 99};
  state.ovcoin.bytes[4] = 200;
  wbq::Card card;
  ASSERT_TRUE(wbq::card_make("E004010012345678", "4321", 5000, &card));
  state.cards.push_back(card);
  state.extra = 77;
  ASSERT_TRUE(wbq::password_make("24681357", &state.password));
  state.rows.push_back(wbq::LogRow{1700000000, 500, -1, "E004010012345678"});
  std::vector<uint8_t> bytes = wbq::state_encode(state);
  wbq::State back;
  ASSERT_TRUE(wbq::state_decode(bytes.data(), bytes.size(), &back));
  EXPECT_EQ(wbq::state_encode(back), bytes);
  ASSERT_EQ(back.cards.size(), 1u);
  EXPECT_STREQ(back.cards[0].refid, card.refid);
  EXPECT_EQ(back.cards[0].balance, 5000);
  EXPECT_TRUE(wbq::card_pin_matches(back.cards[0], "4321"));
  EXPECT_EQ(back.extra, 77);
  EXPECT_TRUE(wbq::password_matches(back.password, "24681357"));
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_EQ(back.rows[0].consumed, 500);

  // The earlier layout ends after the cards: it reads with no extra
  // value, password or rows.
  size_t tail = bytes.size() - 4 - wbq::kTailFixedSize - wbq::kLogRowSize;
  std::vector<uint8_t> earlier(bytes.begin(), bytes.begin() + static_cast<long>(tail));
  earlier[4] = 3;
  uint32_t crc = static_cast<uint32_t>(crc32(0L, earlier.data(), static_cast<uInt>(earlier.size())));
  for (int i = 0; i < 4; ++i) earlier.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  ASSERT_TRUE(wbq::state_decode(earlier.data(), earlier.size(), &back));
  EXPECT_EQ(back.cards.size(), 1u);
  EXPECT_EQ(back.extra, 0);
  EXPECT_FALSE(back.password.set);
  EXPECT_TRUE(back.rows.empty());
}

// Card records that would load a card twice, an id or reference id that
// is no text of letters and digits, or a negative balance do not read.
TEST(StateCodec, BadCardRecordsDoNotRead) {
  wbq::State state;
  wbq::state_default(&state);
  wbq::Card card;
  ASSERT_TRUE(wbq::card_make("E004010012345678", "4321", 10, &card));
  wbq::Card twice = card, bad_id = card, bad_refid = card, negative = card;
  bad_id.id[3] = '-';
  bad_refid.refid[31] = ' ';
  negative.balance = -1;
  const wbq::Card *cases[] = {&twice, &bad_id, &bad_refid, &negative};
  for (const wbq::Card *second : cases) {
    wbq::State with = state;
    with.cards = {card};
    if (second == &twice) {
      with.cards.push_back(twice);
    } else {
      with.cards[0] = *second;
    }
    std::vector<uint8_t> bytes = wbq::state_encode(with);
    wbq::State back;
    EXPECT_FALSE(wbq::state_decode(bytes.data(), bytes.size(), &back));
  }
}

}  // namespace
