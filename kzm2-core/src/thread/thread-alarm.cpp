// The alarm service: one thread that sleeps until the earliest armed alarm
// is due and then runs the due procedures outside the service lock.
#include <stdint.h>

#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "thread/alarm.h"
#include "sysdep/sysdep.h"
#include "thread/thread-boot.h"

struct kzm_alarm {
  int64_t due; /* 0: not armed */
  uint64_t interval;
  kzm_alarm *prev;
  kzm_alarm *next; /* also links the free list */
  kzm_alarm *due_next;
  kzm_alarm_proc proc;
  void *arg;
  uint8_t is_proc;
  uint8_t listed;
  uint8_t dead;
  uint8_t released; /* freed by its owner while a pass held it */
};

namespace {

struct alarm_service {
  sysdep_lock lock;
  kzm_alarm *active;
  kzm_alarm *free_list;
  uint32_t total;
  uint32_t in_use;
  uint32_t max_used;
  int64_t next_wake; /* 0: nothing armed */
  uint8_t stop;
  uint8_t running;
  kzm_alarm *current; /* whose procedure runs now */
};

alarm_service g_service;
thread_local bool t_on_service_thread;

int64_t tick_now() { return (int64_t)kzm_time_get_msec(); }

bool has_come(int64_t t, int64_t now) { return now - t >= 0; }
bool is_earlier(int64_t t, int64_t u) { return t - u < 0; }

// List and pool helpers; all run under the service lock.

kzm_alarm *take_record() {
  kzm_alarm *a = g_service.free_list;
  if (!a) return nullptr;
  g_service.free_list = a->next;
  g_service.in_use += 1;
  if (g_service.max_used < g_service.in_use) g_service.max_used = g_service.in_use;
  return a;
}

void return_record(kzm_alarm *a) {
  a->next = g_service.free_list;
  g_service.free_list = a;
  g_service.in_use -= 1;
}

void link_front(kzm_alarm *a) {
  a->prev = nullptr;
  a->next = g_service.active;
  if (a->next) a->next->prev = a;
  g_service.active = a;
  a->listed = 1;
}

void unlink(kzm_alarm *a) {
  if (a->prev) a->prev->next = a->next;
  else g_service.active = a->next;
  if (a->next) a->next->prev = a->prev;
  a->prev = a->next = nullptr;
  a->listed = 0;
}

void note_wake(int64_t due) {
  if (g_service.next_wake == 0 || is_earlier(due, g_service.next_wake))
    g_service.next_wake = due;
}

// Frees dead records, drops unarmed ones and finds the earliest due tick.
void rebuild() {
  g_service.next_wake = 0;
  kzm_alarm *next;
  for (kzm_alarm *a = g_service.active; a; a = next) {
    next = a->next;
    if (a->dead) {
      unlink(a);
      return_record(a);
    } else if (a->due == 0) {
      unlink(a);
    } else {
      note_wake(a->due);
    }
  }
}

void wait_for_next() {
  if (g_service.next_wake == 0) {
    sysdep_lock_wait(&g_service.lock, 0);
    return;
  }
  int64_t left = g_service.next_wake - tick_now();
  if (left > 0) sysdep_lock_wait(&g_service.lock, (uint64_t)left);
}

// Re-arms the due alarms and returns them, the earliest listed first.
kzm_alarm *collect(int64_t now) {
  kzm_alarm *due_list = nullptr;
  for (kzm_alarm *a = g_service.active; a; a = a->next) {
    if (a->due == 0 || !has_come(a->due, now)) continue;
    if (a->is_proc) a->dead = 1;
    else a->due = now + (int64_t)a->interval;
    a->due_next = due_list;
    due_list = a;
  }
  return due_list;
}

// An alarm freed while the pass holds it is skipped: its argument may be
// gone. One freed while its procedure runs is waited for by the freeing
// thread, woken here.
void run_due(kzm_alarm *due_list, int64_t now) {
  for (kzm_alarm *a = due_list; a; a = a->due_next) {
    sysdep_lock_enter(&g_service.lock);
    if (g_service.stop) {
      sysdep_lock_leave(&g_service.lock);
      return;
    }
    if (a->released) {
      sysdep_lock_leave(&g_service.lock);
      continue;
    }
    g_service.current = a;
    sysdep_lock_leave(&g_service.lock);
    uint8_t keep = a->proc(a->arg, (uint64_t)now, a);
    sysdep_lock_enter(&g_service.lock);
    g_service.current = nullptr;
    if (!keep) a->due = 0;
    sysdep_lock_wake_all(&g_service.lock);
    sysdep_lock_leave(&g_service.lock);
  }
}

intptr_t service_main(void *) {
  t_on_service_thread = true;
  sysdep_lock_enter(&g_service.lock);
  while (!g_service.stop) {
    g_service.running = 0;
    rebuild();
    wait_for_next();
    if (g_service.stop) break;
    int64_t now = tick_now();
    kzm_alarm *due_list = collect(now);
    g_service.running = 1;
    sysdep_lock_leave(&g_service.lock);
    run_due(due_list, now);
    sysdep_lock_enter(&g_service.lock);
  }
  sysdep_lock_leave(&g_service.lock);
  return 0;
}

void *align16(void *p) { return (void *)(((uintptr_t)p + 15) & ~(uintptr_t)15); }

void build_pool(kzm_alarm *records, uint16_t count) {
  g_service.free_list = nullptr;
  for (uint32_t i = count; i-- > 0;) {
    records[i] = kzm_alarm{};
    records[i].next = g_service.free_list;
    g_service.free_list = &records[i];
  }
  g_service.total = count;
  g_service.in_use = 0;
  g_service.max_used = 0;
  g_service.active = nullptr;
  g_service.next_wake = 0;
  g_service.stop = 0;
  g_service.running = 0;
  g_service.current = nullptr;
}

void start_service_thread() {
  switch (kzm_thread_service_start(service_main, nullptr)) {
    case 0:
      return;
    case KZM_THREAD_SERVICE_ETASK:
      log_fatal("alarm", "boot: cannot initialize alarm task");
    case KZM_THREAD_SERVICE_ERECORD:
      log_fatal("alarm", "boot: cannot initialize alarm thread");
    default:
      log_fatal("alarm", "boot: cannot start alarm thread");
  }
}

}  // namespace

