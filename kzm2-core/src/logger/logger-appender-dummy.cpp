// Dummy appender: level 0, so nothing passes; also the do-nothing
// operations that a root puts on an inner appender it has destroyed.
#include "kzm-heap.h"
#include "logger/logger.h"

namespace {

void dummy_destroy(log_appender *) {}
void dummy_write(log_appender *, uint32_t, uint32_t, const void *, uint32_t) {}
int32_t dummy_ctl(log_appender *, int32_t, void *) { return 0; }

}  // namespace

extern "C" {

void logger_appender_disarm(log_appender *appender) {
  appender->destroy = dummy_destroy;
  appender->write = dummy_write;
  appender->ctl = dummy_ctl;
}

log_appender *logger_dummy_create(void) {
  log_appender *a = static_cast<log_appender *>(kzm_heap_alloc(nullptr, sizeof *a, 0));
  if (a) logger_appender_disarm(a);
  return a;
}

}  // extern "C"
