#include "qc/qc-keepalive.h"

#include <cstring>

namespace {

constexpr int32_t kSentAt = 24, kReceivedAt = 28;

int32_t ReadInt(const uint8_t *bytes) {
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
