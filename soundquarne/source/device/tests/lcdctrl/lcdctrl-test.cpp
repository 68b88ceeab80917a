// The LCD serial control against the simulated monitor on a
// pseudo-terminal pair, and its line and ring handling on their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lcdctrl.h"
#include "lcdctrl/lcdctrl-ring.h"
#include "support/lcd-sim.h"

namespace {

using device_test::LcdSim;
using device_test::LcdSimMode;

class LcdCtrl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(LcdCtrlOpen(&device_, "COM1"), 0); }
  void TearDown() override { LcdCtrlClose(&device_); }

  LcdSim sim_;
  LcdCtrlDevice device_;
};

TEST(LcdCtrlLines, CommandsAndReplies) {
  const struct {
    int32_t (*build)(LcdCtrlCommand *, int32_t);
    int32_t value;
    const char *line;
  } cases[] = {
      {LcdCtrlCommandBrightness, 55, "0BRI 55\r\n"}, {LcdCtrlCommandContrast, 100, "0CON 100\r\n"},
      {LcdCtrlCommandBacklight, 0, "0BL 0\r\n"},     {LcdCtrlCommandRed, 255, "0RED 255\r\n"},
      {LcdCtrlCommandGreen, 1, "0GREEN 1\r\n"},      {LcdCtrlCommandBlue, 7, "0BLUE 7\r\n"},
      {LcdCtrlCommandColorMode, 3, "0CSM WARM1\r\n"},
  };
  for (const auto &c : cases) {
    LcdCtrlCommand command;
    ASSERT_EQ(c.build(&command, c.value), 0) << c.line;
    EXPECT_STREQ(command.text, c.line);
    EXPECT_EQ(command.length, static_cast<int32_t>(std::strlen(c.line)));
    EXPECT_EQ(command.result, -1);
    EXPECT_EQ(command.execState, EXECSTATE_FINISH);
  }
  LcdCtrlCommand model;
  ASSERT_EQ(LcdCtrlCommandModel(&model), 0);
  EXPECT_STREQ(model.text, "0MODEL? \r\n");
  LcdCtrlCommand bad;
  EXPECT_EQ(LcdCtrlCommandColorMode(&bad, 5), -1);
  EXPECT_EQ(bad.length, -1);
  char line[64];
  EXPECT_EQ(LcdCtrlFormatCommand(line, sizeof line, "A B", nullptr), -1);
  EXPECT_EQ(LcdCtrlFormatCommand(line, sizeof line, "NAME", "a\tb"), -2);
  EXPECT_EQ(LcdCtrlFormatCommand(line, 6, "NAME", "ARG"), -3);

  char value[16];
  EXPECT_TRUE(LcdCtrlGetReplyValue("?VAL KTD2102\r\n", value, sizeof value));
  EXPECT_STREQ(value, "KTD2102");
  EXPECT_TRUE(LcdCtrlGetReplyValue("?VAL ABCDEFGHIJKLMNOPQRSTUVWXYZ", value, sizeof value));
  EXPECT_STREQ(value, "ABCDEFGHIJKLMNO");
  EXPECT_FALSE(LcdCtrlGetReplyValue("?OK\r\n", value, sizeof value));
  EXPECT_STREQ(value, "");
  EXPECT_TRUE(LcdCtrlIsOk("?OK\r\n"));
  EXPECT_FALSE(LcdCtrlIsOk("?NG\r\n"));
  EXPECT_FALSE(LcdCtrlIsOk("?"));
}

struct ChunkSource {
  std::vector<std::string> chunks;
  size_t next = 0;
};

int ReadChunk(void *source, void *buffer, int count) {
  auto *s = static_cast<ChunkSource *>(source);
  if (s->next >= s->chunks.size()) return 0;
  std::string &chunk = s->chunks[s->next];
  int n = std::min(count, static_cast<int>(chunk.size()));
  std::memcpy(buffer, chunk.data(), static_cast<size_t>(n));
  chunk.erase(0, static_cast<size_t>(n));
  if (chunk.empty()) ++s->next;
  return n;
}

TEST(LcdCtrlRingTest, LinesWrapAndLongLinesStay) {
  LcdCtrlRing ring;
  LcdCtrlBufferClear(&ring);
  ChunkSource source{{std::string(50, 'a') + "\n", "bcdefghijklmnopqrstu\n"}};
  char line[64];
  LcdCtrlBufferFill(&ring, ReadChunk, &source);
  ASSERT_EQ(LcdCtrlBufferGetLine(&ring, line, sizeof line), 0);
  EXPECT_EQ(std::strlen(line), 51u);
  LcdCtrlBufferFill(&ring, ReadChunk, &source);  // wraps past the end
  EXPECT_EQ(LcdCtrlBufferGetLine(&ring, line, 10), -1) << "too long for the buffer";
  ASSERT_EQ(LcdCtrlBufferGetLine(&ring, line, sizeof line), 0);
  EXPECT_STREQ(line, "bcdefghijklmnopqrstu\n");
  EXPECT_EQ(ring.exist, 0u);
  ChunkSource full{{std::string(80, 'x')}};
  LcdCtrlBufferFill(&ring, ReadChunk, &full);
  EXPECT_TRUE(LcdCtrlBufferIsFull(&ring));
  EXPECT_EQ(LcdCtrlBufferGetLine(&ring, line, sizeof line), -1);
}

