// A device object whose link is open on a pseudo-terminal and whose pump is
// driven cycle by cycle by the test. What the library writes is taken from
// its written-frame log, which the writer produces right before each write;
// what the board says is handed to the receiver directly.
#ifndef MIRT_TEST_DEVICE_FIXTURE_H
#define MIRT_TEST_DEVICE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/device.h"
#include "pty-ports.h"

namespace mirt_test {

using Bytes = std::vector<uint8_t>;

Bytes ParseHexDump(const char *text, int length);

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pump cycles without the pump thread's sleeps.
  void Cycle(int count = 1);
  // Frames written since the last call.
  std::vector<Bytes> Written();
  // Frames written since the last call with this id.
  std::vector<Bytes> Written(uint8_t id);
  void FromBoard(const Bytes &frame) { device->Receive(frame.data(), (int)frame.size()); }
  // The board's answer to a message of ours: flags 0 accept, 1 refuse.
  void Answer(uint8_t id, uint8_t position, Bytes payload = {}, uint8_t flags = 0);
  // Answers the link message so that the retry queues flush.
  void LinkUp(uint8_t server = 0);

  std::vector<Pty> ports;
  std::unique_ptr<mirt::CMirtINTR> device;
};

inline Bytes Frame(uint8_t flags, uint8_t position, uint8_t id, const Bytes &payload) {
  return mirt::BuildFrame(flags, position, id, payload);
}

}  // namespace mirt_test

#endif
