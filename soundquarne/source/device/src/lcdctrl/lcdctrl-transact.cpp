// Opening the port and running transactions: a line out, its echo and one
// reply back within 200 ms, up to five attempts 30 ms apart. A ring that
// fills without a line feed is cleared and costs the attempt; a reply that
// is not "OK" is taken as the answer only on a first attempt.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lcdctrl.h"
#include "lcdctrl/lcdctrl-ring.h"
#include "serial-port.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kWindowMs = 200;
const int kRetryPauseMs = 30;
const int kWriteTimeoutMs = 200;

int ReadPort(void *source, void *buffer, int count) {
  return serial_port_read(static_cast<serial_port *>(source), buffer, count);
}

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

int LeftMs(Clock::time_point t0) {
  int left = kWindowMs - ElapsedMs(t0);
  return left > 0 ? left : 0;
}

// One line within timeout_ms (at least one pass); 0 or -1.
int ReadLine(LcdCtrlDevice *device, char *out, size_t size, int timeout_ms) {
  Clock::time_point start = Clock::now();
  for (;;) {
    LcdCtrlBufferFill(&device->ring, ReadPort, device->port);
    if (LcdCtrlBufferGetLine(&device->ring, out, size) == 0) return 0;
    if (LcdCtrlBufferIsFull(&device->ring)) {
      LcdCtrlBufferClear(&device->ring);
      return -1;
    }
    if (ElapsedMs(start) >= timeout_ms) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool EchoMatches(const char *text, int32_t length, const char *echo) {
  char expected = text[0] == '0' ? '9' : static_cast<char>(text[0] - 1);
  size_t echo_length = std::strlen(echo);
  return echo_length == static_cast<size_t>(length) && echo[0] == expected &&
         std::memcmp(echo + 1, text + 1, static_cast<size_t>(length) - 1) == 0;
}

// One attempt: true when it answered.
bool Attempt(LcdCtrlDevice *device, const char *text, int32_t length, char *echo, size_t echo_size, char *reply,
             size_t reply_size, int failures) {
  if (serial_port_write(device->port, text, length, kWriteTimeoutMs) != length) return false;
  Clock::time_point t0 = Clock::now();
  if (ReadLine(device, echo, echo_size, LeftMs(t0)) != 0 || !EchoMatches(text, length, echo)) return false;
  if (ReadLine(device, reply, reply_size, LeftMs(t0)) != 0) return false;
  return LcdCtrlIsOk(reply) || failures == 0;
}

// The port number of "COMn".
int PortNumber(const char *name) {
  if (!name || std::strncmp(name, "COM", 3) != 0 || !name[3]) return -1;
  char *end = nullptr;
  long number = std::strtol(name + 3, &end, 10);
  if (*end || number < SERIAL_PORT_MIN || number > SERIAL_PORT_MAX) return -1;
  return static_cast<int>(number);
}

}  // namespace

int32_t LcdCtrlOpen(LcdCtrlDevice *device, const char *portName) {
  device->port = nullptr;
  LcdCtrlBufferClear(&device->ring);
  device->transactions = device->failedAttempts = device->failedTransactions = 0;
  int number = PortNumber(portName);
  const serial_settings settings = {9600, 8, SERIAL_PARITY_NONE, 1, 1, 1, SERIAL_FLOW_NONE};
  if (number < 0 || serial_port_open_settings(number, &settings, &device->port) != 0) return -1;
  serial_port_purge(device->port);
  return 0;
}

int32_t LcdCtrlClose(LcdCtrlDevice *device) {
  std::lock_guard<std::mutex> lock(device->mutex);
  serial_port_close(device->port);
  device->port = nullptr;
  return 0;
}

bool LcdCtrlIsOpen(const LcdCtrlDevice *device) { return device->port != nullptr; }

int32_t LcdCtrlTransact(LcdCtrlDevice *device, const char *text, int32_t length, char *echo, size_t echoSize,
                        char *reply, size_t replySize) {
  if (!device || !text || length <= 0 || length >= LCDCTRL_LINE_SIZE) return -1;
  char local_echo[LCDCTRL_LINE_SIZE], local_reply[LCDCTRL_LINE_SIZE];
  if (!echo || echoSize == 0) echo = local_echo, echoSize = sizeof local_echo;
  if (!reply || replySize == 0) reply = local_reply, replySize = sizeof local_reply;
  std::lock_guard<std::mutex> lock(device->mutex);
  if (!device->port) return -1;
  int failures = 0;
  while (!Attempt(device, text, length, echo, echoSize, reply, replySize, failures)) {
    if (++failures == LCDCTRL_ATTEMPTS) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
    LcdCtrlBufferClear(&device->ring);
    serial_port_purge(device->port);
  }
  device->transactions += 1;
  device->failedAttempts += failures;
  if (failures == LCDCTRL_ATTEMPTS) device->failedTransactions += 1;
  return failures == LCDCTRL_ATTEMPTS ? -1 : 0;
}
