// Thread system: boot, system thread, shutdown, attributes and statistics.
#include <cstdarg>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "thread/alarm.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

constexpr int32_t kPerm = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_PERM);
constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_BADF);
constexpr int32_t kInval = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
constexpr uint32_t kStatChunk = 32;

struct thread_system {
  uint32_t nr_thread;
  uint32_t min_stack;
  uint32_t max_stack;
  thread_pool *pool;
  thread_task system_task;
  thread_record system_record;
  bool system_started;
  thread_task service_task;
  thread_record service_record;
};

thread_system g_sys;

uint32_t round_stack(uint32_t size) {
  uint64_t rounded = ((uint64_t)size + KZM_THREAD_STACK_UNIT - 1) / KZM_THREAD_STACK_UNIT *
                     KZM_THREAD_STACK_UNIT;
  return rounded > UINT32_MAX ? UINT32_MAX - (KZM_THREAD_STACK_UNIT - 1) : (uint32_t)rounded;
}

void check_stack_limits(const kzm_thread_config *config) {
  if (config->nr_thread == 0) log_fatal("thread", "boot: nr_thread is 0");
  g_sys.min_stack = round_stack(config->min_stack);
  g_sys.max_stack = round_stack(config->max_stack);
  if (g_sys.min_stack == 0) log_fatal("thread", "boot: min_stack is 0");
  if (g_sys.max_stack != 0 && g_sys.max_stack < g_sys.min_stack)
    log_fatal("thread", "boot: min_stack(%u) is greater than max_stack(%u)", g_sys.min_stack,
              g_sys.max_stack);
  if (g_sys.max_stack == 0) log_fatal("thread", "boot: max_stack is 0");
}

uint64_t usable_cpu_mask(uint64_t configured) {
  uint32_t nr_cpu = kzm_sysdep_get_nr_cpu();
  uint64_t all = nr_cpu >= 64 ? ~0ull : (1ull << nr_cpu) - 1;
  return configured & all;
}

thread_pool_config pool_settings(const kzm_thread_config *config) {
  thread_pool_config pool{};
  pool.cpu_mask = usable_cpu_mask(config->pool_affinity_mask);
  pool.nr_thread = config->nr_thread;
  pool.init_thread = config->pool_init_thread;
  if (pool.init_thread > pool.nr_thread) {
    log_warning("thread", "boot: pool.init_thread(%u) is greater than nr_thread(%u)",
                pool.init_thread, pool.nr_thread);
    pool.init_thread = pool.nr_thread;
  }
  if (config->pool_expire_count == 1)
    log_warning("thread", "boot: thread pool is disabled because pool.expire_count is 1");
  pool.expire = (int32_t)config->pool_expire_count;
  pool.stack_size = round_stack(config->pool_stack_size);
  if (pool.stack_size != 0) pool.stack_size = thread_clamp_stack("boot", pool.stack_size);
  pool.priority = KZM_THREAD_PRIORITY_NORMAL;
  return pool;
}

struct object_pool_boot {
  const char *name;
  void *(*boot)(void *memory, void *end, uint32_t count);
  uint16_t count;
};

void *boot_object_pools(void *cursor, void *end, const kzm_thread_config *config) {
  if (config->nr_mutex == 0) log_fatal("thread", "boot: nr_mutex is 0");
  cursor = mutex_pool_boot(cursor, end, config->nr_mutex, config->mutex_delay);
  if (!cursor) log_fatal("thread", "boot: cannot create mutex pool");
  if (config->mutex_delay != 0)
    log_info("thread", "enable mutex delay(%umsec)", (uint32_t)config->mutex_delay);
  const object_pool_boot pools[] = {
      {"cond", cond_pool_boot, config->nr_cond},
      {"event", event_pool_boot, config->nr_event},
      {"semaphore", semaphore_pool_boot, config->nr_semaphore},
      {"cond_state", cond_state_pool_boot, config->nr_cond_state},
  };
  for (const object_pool_boot &p : pools) {
    if (p.count == 0) log_fatal("thread", "boot: nr_%s is 0", p.name);
    cursor = p.boot(cursor, end, p.count);
    if (!cursor) log_fatal("thread", "boot: cannot create %s pool", p.name);
  }
  return cursor;
}

void *boot_alarm(void *cursor, void *end, uint16_t nr_alarm) {
  return kzm_alarm_boot(cursor, (size_t)((char *)end - (char *)cursor), nr_alarm);
}

void print_pool_line(const char *name, uint32_t in_use, uint32_t total, uint32_t max_used) {
  log_info("thread", "nr_%s=%u, total_%s=%u, max_used_%s=%u", name, in_use, name, total, name,
           max_used);
}

