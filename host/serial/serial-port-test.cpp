#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "serial-port.h"

namespace {

// A pseudo-terminal pair as port 1; the test keeps the master side.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    int slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
    close(slave);
    setenv("KZM_SERIAL_PORTS", (std::string("/nonexistent/port0:") + name).c_str(), 1);
    ASSERT_EQ(serial_port_open(2, &port_), 0);
  }
  void TearDown() override {
    serial_port_close(port_);
    close(master_);
  }
  int master_ = -1;
  serial_port *port_ = nullptr;
};

TEST_F(SerialPort, BytesBothWaysWithoutWaiting) {
  uint8_t buffer[16];
  EXPECT_EQ(serial_port_read(port_, buffer, sizeof buffer), 0) << "nothing there: no wait";
  const uint8_t frame[] = {0x53, 0x00, 0x00, 0x69, 0x00, 0x69, 0x59};
  ASSERT_EQ(write(master_, frame, sizeof frame), (ssize_t)sizeof frame);
  for (int i = 0; i < 500 && serial_port_waiting(port_) < (int)sizeof frame; ++i) usleep(2000);
  ASSERT_EQ(serial_port_waiting(port_), (int)sizeof frame);
  ASSERT_EQ(serial_port_read(port_, buffer, sizeof buffer), (int)sizeof frame);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), std::vector<uint8_t>(frame, frame + 7));

  // Raw mode: bytes that a line discipline would change pass unchanged.
  const uint8_t raw[] = {'\r', '\n', 0x03, 0x11, 0x13, 0x7F, 0xFF};
  ASSERT_EQ(serial_port_write(port_, raw, sizeof raw, 1000), (int)sizeof raw);
  pollfd ready = {master_, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 5000), 1);
  ASSERT_EQ(read(master_, buffer, sizeof buffer), (ssize_t)sizeof raw);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), std::vector<uint8_t>(raw, raw + 7));
}

TEST_F(SerialPort, WriteToAPeerThatNeverReadsEndsAtTheTimeOut) {
  std::vector<uint8_t> bytes(1 << 20, 0x55);
  int written = serial_port_write(port_, bytes.data(), (int)bytes.size(), 50);
  EXPECT_GT(written, 0);
  EXPECT_LT(written, (int)bytes.size());
}

TEST_F(SerialPort, SettingsReachTheLineAndBadOnesAreRefused) {
  serial_port_close(port_);
  port_ = nullptr;
  const serial_settings settings = {9600, 7, SERIAL_PARITY_EVEN, 2, 1, 1, SERIAL_FLOW_NONE};
  ASSERT_EQ(serial_port_open_settings(2, &settings, &port_), 0);
  termios mode;
  ASSERT_EQ(tcgetattr(master_, &mode), 0);
  // A pseudo-terminal keeps 8 data bits without parity whatever it is
  // asked; rate and stop bits it takes.
  EXPECT_EQ(cfgetospeed(&mode), (speed_t)B9600);
  EXPECT_TRUE(mode.c_cflag & CSTOPB);
  const serial_settings bad[] = {
      {9601, 8, SERIAL_PARITY_NONE, 1, 1, 1, SERIAL_FLOW_NONE},
      {9600, 9, SERIAL_PARITY_NONE, 1, 1, 1, SERIAL_FLOW_NONE},
      {9600, 8, 3, 1, 1, 1, SERIAL_FLOW_NONE},
      {9600, 8, SERIAL_PARITY_NONE, 3, 1, 1, SERIAL_FLOW_NONE},
      {9600, 8, SERIAL_PARITY_NONE, 1, 1, 1, 3},
  };
  for (const serial_settings &b : bad) {
    serial_port *other = nullptr;
    EXPECT_EQ(serial_port_open_settings(2, &b, &other), -EINVAL);
    EXPECT_EQ(other, nullptr);
  }
}

TEST(SerialPortNames, ListEntriesAndDefault) {
  char path[64];
  setenv("KZM_SERIAL_PORTS", "/a:/b::/d", 1);
  EXPECT_EQ(serial_port_path(2, path, sizeof path), 0);
  EXPECT_STREQ(path, "/b");
  EXPECT_EQ(serial_port_path(3, path, sizeof path), -ENOENT);
  EXPECT_EQ(serial_port_path(4, path, sizeof path), 0);
  EXPECT_STREQ(path, "/d");
  EXPECT_EQ(serial_port_path(5, path, sizeof path), -ENOENT);
  EXPECT_EQ(serial_port_path(2, path, 2), -ENAMETOOLONG);
  unsetenv("KZM_SERIAL_PORTS");
  EXPECT_EQ(serial_port_path(3, path, sizeof path), 0);
  EXPECT_STREQ(path, "/dev/ttyS2");
  setenv("KZM_SERIAL_PORTS", "/dev/null", 1);
  serial_port *port = nullptr;
  EXPECT_EQ(serial_port_open(1, &port), -ENOTTY) << "not a terminal";
  EXPECT_EQ(port, nullptr);
}

}  // namespace
