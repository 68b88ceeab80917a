// Drop counts are logged at most once every 60 frames, and only when they
// rose since the last line.
#include "drop-counts.h"

#include "kzm-log.h"

namespace {
const int32_t kFramesPerLine = 60;
}

int32_t DropCounts::Total() const {
  int32_t total = 0;
  for (int32_t count : counts_) total += count;
  return total;
}

void DropCounts::Tick() {
  if (++frames_ < kFramesPerLine) return;
  frames_ = 0;
  int32_t total = Total();
  if (total == logged_) return;
  logged_ = total;
  log_warning(module_, "dropped: key %d, length %d, checksum %d, product id %d, sender %d, size %d",
              counts_[kDropKey], counts_[kDropLength], counts_[kDropChecksum], counts_[kDropProductId],
              counts_[kDropSender], counts_[kDropSize]);
}

void DropCounts::Clear() {
  for (int32_t &count : counts_) count = 0;
  logged_ = 0;
  frames_ = 0;
}