extern "C" {

kzm_alarm *kzm_alarm_new(kzm_alarm_proc proc, void *arg, uint8_t run_once) {
  sysdep_lock_enter(&g_service.lock);
  kzm_alarm *a = take_record();
  if (a) {
    a->due = 0;
    a->interval = 0;
    a->proc = proc;
    a->arg = arg;
    a->is_proc = run_once;
    a->listed = 0;
    a->dead = 0;
    a->released = 0;
    a->prev = a->next = a->due_next = nullptr;
  }
  sysdep_lock_leave(&g_service.lock);
  return a;
}

uint8_t kzm_alarm_arm(kzm_alarm *alarm, uint64_t msec, uint8_t keep_if_armed) {
  int64_t now = tick_now();
  sysdep_lock_enter(&g_service.lock);
  if (!alarm->listed) link_front(alarm);
  int64_t old = alarm->due;
  if (!(keep_if_armed && old != 0)) {
    alarm->due = now + (int64_t)msec;
    alarm->interval = msec;
    if (!g_service.running &&
        (g_service.next_wake == 0 || is_earlier(alarm->due, g_service.next_wake))) {
      g_service.next_wake = alarm->due;
      sysdep_lock_wake_one(&g_service.lock);
    }
  }
  sysdep_lock_leave(&g_service.lock);
  return old != 0;
}

uint8_t kzm_alarm_cancel(kzm_alarm *alarm) {
  sysdep_lock_enter(&g_service.lock);
  int64_t old = alarm->due;
  alarm->due = 0;
  sysdep_lock_leave(&g_service.lock);
  return old != 0;
}

void kzm_alarm_free(kzm_alarm *alarm) {
  sysdep_lock_enter(&g_service.lock);
  if (g_service.running) {
    // The pass may still hold it in its due list; the next rebuild frees
    // it, so it must be where the rebuild looks even if it was dropped.
    alarm->dead = 1;
    alarm->released = 1;
    if (!alarm->listed) link_front(alarm);
    // Its procedure may be running now; once this returns the caller frees
    // what the procedure uses. A procedure freeing its own alarm goes on.
    while (g_service.current == alarm && !t_on_service_thread) sysdep_lock_wait(&g_service.lock, 0);
  } else {
    if (alarm->listed) unlink(alarm);
    return_record(alarm);
  }
  sysdep_lock_leave(&g_service.lock);
}

void *kzm_alarm_boot(void *memory, size_t size, uint16_t nr_alarm) {
  if (nr_alarm == 0) log_fatal("alarm", "boot: nr_alarm is 0");
  if (sysdep_lock_init_cond(&g_service.lock) != 0)
    log_fatal("alarm", "boot: cannot create alarm thread");
  kzm_alarm *records = static_cast<kzm_alarm *>(align16(memory));
  char *end = reinterpret_cast<char *>(records + nr_alarm);
  if (end > static_cast<char *>(memory) + size)
    log_assert("thread-alarm", __LINE__, "kzm_alarm_boot");
  build_pool(records, nr_alarm);
  start_service_thread();
  return end;
}

void kzm_alarm_shutdown(void) {
  sysdep_lock_enter(&g_service.lock);
  g_service.stop = 1;
  sysdep_lock_wake_one(&g_service.lock);
  sysdep_lock_leave(&g_service.lock);
  kzm_thread_service_stop();
  sysdep_lock_delete(&g_service.lock);
}

void kzm_alarm_get_stat(uint32_t *total, uint32_t *in_use, uint32_t *max_used) {
  sysdep_lock_enter(&g_service.lock);
  *total = g_service.total;
  *in_use = g_service.in_use;
  *max_used = g_service.max_used;
  sysdep_lock_leave(&g_service.lock);
}

}  // extern "C"
