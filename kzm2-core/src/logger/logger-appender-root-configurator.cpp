// Builds a logger's appender tree from its node: a protecting root over a
// multi appender over the leaves (or the buffered appender).
#include "kzm-property.h"
#include "logger/logger.h"

namespace {

// Turns a node's settings into an appender tree. logger_root_configure reads sz_buf and picks a
// constructor table; logger_collect runs it and joins the results under a multi appender, and a
// root goes on top. With a buffer, logger_buffered_configure makes a nested collection of the
// leaves behind the buffered appender, while the network log forwarder stays beside it.
// logger_collect takes a null result without a negative error as a part that is switched off.
constexpr uint32_t kMaxCollected = 4;
constexpr uint32_t kRingBlocks = 4;
// Lines pass through the writer thread by default; a host that must see a
// line at once flushes (log_ctl LOG_CTL_FLUSH) or configures "sz_buf" 0.
constexpr uint32_t kDefaultBufferSize = 4096;

// The table rows address these fields by byte offset, 0 and 4, so the layout and the tables must
// change together.
struct buffer_keys {
  uint32_t sz_buf;
  uint16_t output_delay;
};

const psmap_row kSizeTable[] = {
    {PSMAP_TYPE_U32, 1, 0, 4, "sz_buf", {.value = kDefaultBufferSize}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

const psmap_row kBufferTable[] = {
    {PSMAP_TYPE_U32, 1, 0, 4, "sz_buf", {.value = kDefaultBufferSize}},
    {PSMAP_TYPE_U16, 1, 4, 2, "output_delay", {.value = 10}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

void release_all(log_appender **collected, uint32_t count) {
  while (count > 0) logger_appender_release(collected[--count]);
}

const log_appender_ctor kLeaves[] = {logger_console_create, logger_vexlo_create,
                                     logger_file_create};
const log_appender_ctor kBuffered[] = {logger_buffered_configure, logger_netlog_forwarder_create};
const log_appender_ctor kDirect[] = {logger_console_create, logger_vexlo_create,
                                     logger_file_create, logger_netlog_forwarder_create};

}  // namespace

extern "C" {

// A ring needs at least one byte per block.
int logger_buffer_size_valid(uint32_t sz_buf) { return sz_buf == 0 || sz_buf >= kRingBlocks; }

log_appender *logger_collect(const log_appender_ctor *ctors, uint32_t count, void *node,
                             void *own, int32_t *error) {
  log_appender *collected[kMaxCollected];
  uint32_t n = 0;
  *error = 0;
  // The limit on n keeps collected in bounds and within the four members logger_multi_create
  // accepts.
  for (uint32_t i = 0; i < count && n < kMaxCollected; ++i) {
    log_appender *a = ctors[i](node, own, error);
    if (a) {
      collected[n++] = a;
    } else if (*error < 0) {
      release_all(collected, n);
      return nullptr;
    }
  }
  *error = 0;
  // Nothing enabled is not an error: logger_buffered_configure passes the null on, and
  // logger_root_configure builds a dummy instead.
  if (n == 0) return nullptr;
  log_appender *multi = logger_multi_create(collected, n);
  if (!multi) {
    release_all(collected, n);
    *error = LOG_ERROR_NOMEM;
  }
  return multi;
}

log_appender *logger_buffered_configure(void *node, void *own, int32_t *error) {
  buffer_keys keys;
  if (logger_read_table(node, &keys, kBufferTable) < 0 || !logger_buffer_size_valid(keys.sz_buf)) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  log_appender *multi = logger_collect(kLeaves, 3, node, own, error);
  if (!multi) return nullptr;
  // Caps the delay: a configured 5000 becomes 1000.
  uint32_t delay = keys.output_delay > 1000 ? 1000 : keys.output_delay;
  log_appender *buffered = logger_buffered_create(multi, keys.sz_buf, delay);
  if (!buffered) {
    logger_appender_release(multi);
    *error = LOG_ERROR_NOMEM;
  }
  return buffered;
}

log_appender *logger_root_configure(void *node, void *own, int32_t *error) {
  buffer_keys keys;
  // kSizeTable has a row for sz_buf alone, so keys.output_delay must not be read in this function.
  if (logger_read_table(node, &keys, kSizeTable) < 0 || !logger_buffer_size_valid(keys.sz_buf)) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  bool buffered = keys.sz_buf != 0;
  log_appender *multi = buffered ? logger_collect(kBuffered, 2, node, own, error)
                                 : logger_collect(kDirect, 4, node, own, error);
  if (!multi && *error < 0) return nullptr;
  log_appender *top;
  if (!multi) top = logger_dummy_create();
  else top = buffered ? logger_root_create(multi) : logger_root_exclusive_create(multi);
  if (!top) {
    // multi is null if it was the dummy that failed, which the release accepts; a root that could
    // not be made has not taken multi over.
    logger_appender_release(multi);
    *error = LOG_ERROR_NOMEM;
  }
  return top;
}

}  // extern "C"
