// The monitor's serial line on a pseudo-terminal pair: the calls on a
// closed port, an open that is repeated, and bytes both ways.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "testmenu-serial.h"

namespace {

class SerialPort1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    int slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
    close(slave);
    setenv("KZM_SERIAL_PORTS", name, 1);
    InitSerialPorts();
  }
  void TearDown() override {
    CloseSerialPort1();
    close(master_);
    unsetenv("KZM_SERIAL_PORTS");
  }
  std::string ReadFar() {
    pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, 5000) != 1) return "";
    char buffer[64];
    ssize_t count = read(master_, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, (size_t)count) : "";
  }
  int master_ = -1;
};

TEST_F(SerialPort1Test, AClosedPortTouchesNothing) {
  char buffer[kSerialReadMax + 1] = "x";
  EXPECT_EQ(WriteSerialPort1("0MODEL? \r\n"), -1);
  EXPECT_EQ(ReadSerialPort1(buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(CloseSerialPort1(), -1);
}

TEST_F(SerialPort1Test, ASecondOpenSetsUpTheSamePort) {
  ASSERT_EQ(OpenSerialPort1(), 1);
  ASSERT_EQ(OpenSerialPort1(), 1);
  termios mode;
  ASSERT_EQ(tcgetattr(master_, &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), (speed_t)B9600);
  EXPECT_EQ(CloseSerialPort1(), 0);
  EXPECT_EQ(CloseSerialPort1(), -1) << "one handle, closed once";
}

TEST_F(SerialPort1Test, TheCommandGoesOutAndTheAnswerComesBack) {
  ASSERT_EQ(OpenSerialPort1(), 1);
  char buffer[kSerialReadMax + 1];
  EXPECT_EQ(ReadSerialPort1(buffer), 0) << "nothing waits: no wait";
  ASSERT_EQ(WriteSerialPort1("0MODEL? \r\nextra"), 0);
  EXPECT_EQ(ReadFar(), "0MODEL? \r\n") << "exactly ten bytes";
  const std::string answer = "9MODEL? \r\n9OK DV-M800_31.5\r\n";
  ASSERT_EQ(write(master_, answer.data(), answer.size()), (ssize_t)answer.size());
  int32_t count = 0;
  for (int tries = 0; tries < 1000 && count == 0; ++tries) {
    count = ReadSerialPort1(buffer);
    if (count == 0) usleep(1000);
  }
  EXPECT_EQ(count, (int32_t)answer.size());
  EXPECT_EQ(std::string(buffer), answer);
}

TEST_F(SerialPort1Test, AReadTakesAtMostSixtyThreeBytes) {
  ASSERT_EQ(OpenSerialPort1(), 1);
  const std::string flood(100, 'a');
  ASSERT_EQ(write(master_, flood.data(), flood.size()), (ssize_t)flood.size());
  char buffer[kSerialReadMax + 1];
  std::string taken;
  for (int tries = 0; tries < 1000 && taken.size() < flood.size(); ++tries) {
    int32_t count = ReadSerialPort1(buffer);
    ASSERT_LE(count, kSerialReadMax);
    ASSERT_EQ(std::string(buffer).size(), (size_t)count) << "terminated";
    taken += buffer;
    if (count == 0) usleep(1000);
  }
  EXPECT_EQ(taken, flood);
}

TEST_F(SerialPort1Test, AMissingPortLeavesItClosed) {
  setenv("KZM_SERIAL_PORTS", "/nonexistent/tty", 1);
  EXPECT_EQ(OpenSerialPort1(), 0);
  EXPECT_EQ(WriteSerialPort1("0MODEL? \r\n"), -1);
}

}  // namespace