void print_pools(void) {
  struct {
    const char *name;
    object_pool *pool;
  } const pools[] = {{"mutex", mutex_pool()},         {"cond", cond_pool()},
                     {"event", event_pool()},         {"semaphore", semaphore_pool()},
                     {"cond_state", cond_state_pool()}};
  uint32_t in_use, total, max_used;
  task_pool_stat(&in_use, &total, &max_used);
  print_pool_line("thread", in_use, total, max_used);
  for (const auto &p : pools) {
    object_pool_stat(p.pool, &in_use, &total, &max_used);
    print_pool_line(p.name, in_use, total, max_used);
  }
  in_use = total = max_used = 0;
  kzm_alarm_get_stat(&total, &in_use, &max_used);
  print_pool_line("alarm", in_use, total, max_used);
}

void print_records(void) {
  log_info("thread",
           " [ desc ] [apri ] [    sys-id    ] [spri] [cpu] [    entry     ] [     arg      ]");
  thread_pool *pool = thread_pool_get();
  if (!pool) return;
  thread_stat_row rows[kStatChunk];
  uint32_t start = 0;
  while (uint32_t n = thread_pool_snapshot(pool, start, rows, kStatChunk)) {
    for (uint32_t i = 0; i < n; ++i) {
      const thread_stat_row &r = rows[i];
      if (r.state != RECORD_BUSY && r.state != RECORD_ATTACHED) continue;
      log_info("thread", "%c%08x %7s %016lx %6d %5d %016lx %016lx",
               r.state == RECORD_ATTACHED ? '*' : ' ', (uint32_t)r.tid,
               thread_priority_name(r.priority), (unsigned long)r.handle, (int)r.host_priority,
               (int)r.cpu, (unsigned long)(uintptr_t)r.entry, (unsigned long)(uintptr_t)r.arg);
    }
    start += n;
  }
}

int32_t attr_set_cpu(int32_t tid, int32_t cpu) {
  thread_task *task = thread_lookup("attr", tid);
  thread_record *rec = task ? task->thread : nullptr;
  if (!rec) return kBadId;
  if (cpu < 0 || cpu >= KZM_CPU_MAX) return kInval;
  if (cpu == rec->cpu) return 0;
  sysdep_thread_set_cpu(&rec->host, cpu);
  if (rec->pool) thread_pool_move_cpu(rec->pool, rec->cpu, cpu);
  rec->cpu = (int8_t)cpu;
  return 0;
}

int32_t attr_set_priority(int32_t tid, uint32_t priority) {
  thread_task *task = thread_lookup("attr", tid);
  thread_record *rec = task ? task->thread : nullptr;
  if (!rec) return kBadId;
  if (priority > KZM_THREAD_PRIORITY_LOWEST) return kInval;
  record_apply_priority(rec, priority);
  return 0;
}

int32_t attr_get_priority(int32_t tid) {
  thread_task *task = thread_lookup("attr", tid);
  thread_record *rec = task ? task->thread : nullptr;
  return rec ? (int32_t)rec->priority : kBadId;
}

int32_t attr_dispatch(uint32_t option, va_list ap) {
  switch (option) {
    case KZM_THREAD_ATTR_NR_CPU:
      return (int32_t)kzm_sysdep_get_nr_cpu();
    case KZM_THREAD_ATTR_GET_CPU: {
      thread_record *rec = thread_get_self("attr", "thread");
      return rec ? (int32_t)rec->cpu : kPerm;
    }
    case KZM_THREAD_ATTR_SET_CPU: {
      int32_t tid = va_arg(ap, int32_t);
      return attr_set_cpu(tid, va_arg(ap, int32_t));
    }
    case KZM_THREAD_ATTR_SET_PRIORITY: {
      int32_t tid = va_arg(ap, int32_t);
      return attr_set_priority(tid, va_arg(ap, uint32_t));
    }
    case KZM_THREAD_ATTR_GET_PRIORITY:
      return attr_get_priority(va_arg(ap, int32_t));
    case KZM_THREAD_ATTR_ADD_FINALIZER:
      return finalizer_add(va_arg(ap, kzm_thread_finalizer));
    case KZM_THREAD_ATTR_DEL_FINALIZER:
      return finalizer_del(va_arg(ap, kzm_thread_finalizer));
    case KZM_THREAD_ATTR_EXCEPTION_HOOK:
      exception_hook_set(va_arg(ap, kzm_thread_exception_hook));
      return 0;
    case KZM_THREAD_ATTR_GET_HANDLE: {
      sysdep_thread_handle *out = va_arg(ap, sysdep_thread_handle *);
      thread_record *rec = thread_get_self("attr", "thread");
      if (!rec) return kPerm;
      if (out) *out = rec->host.handle;
      return 0;
    }
    default:
      log_warning("thread", "attr: unknown optname %u", option);
      return kInval;
  }
}

}  // namespace

