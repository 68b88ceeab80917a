// Thread pool: the records of the worker threads, kept on three stacks
// (spare: no native thread; exited: native thread ended or ending, not yet
// waited for; idle: native thread waiting for a task), and the processor
// allocator that binds every started native thread.
#include <cstring>

#include "thread/thread.h"

struct thread_pool {
  thread_record *records;
  uint32_t count;
  thread_record *spare;
  thread_record *exited;
  thread_record *idle;
  sysdep_lock lock;
  cpu_allocator cpus;
  uint32_t pool_stack;
};

namespace {

thread_pool *g_pool;

void push(thread_record **list, thread_record *rec) {
  rec->next = *list;
  *list = rec;
}

thread_record *pop(thread_record **list) {
  thread_record *rec = *list;
  if (rec) {
    *list = rec->next;
    rec->next = nullptr;
  }
  return rec;
}

uintptr_t align16(uintptr_t value) { return (value + 15) & ~(uintptr_t)15; }

// Called with the pool lock held; may release it while waiting for ended
// native threads.
thread_record *take_fresh(thread_pool *pool) {
  thread_record *detached = pool->exited;
  pool->exited = nullptr;
  if (!detached) return pop(&pool->spare);
  sysdep_lock_leave(&pool->lock);
  for (thread_record *rec = detached; rec; rec = rec->next) record_reap(rec);
  sysdep_lock_enter(&pool->lock);
  thread_record *first = pop(&detached);
  while (thread_record *rec = pop(&detached)) push(&pool->spare, rec);
  return first;
}

thread_record *claim_idle(thread_pool *pool) {
  while (thread_record *rec = pop(&pool->idle)) {
    sysdep_lock_enter(&rec->state_lock);
    bool claimed = rec->state == RECORD_IDLE;
    if (claimed) rec->state = RECORD_CLAIMED;
    sysdep_lock_leave(&rec->state_lock);
    if (claimed) return rec;
    push(&pool->exited, rec);
  }
  return nullptr;
}

// A record whose start failed has no native thread: it goes back to spare
// and its processor is counted no more.
thread_record *start_or_recover(thread_pool *pool, thread_record *rec, uint32_t stack_size,
                                uint32_t priority, int32_t cpu, int32_t expire) {
  if (record_start(rec, stack_size, priority, cpu, expire) == 0) return rec;
  sysdep_lock_enter(&pool->lock);
  cpu_allocator_release(&pool->cpus, cpu);
  push(&pool->spare, rec);
  sysdep_lock_leave(&pool->lock);
  return nullptr;
}

thread_record *restart(thread_pool *pool, thread_record *rec, uint32_t stack_size,
                       uint32_t priority, int32_t cpu) {
  record_stop(rec, RECORD_RESTART);
  return start_or_recover(pool, rec, stack_size, priority, cpu, 1);
}

void stop_records(thread_pool *pool, uint32_t n) {
  while (n-- > 0) {
    record_stop(&pool->records[n], RECORD_STOPPED);
    record_delete(&pool->records[n]);
  }
}

bool start_initial(thread_pool *pool, const thread_pool_config *config) {
  uint32_t n = config->init_thread < config->nr_thread ? config->init_thread : config->nr_thread;
  for (uint32_t i = 0; i < n; ++i) {
    thread_record *rec = pop(&pool->spare);
    int32_t cpu = cpu_allocator_pick(&pool->cpus);
    if (record_start(rec, pool->pool_stack, config->priority, cpu, config->expire) != 0)
      return false;
    push(&pool->idle, rec);
  }
  return true;
}

}  // namespace

