// The buffer manager knows every ring; its one writer thread writes the
// queued blocks of all rings to the appenders behind them.
#include <unistd.h>

#include "kzm-heap.h"
#include "kzm-thread.h"
#include "logger/logger.h"
#include "thread/thread-boot.h"

// Moves queued output from many rings to their appenders on one thread. logger_manager_register
// links a record and its ring into g_manager.records; the writer's scan collects segments and
// builds the ready list, and write_out sends them to the record's inner appender and hands them
// back to the ring. The cond_state lock guards the record list; scan takes each ring's own lock
// inside it. The manager must be started before anything registers, and a record ends through
// release, forget or a destroying stop.
struct log_buffer_record {
  log_buffer *ring;
  log_buffer_record *next;
  log_buffer_record *next_ready;
  void *owner;
  log_appender *inner;
  void (*release)(void *owner);
  int32_t nr_segments;
  uint16_t capacity;
  uint8_t closing;
  log_segment segments[1];
};

namespace {

constexpr int32_t kNoMemory = (int32_t)0x8005000c;

struct buffer_manager {
  log_buffer_record *records;
  log_buffer_record *ready;
  int32_t cond_state;
  uint8_t stop;
  int32_t writer;
};

buffer_manager g_manager;

// Call with the cond_state lock held, since the writer walks the same list under it. A record that
// is not listed is ignored.
void unlink_record(log_buffer_record *record) {
  for (log_buffer_record **p = &g_manager.records; *p; p = &(*p)->next) {
    if (*p != record) continue;
    *p = record->next;
    return;
  }
}

bool scan() {
  g_manager.ready = nullptr;
  log_buffer_record *next;
  for (log_buffer_record *r = g_manager.records; r; r = next) {
    // Read early, because a released record can be freed, its next pointer included, before the
    // loop steps on.
    next = r->next;
    logger_buffer_lock(r->ring);
    int32_t collected = logger_buffer_collect(r->ring, r->segments, r->capacity);
    r->nr_segments = collected;
    // Once released, the record's owner may free it as soon as the ring's
    // lock is let go: touch nothing of it after that.
    if (collected < 0 && r->closing) {
      unlink_record(r);
      logger_buffer_mark_released(r->ring);
    }
    logger_buffer_unlock(r->ring);
    if (collected > 0) {
      r->next_ready = g_manager.ready;
      g_manager.ready = r;
    }
  }
  return g_manager.ready != nullptr;
}

int wait_for_work() {
  kzm_cond_state_lock(g_manager.cond_state);
  for (;;) {
    if (scan()) break;
    // Tested only after a scan finds nothing, so segments still to be collected at a stop are
    // written before the thread ends.
    if (g_manager.stop) {
      kzm_cond_state_unlock(g_manager.cond_state);
      return -1;
    }
    kzm_cond_state_wait(g_manager.cond_state, 0);
  }
  kzm_cond_state_unlock(g_manager.cond_state);
  return 1;
}

// Writes without the ring's lock, so a slow appender does not keep that lock busy; the segments go
// back only afterwards, since their data is read until then. A segment holds just data and size,
// so each block passes with time 0 and one fixed level.
void write_out(log_buffer_record *r) {
  for (int32_t s = 0; s < r->nr_segments; ++s)
    r->inner->write(r->inner, 0, LOG_LEVEL_FATAL, r->segments[s].data, r->segments[s].size);
  logger_buffer_lock(r->ring);
  logger_buffer_done(r->ring, r->segments, (uint32_t)r->nr_segments);
  logger_buffer_unlock(r->ring);
}

intptr_t writer_main(void *) {
  while (wait_for_work() == 1) {
    // Runs outside the cond_state lock. A signal sent meanwhile finds no waiter, but wait_for_work
    // scans before it sleeps, so the work is still found.
    for (log_buffer_record *r = g_manager.ready; r; r = r->next_ready) write_out(r);
    g_manager.ready = nullptr;
  }
  return 0;
}

void free_record(log_buffer_record *record) {
  logger_buffer_free(record->ring);
  record->release(record->owner);
  kzm_heap_free(record);
}

}  // namespace