extern "C" {

void kzm_thread_config_default(kzm_thread_config *config) {
  std::memset(config, 0, sizeof *config);
  config->pool_affinity_mask = ~0ull;
  config->pool_stack_size = 0x10000;
  config->pool_expire_count = 100;
  config->pool_init_thread = 8;
  config->min_stack = 4096;
  config->max_stack = 0x200000;
  config->nr_thread = 32;
  config->nr_mutex = 80;
  config->nr_cond = 32;
  config->nr_event = 32;
  config->nr_semaphore = 16;
  config->nr_cond_state = 32;
  config->nr_alarm = 16;
  config->mutex_delay = 0;
  config->priority = KZM_THREAD_PRIORITY_NORMAL;
}

uint32_t thread_clamp_stack(const char *from, uint32_t size) {
  if (size < g_sys.min_stack) {
    log_warning("thread", "%s: raise sz_stack(%u) to min_stack(%u)", from, size, g_sys.min_stack);
    return g_sys.min_stack;
  }
  if (size > g_sys.max_stack) {
    log_warning("thread", "%s: reduce sz_stack(%u) to max_stack(%u)", from, size,
                g_sys.max_stack);
    return g_sys.max_stack;
  }
  return size;
}

void *kzm_thread_boot(void *memory, size_t size, const kzm_thread_config *config) {
  void *end = (char *)memory + size;
  g_sys.nr_thread = config->nr_thread;
  sysdep_thread_system_start();
  check_stack_limits(config);
  if (finalizer_system_init() != 0) log_fatal("thread", "boot: cannot initialize thread system lock");
  void *cursor = task_pool_build(memory, end, config->nr_thread);
  if (!cursor) log_fatal("thread", "boot: cannot create task pool");
  thread_pool_config pool = pool_settings(config);
  g_sys.pool = thread_pool_build(cursor, end, &pool, &cursor);
  if (!g_sys.pool) log_fatal("thread", "boot: cannot create thread pool");
  cursor = boot_object_pools(cursor, end, config);
  return boot_alarm(cursor, end, config->nr_alarm);
}

void kzm_thread_start(uint32_t priority) {
  if (priority > KZM_THREAD_PRIORITY_LOWEST) log_fatal("thread", "start: bad priority %u", priority);
  thread_task *task = &g_sys.system_task;
  thread_record *rec = &g_sys.system_record;
  if (task_init(task) != 0 || record_init(rec, nullptr, 0) != 0 ||
      sysdep_thread_register_self(&rec->host) != 0)
    log_fatal("thread", "start: cannot start system thread");
  rec->state = RECORD_ATTACHED;
  rec->task = task;
  task->thread = rec;
  sysdep_tls_set(rec);
  uint32_t tid = kzm_desc_alloc(KZM_DTYPE_THREAD, task_release, task);
  if (tid == 0) log_fatal("thread", "start: cannot start system thread");
  task->id = (int32_t)tid;
  task->state = TASK_BOUND;
  if (sysdep_thread_set_priority(&rec->host, priority) != 0)
    log_fatal("thread", "start: cannot start system thread");
  rec->priority = (uint8_t)priority;
  g_sys.system_started = true;
}

void kzm_thread_shutdown(void) {
  kzm_alarm_shutdown();
  object_pool_finish(cond_state_pool());
  object_pool_finish(semaphore_pool());
  object_pool_finish(event_pool());
  object_pool_finish(cond_pool());
  object_pool_finish(mutex_pool());
  if (g_sys.pool) thread_pool_shutdown(g_sys.pool);
  g_sys.pool = nullptr;
  task_pool_finish();
  finalizer_system_finish();
  if (sysdep_tls_get() == &g_sys.system_record) sysdep_tls_set(nullptr);
  if (g_sys.system_started) {
    record_delete(&g_sys.system_record);
    sysdep_lock_delete(&g_sys.system_task.lock);
    g_sys.system_started = false;
  }
  sysdep_thread_system_end();
}

int32_t kzm_thread_service_start(kzm_thread_proc entry, void *arg) {
  thread_task *task = &g_sys.service_task;
  thread_record *rec = &g_sys.service_record;
  if (task_init(task) != 0) return KZM_THREAD_SERVICE_ETASK;
  if (record_init(rec, nullptr, 1) != 0) return KZM_THREAD_SERVICE_ERECORD;
  if (record_start(rec, KZM_THREAD_STACK_UNIT, KZM_THREAD_PRIORITY_HIGHEST, -1, 1) != 0)
    return KZM_THREAD_SERVICE_ESTART;
  task->id = KZM_THREAD_ID_ALARM;
  task->entry = entry;
  task->arg = arg;
  kzm_desc_call((uint32_t)KZM_THREAD_ID_ALARM, nullptr, task);
  record_hand_over(rec, task);
  return 0;
}

void kzm_thread_service_stop(void) {
  thread_task *task = &g_sys.service_task;
  thread_record *rec = &g_sys.service_record;
  task_join(task);
  record_stop(rec, RECORD_STOPPED);
  record_delete(rec);
  kzm_desc_call((uint32_t)KZM_THREAD_ID_ALARM, nullptr, nullptr);
  sysdep_lock_delete(&task->lock);
}

int32_t kzm_thread_attr(uint32_t option, ...) {
  va_list ap;
  va_start(ap, option);
  int32_t result = attr_dispatch(option, ap);
  va_end(ap);
  return result;
}

int32_t kzm_thread_print_stat(void) {
  print_pools();
  print_records();
  return 0;
}

}  // extern "C"
