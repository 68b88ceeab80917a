// Any bytes (up to 120, the rest zero) as the credit library's keep-alive
// result, through what the QC board reads of it: each target's connected
// byte and counts, the line it draws of each, and the status of all three.
// The network check takes the result only to see that a test ended.
#include <cstdio>
#include <cstring>

#include "qc/qc-keepalive.h"

namespace {

const char *const kNames[kQcKeepAliveTargets] = {"ROUTER", "CENTER", "SERVER"};

void CheckLine(const uint8_t *buffer, int32_t target) {
  char line[kQcKeepAliveLineSize];
  std::memset(line, 'x', sizeof line);
  FormatQcKeepAliveLine(buffer, target, line);
  if (!std::memchr(line, '\0', sizeof line)) __builtin_trap();
  QcKeepAliveTarget seen = ReadQcKeepAliveTarget(buffer, target);
  char name[8];
  int received = 0, sent = 0, percent = 0;
  if (std::sscanf(line, "%6s : %d / %d(%d%%)", name, &received, &sent, &percent) != 4) __builtin_trap();
  if (std::strcmp(name, kNames[target]) != 0 || received != seen.received || sent != seen.sent ||
      percent != QcPercent(seen.received, seen.sent))
    __builtin_trap();
  // An answer for every probe is 100%, none 0%, whatever the counts.
  if (seen.sent != 0 && seen.received == seen.sent && percent != 100) __builtin_trap();
  if (seen.received == 0 && percent != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > kQcKeepAliveSize) return 0;
  uint8_t buffer[kQcKeepAliveSize] = {};
  if (size) std::memcpy(buffer, data, size);
  bool all = true;
  for (int32_t target = 0; target < kQcKeepAliveTargets; ++target) {
    all = all && ReadQcKeepAliveTarget(buffer, target).connected;
    CheckLine(buffer, target);
  }
  if (all != IsQcKeepAliveConnected(buffer)) __builtin_trap();
  return 0;
}