extern "C" {

int32_t logger_manager_start(void) {
  g_manager.cond_state = kzm_cond_state_create();
  if (g_manager.cond_state <= 0) return kNoMemory;
  g_manager.records = g_manager.ready = nullptr;
  g_manager.stop = 0;
  int32_t tid = kzm_thread_create(writer_main, nullptr, 4096, 4);
  if (tid <= 0) {
    kzm_cond_state_destroy(g_manager.cond_state);
    g_manager.cond_state = 0;
    return tid < 0 ? tid : kNoMemory;
  }
  g_manager.writer = tid;
  return 0;
}

int logger_manager_running(void) { return g_manager.writer != 0; }

int logger_manager_is_writer(void) {
  return g_manager.writer != 0 && kzm_thread_caller_id() == g_manager.writer;
}

// Takes the lock the writer holds from its scan to its wait; otherwise a signal could fall between
// the two and be lost.
void logger_manager_signal(void) {
  kzm_cond_state_lock(g_manager.cond_state);
  kzm_cond_state_signal(g_manager.cond_state);
  kzm_cond_state_unlock(g_manager.cond_state);
}

log_buffer_record *logger_manager_register(uint16_t count, uint8_t exponent, void *owner,
                                           log_appender *inner, void (*release)(void *owner)) {
  if (!g_manager.cond_state) return nullptr;
  // The struct already contains one segment, so a count of 4 adds room for 3 more.
  uint32_t size = (uint32_t)(sizeof(log_buffer_record) + (count - 1) * sizeof(log_segment));
  log_buffer_record *r = static_cast<log_buffer_record *>(kzm_heap_alloc(nullptr, size, 0));
  if (!r) return nullptr;
  r->ring = logger_buffer_create(count, exponent);
  if (!r->ring) {
    kzm_heap_free(r);
    return nullptr;
  }
  r->owner = owner;
  r->inner = inner;
  r->release = release;
  r->capacity = count;
  r->closing = 0;
  r->nr_segments = 0;
  kzm_cond_state_lock(g_manager.cond_state);
  r->next = g_manager.records;
  g_manager.records = r;
  kzm_cond_state_signal(g_manager.cond_state);
  kzm_cond_state_unlock(g_manager.cond_state);
  return r;
}

log_buffer *logger_manager_ring(log_buffer_record *record) { return record->ring; }

// Drops a ring that never held a line, without its release function.
void logger_manager_forget(log_buffer_record *record) {
  kzm_cond_state_lock(g_manager.cond_state);
  unlink_record(record);
  kzm_cond_state_unlock(g_manager.cond_state);
  logger_buffer_free(record->ring);
  kzm_heap_free(record);
}

void logger_manager_release(log_buffer_record *record) {
  kzm_cond_state_lock(g_manager.cond_state);
  bool running = g_manager.writer != 0;
  // Lets scan unlink this record once its ring is finished. Rings closed by logger_manager_stop
  // alone keep 0 here and stay listed.
  record->closing = 1;
  kzm_cond_state_unlock(g_manager.cond_state);
  logger_buffer_close(record->ring);
  if (running) {
    // Wakes the writer, whose scan unlinks the record and marks the ring released; freeing has to
    // wait for that.
    logger_manager_signal();
    logger_buffer_wait_released(record->ring);
  } else {
    // No writer thread is left to drain it (after a fatal stop).
    kzm_cond_state_lock(g_manager.cond_state);
    unlink_record(record);
    kzm_cond_state_unlock(g_manager.cond_state);
  }
  free_record(record);
}

// Waits until the writer thread has written what the ring had queued.
void logger_manager_drain(log_buffer_record *record) {
  // The writer cannot wait for its own output, and with no writer nothing would end the wait.
  if (!g_manager.writer || kzm_thread_caller_id() == g_manager.writer) return;
  logger_manager_signal();
  log_buffer *ring = record->ring;
  logger_buffer_lock(ring);
  while (!logger_buffer_is_drained(ring)) logger_buffer_wait(ring, 10);
  logger_buffer_unlock(ring);
}

void logger_manager_stop(int destroy) {
  if (!g_manager.cond_state) return;
  kzm_cond_state_lock(g_manager.cond_state);
  for (log_buffer_record *r = g_manager.records; r; r = r->next) logger_buffer_close(r->ring);
  g_manager.stop = 1;
  kzm_cond_state_signal(g_manager.cond_state);
  kzm_cond_state_unlock(g_manager.cond_state);
  int32_t writer = g_manager.writer;
  if (writer) {
    kzm_thread_join(writer, nullptr);
    kzm_thread_destroy(writer);
    g_manager.writer = 0;
  }
  // Without destroy the records and the lock remain, so owners can still release theirs through
  // the branch for a stopped writer.
  if (!destroy) return;
  while (log_buffer_record *r = g_manager.records) {
    g_manager.records = r->next;
    logger_buffer_mark_released(r->ring);
    free_record(r);
  }
  kzm_cond_state_destroy(g_manager.cond_state);
  g_manager.cond_state = 0;
}

}  // extern "C"
