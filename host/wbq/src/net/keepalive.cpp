#include "net/keepalive.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "net/net.h"

namespace wbq {

namespace {

// Bounded so a target that never answers holds a test, and a stop, for
// little more than a second.
constexpr int kConnectWaitMs = 1000;
constexpr int kAnswerWaitMs = 200;
constexpr int kSentAt = 24, kReceivedAt = 28;
constexpr uint8_t kProbe[4] = {'K', 'A', 'L', 'V'};

struct TargetCounts {
  bool connected = false;
  int32_t sent = 0;
  int32_t received = 0;
};

enum class Phase { kNone, kBusy, kDone };

struct KeepAlive {
  std::mutex control;  // one request, stop or reset at a time: they join the worker
  std::mutex mutex;
  std::thread worker;
  std::atomic<bool> stopping{false};
  wbq_host_target targets[WBQ_KEEPALIVE_TARGETS] = {};
  TargetCounts counts[WBQ_KEEPALIVE_TARGETS];
  Phase phase = Phase::kNone;
};

KeepAlive &keepalive() {
  static KeepAlive *instance = new KeepAlive();
  return *instance;
}

bool connect_within(int fd, const wbq_host_target &target) {
  sockaddr_in sa = inet_endpoint(target.address, target.port);
  if (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0) return true;
  if (errno != EINPROGRESS || !wait_ready(fd, POLLOUT, kConnectWaitMs)) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// One probe of a target: connected, and the probe sent and answered.
TargetCounts probe(const wbq_host_target &target) {
  TargetCounts seen;
  if (target.address == 0 || target.port == 0) return seen;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return seen;
  if (connect_within(fd, target)) {
    seen.connected = true;
    if (send(fd, kProbe, sizeof kProbe, MSG_NOSIGNAL) == sizeof kProbe) {
      seen.sent = 1;
      uint8_t answer[64];
      if (wait_ready(fd, POLLIN, kAnswerWaitMs) && recv(fd, answer, sizeof answer, 0) > 0) seen.received = 1;
    }
  }
  close(fd);
  return seen;
}

void run_test(KeepAlive *k, const wbq_host_target *targets) {
  TargetCounts seen[WBQ_KEEPALIVE_TARGETS];
  for (int i = 0; i < WBQ_KEEPALIVE_TARGETS && !k->stopping; ++i) seen[i] = probe(targets[i]);
  std::lock_guard<std::mutex> lock(k->mutex);
  // A stopped test leaves no half result.
  if (k->stopping) {
    k->phase = Phase::kNone;
    return;
  }
  for (int i = 0; i < WBQ_KEEPALIVE_TARGETS; ++i) {
    k->counts[i].connected = seen[i].connected;
    k->counts[i].sent += seen[i].sent;
    k->counts[i].received += seen[i].received;
  }
  k->phase = Phase::kDone;
}

void write_count(uint8_t *at, int32_t value) { std::memcpy(at, &value, sizeof value); }

// Joins a finished or stopping worker; called without the lock, which the
// worker takes at its end.
void join_worker(KeepAlive &k) {
  if (k.worker.joinable()) k.worker.join();
}

void stop_worker(KeepAlive &k) {
  k.stopping = true;
  join_worker(k);
  k.stopping = false;
}

}  // namespace

void keepalive_stop() {
  KeepAlive &k = keepalive();
  std::lock_guard<std::mutex> control(k.control);
  stop_worker(k);
}

void keepalive_reset(const wbq_host_target targets[WBQ_KEEPALIVE_TARGETS]) {
  KeepAlive &k = keepalive();
  std::lock_guard<std::mutex> control(k.control);
  stop_worker(k);
  std::lock_guard<std::mutex> lock(k.mutex);
  std::memcpy(k.targets, targets, sizeof k.targets);
  for (TargetCounts &counts : k.counts) counts = TargetCounts();
  k.phase = Phase::kNone;
}

int keepalive_request(bool restart) {
  KeepAlive &k = keepalive();
  std::lock_guard<std::mutex> control(k.control);
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.phase == Phase::kBusy) return WBQ_ERR_STATE;
  }
  join_worker(k);
  std::lock_guard<std::mutex> lock(k.mutex);
  if (restart)
    for (TargetCounts &counts : k.counts) counts = TargetCounts();
  k.phase = Phase::kBusy;
  k.worker = std::thread(run_test, &k, k.targets);
  return WBQ_OK;
}

int keepalive_wait(uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE]) {
  KeepAlive &k = keepalive();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (k.phase == Phase::kNone) return WBQ_KEEPALIVE_NONE;
  if (k.phase == Phase::kBusy) return WBQ_WAIT_BUSY;
  std::memset(result, 0, WBQ_KEEPALIVE_RESULT_SIZE);
  for (int i = 0; i < WBQ_KEEPALIVE_TARGETS; ++i) {
    uint8_t *record = result + WBQ_KEEPALIVE_RECORD_SIZE * i;
    record[0] = k.counts[i].connected ? 1 : 0;
    write_count(record + kSentAt, k.counts[i].sent);
    write_count(record + kReceivedAt, k.counts[i].received);
  }
  return WBQ_WAIT_DONE;
}

}  // namespace wbq
