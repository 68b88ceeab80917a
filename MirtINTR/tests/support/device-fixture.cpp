#include "device-fixture.h"

#include <mutex>

namespace mirt_test {

namespace {

std::mutex g_lock;
std::vector<Bytes> g_written;

void CaptureWritten(const char *text, int length) {
  if (std::string_view(text, 3) != "WD:") return;
  std::lock_guard<std::mutex> hold(g_lock);
  g_written.push_back(ParseHexDump(text, length));
}

}  // namespace

Bytes ParseHexDump(const char *text, int length) {
  Bytes bytes;
  for (int i = 3; i + 2 < length; i += 3) bytes.push_back((uint8_t)std::stoi(std::string(text + i, 2), nullptr, 16));
  return bytes;
}

void DeviceTest::SetUp() {
  ports = OpenPorts(1);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_written.clear();
  }
  device = std::make_unique<mirt::CMirtINTR>();
  device->store.callbacks.debugLog.store(CaptureWritten);
  ASSERT_TRUE(device->link.Open(1));
}

void DeviceTest::TearDown() {
  device.reset();
  ClosePorts(ports);
}

void DeviceTest::Cycle(int count) {
  for (int i = 0; i < count; ++i) {
    device->ReceiveFrames();
    device->DriveSenders();
    device->TickSenders();
  }
  device->link.WaitWritten();
  Drain(ports[0]);
}

std::vector<Bytes> DeviceTest::Written() {
  device->link.WaitWritten();
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<Bytes> frames;
  frames.swap(g_written);
  return frames;
}

std::vector<Bytes> DeviceTest::Written(uint8_t id) {
  std::vector<Bytes> frames;
  for (Bytes &frame : Written())
    if (frame[3] == id) frames.push_back(std::move(frame));
  return frames;
}

void DeviceTest::Answer(uint8_t id, uint8_t position, Bytes payload, uint8_t flags) {
  FromBoard(Frame(flags, position, id, payload));
}

void DeviceTest::LinkUp(uint8_t server) {
  device->zlb.Enable();
  Cycle(200);
  Answer(mirt::kLinkMessageId, 0, {server});
  ASSERT_TRUE(device->zlb.InComm());
}

}  // namespace mirt_test
