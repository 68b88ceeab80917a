// The QR log-in key of a run with the board simulator: a press, in the
// window or on an input script's key line, writes the simulator's QR read
// byte into its input pipe, nothing else does; the next wait for the
// start-play writes the start-play byte, once; and a simulator that is not
// reading costs a logged line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app-input-script.h"
#include "app-partner-login-key.h"
#include "support/platform-fixture.h"

namespace {

constexpr int32_t kLoginKey = 117;  // F6

class PartnerLoginKeyTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    pipe_ = root_ + "/board-input";
    ASSERT_EQ(mkfifo(pipe_.c_str(), 0600), 0);
  }
  void TearDown() override {
    SetPartnerLoginKey(-1, "");
    PlatformTest::TearDown();
  }
  static std::string Waiting(int fd) {
    char bytes[16];
    ssize_t n = read(fd, bytes, sizeof bytes);
    return n > 0 ? std::string(bytes, static_cast<size_t>(n)) : "";
  }
  std::string pipe_;
};

TEST_F(PartnerLoginKeyTest, APressOfTheKeySendsTheLogIn) {
  int reader = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SetPartnerLoginKey(kLoginKey, pipe_);
  struct Case {
    int32_t key;
    bool down;
    const char *sent;
  } cases[] = {
      {kLoginKey, true, "q"}, {kLoginKey, false, ""}, {kLoginKey + 1, true, ""}, {kLoginKey, true, "q"},
  };
  for (const Case &c : cases) {
    PartnerLoginKeyEvent(c.key, c.down);
    EXPECT_EQ(Waiting(reader), c.sent) << c.key << (c.down ? " down" : " up");
  }
  SetPartnerLoginKey(kLoginKey, "");
  PartnerLoginKeyEvent(kLoginKey, true);
  EXPECT_EQ(Waiting(reader), "") << "without a pipe the key is an ordinary one";
  close(reader);
}

TEST_F(PartnerLoginKeyTest, TheStartPlayFollowsOnceTheGameWaitsForIt) {
  int reader = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SetPartnerLoginKey(kLoginKey, pipe_);
  StepPartnerLogin(true);
  EXPECT_EQ(Waiting(reader), "") << "no start-play before a press";
  PartnerLoginKeyEvent(kLoginKey, true);
  std::string sent = Waiting(reader) + "|";
  for (bool waits : {false, true, true}) {
    StepPartnerLogin(waits);
    sent += Waiting(reader) + "|";
  }
  EXPECT_EQ(sent, "q||p||");
  close(reader);
}

TEST_F(PartnerLoginKeyTest, AnInputScriptsKeyLineSendsTheLogInAtItsFrame) {
  int reader = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SetPartnerLoginKey(kLoginKey, pipe_);
  const std::string text = "1 " + std::to_string(kLoginKey) + " down\n2 " + std::to_string(kLoginKey) + " up\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text.data(), text.size(), &script, &error)) << error;
  std::string sent;
  for (int32_t frame = 0; frame < 4; ++frame) {
    PlayInputScript(script.keys, frame);
    sent += std::to_string(frame) + ":" + Waiting(reader) + " ";
  }
  EXPECT_EQ(sent, "0: 1:q 2: 3: ");
  close(reader);
}

TEST_F(PartnerLoginKeyTest, ASimulatorThatIsNotReadingIsLogged) {
  SetPartnerLoginKey(kLoginKey, pipe_);
  PartnerLoginKeyEvent(kLoginKey, true);
  EXPECT_TRUE(WaitLogged("partner/board_input " + pipe_ + ": no QR log-in sent")) << Logged();
}

}  // namespace
