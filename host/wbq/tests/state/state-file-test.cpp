// The state file: broken files are set aside and the defaults used; a
// write killed at any point leaves a whole state behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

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
    uint8_t bytes[wbq::kStateFileSize];
    wbq::state_encode(state, bytes);
    return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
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
  uint8_t bytes[wbq::kStateFileSize];
  wbq::state_encode(state, bytes);
  wbq::State back;
  ASSERT_TRUE(wbq::state_decode(bytes, sizeof bytes, &back));
  EXPECT_EQ(std::memcmp(&back, &state, sizeof state), 0);
}

}  // namespace
