// Log records the e-money callers create and hand to log requests.
#include <cstring>

#include "kzm-heap.h"
#include "ov3-ovcoin.h"

namespace {

void *zeroed(uint32_t size) {
  void *block = kzm_heap_alloc(nullptr, size, 0);
  if (block) std::memset(block, 0, size);
  return block;
}

}  // namespace

ovcoin_log *ov3_ovcoin_log_create(void) {
  auto *log = static_cast<ovcoin_log *>(zeroed(sizeof(ovcoin_log)));
  if (log) log->detail.capacity = OVCOIN_LOG_HISTORY;
  return log;
}

ovcoin_log_detail *ov3_ovcoin_log_create2(void) {
  auto *log = static_cast<ovcoin_log_detail *>(zeroed(sizeof(ovcoin_log_detail)));
  if (log) log->capacity = OVCOIN_LOG_HISTORY;
  return log;
}

void ov3_ovcoin_log_destroy(void *log) { kzm_heap_free(log); }
