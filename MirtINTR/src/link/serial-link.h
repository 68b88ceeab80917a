// The board's port with its write queue. Frames are written by a thread of
// their own, paced so that one frame has left the line before the next
// starts; the pump and the link thread only queue them.
#ifndef MIRT_SERIAL_LINK_H
#define MIRT_SERIAL_LINK_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "serial-port.h"
#include "store/data-store.h"

namespace mirt {

class SerialLink {
 public:
  explicit SerialLink(DeviceDataStore &store);
  ~SerialLink();
  SerialLink(const SerialLink &) = delete;
  SerialLink &operator=(const SerialLink &) = delete;

  bool IsOpen() const { return open_.load(); }
  bool Open(int number);
  void Close();

  // Queues a frame while the port is open; frames for a closed port are
  // not kept.
  void Send(std::vector<uint8_t> frame);
  // Waits until every queued frame has been written.
  void WaitWritten();

  // Bytes the port holds for reading: 0 while closed, negative on failure.
  int BytesWaiting();
  int Read(uint8_t *buffer, int count);
  void Purge();

 private:
  void WriterThread();
  void WriteFrame(const std::vector<uint8_t> &frame);

  DeviceDataStore &store_;
  std::atomic<bool> open_{false};
  std::shared_mutex portLock_;
  serial_port *port_ = nullptr;

  std::mutex queueLock_;
  std::condition_variable wake_, written_;
  std::vector<std::vector<uint8_t>> queue_;
  bool writing_ = false;
  bool writerRun_ = true;
  std::thread writer_;
};

}  // namespace mirt

#endif
