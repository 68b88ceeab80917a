/*
 * Decodes the raw result buffer of the keep-alive test into one record per target and formats the
 * board's network lines from it. The readers work on the caller's buffer and keep no state, so the
 * target index must stay within 0 to 2. The restart helper talks to the library itself and throws
 * away the result it waited for.
 */
#include "qc/qc-keepalive.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kSentAt = 24, kReceivedAt = 28;
const char *const kTargetNames[kQcKeepAliveTargets] = {"ROUTER", "CENTER", "SERVER"};

int32_t ReadInt(const uint8_t *bytes) {
  // The counts are copied out byte by byte because the buffer promises no alignment for an
  // int32_t; they are read in the machine's own byte order.
  int32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

QcKeepAliveTarget ReadQcKeepAliveTarget(const uint8_t *buffer, int32_t target) {
  const uint8_t *record = buffer + kQcKeepAliveRecord * target;
  return {record[0] != 0, ReadInt(record + kSentAt), ReadInt(record + kReceivedAt)};
}

bool IsQcKeepAliveConnected(const uint8_t *buffer) {
  for (int32_t target = 0; target < kQcKeepAliveTargets; ++target)
    if (!ReadQcKeepAliveTarget(buffer, target).connected) return false;
  return true;
}

int32_t QcPercent(int32_t part, int32_t whole) {
  return whole ? (int32_t)((int64_t)part * 100 / whole) : 0;
}

void FormatQcKeepAliveLine(const uint8_t *buffer, int32_t target, char *out) {
  QcKeepAliveTarget seen = ReadQcKeepAliveTarget(buffer, target);
  std::snprintf(out, kQcKeepAliveLineSize, "%s : %d / %d(%d%%)", kTargetNames[target], (int)seen.received,
                (int)seen.sent, (int)QcPercent(seen.received, seen.sent));
}

bool RestartKeepAliveTestWhenIdle() {
  uint8_t waited_out[kQcKeepAliveSize];
  if (wbq_keepalive_test_request_wait(waited_out) == WBQ_WAIT_BUSY) return false;
  wbq_keepalive_test_request(1);
  return true;
}
