#include "link/serial-link.h"

#include <chrono>

#include "link/frame.h"

namespace mirt {

namespace {

// The port's own write time-out: 10 s plus 1 ms per byte.
int WriteTimeout(size_t length) { return 10000 + (int)length; }

// An 8-bit byte at 115200 baud takes just under 1/8 ms.
std::chrono::milliseconds LineTime(size_t length) {
  return std::chrono::milliseconds((length + 7) / 8);
}

}  // namespace

SerialLink::SerialLink(DeviceDataStore &store) : store_(store) {
  queue_.reserve(128);
  writer_ = std::thread(&SerialLink::WriterThread, this);
}

SerialLink::~SerialLink() {
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    writerRun_ = false;
  }
  wake_.notify_all();
  writer_.join();
  Close();
}

bool SerialLink::Open(int number) {
  std::unique_lock<std::shared_mutex> hold(portLock_);
  if (port_) serial_port_close(port_);
  port_ = nullptr;
  bool opened = serial_port_open(number, &port_) == 0;
  open_.store(opened);
  return opened;
}

void SerialLink::Close() {
  std::unique_lock<std::shared_mutex> hold(portLock_);
  open_.store(false);
  serial_port_close(port_);
  port_ = nullptr;
}

void SerialLink::Send(std::vector<uint8_t> frame) {
  if (!IsOpen()) return;
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    queue_.push_back(std::move(frame));
  }
  wake_.notify_one();
}

void SerialLink::WaitWritten() {
  std::unique_lock<std::mutex> hold(queueLock_);
  written_.wait(hold, [this] { return queue_.empty() && !writing_; });
}

int SerialLink::BytesWaiting() {
  std::shared_lock<std::shared_mutex> hold(portLock_);
  if (!IsOpen() || !port_) return 0;
  return serial_port_waiting(port_);
}

int SerialLink::Read(uint8_t *buffer, int count) {
  std::shared_lock<std::shared_mutex> hold(portLock_);
  if (!port_) return 0;
  int n = serial_port_read(port_, buffer, count);
  return n > 0 ? n : 0;
}

void SerialLink::Purge() {
  std::shared_lock<std::shared_mutex> hold(portLock_);
  if (port_) serial_port_purge(port_);
}

void SerialLink::WriterThread() {
  std::unique_lock<std::mutex> hold(queueLock_);
  while (writerRun_) {
    if (queue_.empty()) {
      wake_.wait(hold);
      continue;
    }
    std::vector<std::vector<uint8_t>> batch;
    batch.swap(queue_);
    writing_ = true;
    hold.unlock();
    for (const auto &frame : batch) WriteFrame(frame);
    hold.lock();
    writing_ = false;
    written_.notify_all();
  }
  // Frames still queued at the end are dropped with the link.
  queue_.clear();
  written_.notify_all();
}

void SerialLink::WriteFrame(const std::vector<uint8_t> &frame) {
  if (MirtDebugLogFn log = store_.callbacks.debugLog.load()) {
    std::string text = HexDump("WD:", frame.data(), (int)frame.size());
    log(text.data(), (int)text.size());
  }
  {
    std::shared_lock<std::shared_mutex> hold(portLock_);
    if (port_) serial_port_write(port_, frame.data(), (int)frame.size(), WriteTimeout(frame.size()));
  }
  std::this_thread::sleep_for(LineTime(frame.size()));
}

}  // namespace mirt