TEST_F(LcdCtrl, BrightnessLineAndItsEcho) {
  LcdCtrlCommand command;
  ASSERT_EQ(LcdCtrlCommandBrightness(&command, 55), 0);
  char echo[64], reply[64];
  ASSERT_EQ(LcdCtrlTransact(&device_, command.text, command.length, echo, sizeof echo, reply, sizeof reply), 0);
  EXPECT_STREQ(echo, "9BRI 55\r\n");
  EXPECT_STREQ(reply, "?OK\r\n");
  EXPECT_EQ(sim_.Received(), (std::vector<std::string>{"0BRI 55\r\n"}));
  EXPECT_EQ(device_.transactions, 1);
  EXPECT_EQ(device_.failedAttempts, 0);
}

TEST_F(LcdCtrl, ModelQueryGivesItsValue) {
  char model[32];
  ASSERT_EQ(LcdCtrlGetModel(&device_, model, sizeof model), 0);
  EXPECT_STREQ(model, "KTD2102");
  EXPECT_EQ(sim_.Received(), (std::vector<std::string>{"0MODEL? \r\n"}));
}

TEST_F(LcdCtrl, EchoSplitOverTwoReadsIsOneLine) {
  sim_.SetMode(LcdSimMode::kSplitEcho);
  EXPECT_EQ(LcdCtrlSetContrast(&device_, 70), 0);
  EXPECT_EQ(device_.failedAttempts, 0);
}

TEST_F(LcdCtrl, FailingPeersCostFiveAttempts) {
  const LcdSimMode modes[] = {LcdSimMode::kSilent, LcdSimMode::kGarbledEcho, LcdSimMode::kLongLine};
  int32_t transactions = 0;
  for (LcdSimMode mode : modes) {
    sim_.SetMode(mode);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LcdCtrlSetBrightness(&device_, 13), -1);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10));
    ++transactions;
    EXPECT_EQ(device_.transactions, transactions);
    EXPECT_EQ(device_.failedAttempts, 5 * transactions);
    EXPECT_EQ(device_.failedTransactions, transactions);
  }
  EXPECT_GE(sim_.Received().size(), 15u);
}

TEST_F(LcdCtrl, ReplyOtherThanOkIsTheAnswerOfAFirstAttempt) {
  sim_.SetMode(LcdSimMode::kNotOk);
  char reply[64];
  EXPECT_EQ(LcdCtrlTransact(&device_, "0BL 100\r\n", 9, nullptr, 0, reply, sizeof reply), 0);
  EXPECT_STREQ(reply, "?NG\r\n");
}

TEST_F(LcdCtrl, ColourModeOutOfRangeSendsNothing) {
  EXPECT_EQ(LcdCtrlSetColorMode(&device_, 5), -1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(sim_.Received().empty());
  EXPECT_EQ(device_.transactions, 0);
}

TEST_F(LcdCtrl, ClosedPortAndBadNames) {
  LcdCtrlClose(&device_);
  EXPECT_EQ(LcdCtrlSetBrightness(&device_, 6), -1);
  EXPECT_EQ(device_.transactions, 0);
  LcdCtrlDevice other;
  for (const char *name : {"COM", "COM0", "COMx", "LPT1", "COM9"}) EXPECT_EQ(LcdCtrlOpen(&other, name), -1) << name;
  ASSERT_EQ(LcdCtrlOpen(&device_, "COM1"), 0);
}

TEST_F(LcdCtrl, SecondAsyncRequestWaitsForTheFirst) {
  ASSERT_EQ(LcdCtrlAsyncInit(), 0);
  sim_.SetMode(LcdSimMode::kSplitEcho);
  LcdCtrlCommand first, second;
  LcdCtrlCommandBrightness(&first, 20);
  LcdCtrlCommandContrast(&second, 48);
  ASSERT_EQ(LcdCtrlAsyncRequest(&device_, &first), 0);
  EXPECT_EQ(LcdCtrlAsyncRequest(&device_, &second), -1);
  EXPECT_EQ(second.execState, EXECSTATE_FINISH) << "a refused request is left untouched";
  for (int i = 0; i < 5000 && !LcdCtrlAsyncIsFinished(&first); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(LcdCtrlAsyncIsFinished(&first));
  EXPECT_EQ(first.result, 0);
  EXPECT_STREQ(first.echo, "9BRI 20\r\n");
  ASSERT_EQ(LcdCtrlAsyncRequest(&device_, &second), 0);
  LcdCtrlAsyncTerm();
  EXPECT_TRUE(LcdCtrlAsyncIsFinished(&second)) << "queued with the end request, still run";
  EXPECT_EQ(second.result, 0);
}

// The worker and a synchronous caller on another thread share the device.
TEST_F(LcdCtrl, WorkerAndSynchronousCallerShareTheDevice) {
  ASSERT_EQ(LcdCtrlAsyncInit(), 0);
  std::thread caller([this] {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(LcdCtrlSetBacklight(&device_, 100), 0);
  });
  LcdCtrlCommand command;
  for (int i = 0; i < 10; ++i) {
    LcdCtrlCommandBrightness(&command, i);
    while (LcdCtrlAsyncRequest(&device_, &command) != 0) std::this_thread::yield();
    while (!LcdCtrlAsyncIsFinished(&command)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(command.result, 0);
  }
  caller.join();
  LcdCtrlAsyncTerm();
  EXPECT_EQ(device_.transactions, 20);
}

}  // namespace