extern "C" {

thread_pool *thread_pool_get(void) { return g_pool; }

thread_pool *thread_pool_build(void *memory, void *end, const thread_pool_config *config,
                               void **next) {
  uintptr_t base = align16((uintptr_t)memory);
  uintptr_t records = align16(base + sizeof(thread_pool));
  uintptr_t after = records + (uintptr_t)config->nr_thread * sizeof(thread_record);
  if (config->nr_thread == 0 || after > (uintptr_t)end) return nullptr;
  std::memset((void *)base, 0, after - base);
  thread_pool *pool = (thread_pool *)base;
  if (sysdep_lock_init(&pool->lock) != 0) return nullptr;
  pool->records = (thread_record *)records;
  pool->count = config->nr_thread;
  pool->pool_stack = config->stack_size;
  for (uint32_t i = 0; i < pool->count; ++i) {
    if (record_init(&pool->records[i], pool, pool->count + 1 - i) != 0) {
      stop_records(pool, i);
      sysdep_lock_delete(&pool->lock);
      return nullptr;
    }
    push(&pool->spare, &pool->records[i]);
  }
  cpu_allocator_init(&pool->cpus, config->cpu_mask);
  g_pool = pool;
  if (!start_initial(pool, config)) {
    g_pool = nullptr;
    stop_records(pool, pool->count);
    sysdep_lock_delete(&pool->lock);
    return nullptr;
  }
  *next = (void *)after;
  return pool;
}

thread_record *thread_pool_acquire(thread_pool *pool, uint32_t stack_size, uint32_t priority,
                                   int32_t expire) {
  sysdep_lock_enter(&pool->lock);
  thread_record *rec;
  if (pool->pool_stack < stack_size) {
    rec = take_fresh(pool);
    if (rec) {
      expire = 1;
    } else {
      rec = pop(&pool->idle);
      if (!rec) {
        sysdep_lock_leave(&pool->lock);
        return nullptr;
      }
      cpu_allocator_release(&pool->cpus, rec->cpu);
      int32_t cpu = cpu_allocator_pick(&pool->cpus);
      sysdep_lock_leave(&pool->lock);
      return restart(pool, rec, stack_size, priority, cpu);
    }
  } else {
    rec = claim_idle(pool);
    if (rec) {
      sysdep_lock_leave(&pool->lock);
      record_apply_priority(rec, priority);
      return rec;
    }
    rec = take_fresh(pool);
    if (!rec) {
      sysdep_lock_leave(&pool->lock);
      return nullptr;
    }
  }
  int32_t cpu = cpu_allocator_pick(&pool->cpus);
  sysdep_lock_leave(&pool->lock);
  return start_or_recover(pool, rec, stack_size, priority, cpu, expire);
}

thread_record *thread_pool_acquire_foreign(thread_pool *pool) {
  sysdep_lock_enter(&pool->lock);
  thread_record *rec = take_fresh(pool);
  if (!rec) {
    rec = pop(&pool->idle);
    if (rec) cpu_allocator_release(&pool->cpus, rec->cpu);
  }
  sysdep_lock_leave(&pool->lock);
  if (!rec) return nullptr;
  sysdep_lock_enter(&rec->state_lock);
  if (rec->state == RECORD_IDLE || rec->state == RECORD_STOPPED) rec->state = RECORD_ATTACHED;
  sysdep_lock_wake_all(&rec->state_lock);
  sysdep_lock_leave(&rec->state_lock);
  // The idle thread told to leave ends at once; wait so that nothing but the
  // foreign thread uses the record afterwards.
  record_reap(rec);
  return rec;
}

void thread_pool_return(thread_pool *pool, thread_record *rec) {
  sysdep_lock_enter(&rec->state_lock);
  rec->state = RECORD_IDLE;
  sysdep_lock_leave(&rec->state_lock);
  thread_pool_put_idle(pool, rec);
}

void thread_pool_put_idle(thread_pool *pool, thread_record *rec) {
  sysdep_lock_enter(&pool->lock);
  push(&pool->idle, rec);
  sysdep_lock_leave(&pool->lock);
}

void thread_pool_put_exited(thread_pool *pool, thread_record *rec, int release_cpu) {
  sysdep_lock_enter(&pool->lock);
  push(&pool->exited, rec);
  if (release_cpu) cpu_allocator_release(&pool->cpus, rec->cpu);
  sysdep_lock_leave(&pool->lock);
}

void thread_pool_move_cpu(thread_pool *pool, int32_t old_cpu, int32_t new_cpu) {
  if (old_cpu == new_cpu) return;
  sysdep_lock_enter(&pool->lock);
  cpu_allocator_release(&pool->cpus, old_cpu);
  cpu_allocator_take(&pool->cpus, new_cpu);
  sysdep_lock_leave(&pool->lock);
}

uint32_t thread_pool_snapshot(thread_pool *pool, uint32_t start, thread_stat_row *rows,
                              uint32_t n) {
  if (start >= pool->count) return 0;
  if (n > pool->count - start) n = pool->count - start;
  sysdep_lock_enter(&pool->lock);
  for (uint32_t i = 0; i < n; ++i) {
    thread_record *rec = &pool->records[start + i];
    thread_stat_row *row = &rows[i];
    sysdep_lock_enter(&rec->state_lock);
    row->state = rec->state;
    row->priority = rec->priority;
    row->cpu = rec->cpu;
    row->host_priority = rec->host.priority;
    row->handle = rec->host.handle;
    // Only a busy or attached record's task is still its own.
    thread_task *task = rec->state == RECORD_BUSY || rec->state == RECORD_ATTACHED ? rec->task
                                                                                  : nullptr;
    row->tid = task ? task->id : 0;
    row->entry = task ? task->entry : nullptr;
    row->arg = task ? task->arg : nullptr;
    sysdep_lock_leave(&rec->state_lock);
  }
  sysdep_lock_leave(&pool->lock);
  return n;
}

void thread_pool_shutdown(thread_pool *pool) {
  sysdep_lock_enter(&pool->lock);
  pool->spare = pool->exited = pool->idle = nullptr;
  sysdep_lock_leave(&pool->lock);
  for (uint32_t i = 0; i < pool->count; ++i) {
    record_stop(&pool->records[i], RECORD_STOPPED);
    record_delete(&pool->records[i]);
  }
  sysdep_lock_delete(&pool->lock);
  if (g_pool == pool) g_pool = nullptr;
}

}  // extern "C"
