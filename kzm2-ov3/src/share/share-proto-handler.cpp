// Transfer steps every handler shares: the copy loop with its per-second
// byte budget, and the evaluation of what was written.
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-proto-handler";
constexpr int32_t kPiece = 16384;
constexpr int32_t kSmallPiece = 1024;
constexpr uint64_t kFirstProgress = 1000, kProgressEvery = 10000;

void log_progress(const char *name, const char *what, uint64_t started, int32_t count,
                  int32_t total) {
  if (!name || !share_log_on(SHARE_LOG_MISC)) return;
  uint64_t elapsed = kzm_time_get_msec() - started;
  // In the first second the plain count stands in for the rate, which avoids dividing by a tiny or
  // zero time. After 1500 ms, 3000000 bytes give 2000000 per second.
  uint64_t rate = elapsed > 1000 ? (uint64_t)count * 1000 / elapsed : (uint64_t)count;
  if (total == kShareSizeUnknown) {
    log_misc(name, "%s ----%% %{size}[byte], %{size}[byte/sec]", what, (uint64_t)count, rate);
  } else {
    // Adding 0.5 and cutting to an integer rounds to a whole percent: 2 of 3 is 66.67, then 67.17,
    // shown as 67.0. An empty file shows 100.
    double percent = total > 0 ? (double)(int64_t)((double)count * 100.0 / total + 0.5) : 100.0;
    log_misc(name, "%s %4.1f%% %{size}/%{size}[byte], %{size}[byte/sec]", what, percent,
             (uint64_t)count, (uint64_t)total, rate);
  }
}

}  // namespace

// Calls step until the total is reached, step returns 0 or an error, or go_on refuses. The count
// starts at the bytes already held, and the return value is the final count including them, or a
// negative error.
int32_t share_proto_copy(void *ctx, const char *log_name,
                         int32_t (*step)(void *ctx, uint8_t *buffer, int32_t size),
                         bool (*go_on)(void *ctx), const uint32_t *limit, int32_t count,
                         int32_t total) {
  uint8_t local[kSmallPiece];
  uint8_t *buffer = static_cast<uint8_t *>(ov3_malloc(kPiece));
  int32_t size = buffer ? kPiece : kSmallPiece;
  if (!buffer) buffer = local;
  SHARE_LOG(SHARE_LOG_MISC, kModule, "limit=%u, sz=%u/%u", __atomic_load_n(limit, __ATOMIC_RELAXED),
            (unsigned)count, (unsigned)total);
  uint64_t started = kzm_time_get_msec(), next_progress = started + kFirstProgress;
  int32_t result = 0;
  bool ended = false;
  while (!ended) {
    if (!go_on(ctx)) {
      result = SHARE_ERR(SC_CONNABORTED);
      break;
    }
    // Read again on each round, so a changed limit takes effect with the next one-second budget.
    uint32_t configured = __atomic_load_n(limit, __ATOMIC_RELAXED);
    // No limit: one buffer per round with no wait.
    int64_t budget = configured ? configured : size;
    uint64_t second_end = kzm_time_get_msec() + 1000;
    while (budget > 0) {
      // With a limit of 40000 and full reads, one round takes 16384, 16384 and 7232 bytes, then
      // sleeps for the rest of its second.
      int32_t chunk = budget < size ? (int32_t)budget : size;
      if (total != kShareSizeUnknown) {
        // Checked before step is called, so a file that is already complete ends without a read,
        // and a read never goes past the total.
        if (total - count < 1) {
          ended = true;
          break;
        }
        if (chunk > total - count) chunk = total - count;
      }
      int32_t n = step(ctx, buffer, chunk);
      if (n < 1) {
        if (n < 0) SHARE_LOG(SHARE_LOG_MISC, kModule, "op ret=%x(%{errstr})", (unsigned)n, n);
        // A 0 here is a normal end even when bytes are missing; the caller gets the short count,
        // and the evaluation has to notice it.
        result = n;
        ended = true;
        break;
      }
      budget -= n;
      count += n;
    }
    uint64_t now = kzm_time_get_msec();
    if (now >= next_progress) {
      log_progress(log_name, "downloading ", started, count, total);
      next_progress = now + kProgressEvery;
    }
    if (!ended && configured && now < second_end) kzm_thread_delay(second_end - now);
  }
  if (buffer != local) ov3_free(buffer);
  log_progress(log_name, "result", started, count, total);
  return result < 0 ? result : count;
}

// Takes over op and closes it on both outcomes, so callers must drop their pointer. Returns 0 when
// the content passed and 1 otherwise, which handlers hand on as their own result.
int32_t share_proto_eval(share_fscache_entry *e, share_fileop *op, int32_t *reason) {
  uint8_t md5[16];
  share_fileop_digest(op, md5);
  uint32_t checked = share_fscache_entry_eval(e, md5);
  int32_t result = 1;
  // Of the other values, 3 is a sum mismatch, 1 and 2 mean incomplete, and anything higher is
  // reported as stopped.
  if (checked == 0) {
    result = 0;
    *reason = SHARE_REASON_DONE;
    share_entry_lock(e);
    // The entry takes the source's stamp only once its content has passed the check.
    e->timestamp = e->source.timestamp;
    share_entry_unlock(e);
  } else {
    *reason = checked == 3 ? SHARE_REASON_SUM : checked <= 2 ? SHARE_REASON_INCOMPLETE : SHARE_REASON_STOPPED;
  }
  SHARE_LOG(SHARE_LOG_MISC, kModule, "eval result=%u, reason=%u", (unsigned)result, (unsigned)*reason);
  share_fileop_close(op);
  return result;
}
