// Native threads over pthreads: start and end, priorities, processor
// binding, the thread-local slot, the exception hook and the processor count.
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cxxabi.h>
#include <exception>

#include "kzm-error.h"
#include "kzm-log.h"
#include "sysdep/sysdep.h"

namespace {

constexpr uint32_t kSpinCount = 4000;
constexpr size_t kStackFloor = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSanitizerStackFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kSanitizerStackFactor = 4;
#else
constexpr size_t kSanitizerStackFactor = 1;
#endif
#else
constexpr size_t kSanitizerStackFactor = 1;
#endif

std::atomic<uint32_t> g_spin_count;
cpu_set_t g_process_cpus;
std::atomic<bool> g_process_cpus_kept;
uint32_t g_tls_last_start;
std::atomic<bool> g_priority_note_logged;

uint8_t default_exception_hook(void *) { return 1; }
std::atomic<sysdep_exception_hook> g_exception_hook{default_exception_hook};

bool query_process_cpus(cpu_set_t *set) {
  CPU_ZERO(set);
  return sched_getaffinity(getpid(), sizeof *set, set) == 0;
}

// The mask is kept at the thread system start, so that binding the
// booting thread later does not shrink the process's processors.
bool process_cpu_set(cpu_set_t *set) {
  if (!g_process_cpus_kept.load(std::memory_order_acquire)) return query_process_cpus(set);
  *set = g_process_cpus;
  return true;
}

// Priority types 0..4 map to the host values +2..-2.
int32_t host_priority_value(uint32_t priority_type) { return 2 - (int32_t)priority_type; }

// Raising a thread above normal needs a privilege the process usually
// lacks; the thread then simply keeps its priority.
void apply_nice(int32_t tid, int32_t value) {
  if (setpriority(PRIO_PROCESS, (id_t)tid, -5 * value) == 0) return;
  if ((errno == EPERM || errno == EACCES) && !g_priority_note_logged.exchange(true))
    log_misc("sysdep", "thread priority %d not applied (no privilege)", value);
}

// Processor n is the n-th processor the process may run on.
bool host_cpu_of(int32_t cpu, int *host_cpu) {
  cpu_set_t set;
  if (cpu < 0 || !process_cpu_set(&set)) return false;
  int wanted = cpu % 64;
  for (int i = 0; i < CPU_SETSIZE; ++i) {
    if (!CPU_ISSET(i, &set)) continue;
    if (wanted-- == 0) {
      *host_cpu = i;
      return true;
    }
  }
  return false;
}

int32_t bind_to_cpu(pthread_t handle, int32_t cpu) {
  int host_cpu;
  if (!host_cpu_of(cpu, &host_cpu)) return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(host_cpu, &one);
  int rc = pthread_setaffinity_np(handle, sizeof one, &one);
  return rc == 0 ? 0 : KZM_ERROR(KZM_EMOD_THREAD, rc);
}

size_t native_stack_size(uint32_t requested) {
  long host_min = sysconf(_SC_THREAD_STACK_MIN);
  size_t floor = kStackFloor;
  if (host_min > 0 && (size_t)host_min > floor) floor = (size_t)host_min;
  floor *= kSanitizerStackFactor;
  size_t size = requested < floor ? floor : requested;
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  return (size + page - 1) / page * page;
}

// The new thread waits at this gate until its creator has applied its
// priority and processor, as a thread started suspended would.
enum class gate_stage { created, published, resumed, running };

struct start_gate {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  gate_stage stage = gate_stage::created;
  int32_t tid = 0;
  sysdep_thread_entry entry = nullptr;
  void *arg = nullptr;
};

void gate_move(start_gate *gate, gate_stage to) {
  gate->stage = to;
  pthread_cond_broadcast(&gate->cond);
}

void gate_await(start_gate *gate, gate_stage stage) {
  while (gate->stage != stage) pthread_cond_wait(&gate->cond, &gate->mutex);
}

// The host's thread exit unwinds with an exception that has no object, so
// the null-reference check would misreport the customary rethrow below.
__attribute__((no_sanitize("null"))) void run_guarded(sysdep_thread_entry entry, void *arg) {
  try {
    entry(arg);
  } catch (abi::__forced_unwind &) {
    throw;
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    if (g_exception_hook.load()(&error) == 0) return;
    throw;
  }
}

void *native_thread_main(void *p) {
  auto *gate = static_cast<start_gate *>(p);
  pthread_mutex_lock(&gate->mutex);
  gate->tid = (int32_t)gettid();
  gate_move(gate, gate_stage::published);
  gate_await(gate, gate_stage::resumed);
  sysdep_thread_entry entry = gate->entry;
  void *arg = gate->arg;
  gate_move(gate, gate_stage::running);
  pthread_mutex_unlock(&gate->mutex);
  run_guarded(entry, arg);
  return nullptr;
}

bool create_native(pthread_t *handle, uint32_t stack_size, start_gate *gate) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  bool ok = pthread_attr_setstacksize(&attr, native_stack_size(stack_size)) == 0 &&
            pthread_create(handle, &attr, native_thread_main, gate) == 0;
  pthread_attr_destroy(&attr);
  return ok;
}

}  // namespace

extern "C" {

__thread sysdep_tls_slot sysdep_tls_of_thread;
uint32_t sysdep_tls_start;

uint32_t kzm_sysdep_get_nr_cpu(void) {
  cpu_set_t set;
  if (!process_cpu_set(&set)) return 1;
  int n = CPU_COUNT(&set);
  return n > 0 ? (uint32_t)n : 1;
}

uint32_t sysdep_lock_spin_count(void) { return g_spin_count.load(); }

void sysdep_thread_system_start(void) {
  g_process_cpus_kept.store(false, std::memory_order_release);
  if (query_process_cpus(&g_process_cpus)) g_process_cpus_kept.store(true, std::memory_order_release);
  g_spin_count = kzm_sysdep_get_nr_cpu() < 2 ? 0 : kSpinCount;
  if (__atomic_load_n(&sysdep_tls_start, __ATOMIC_ACQUIRE) == 0) {
    g_tls_last_start = g_tls_last_start == UINT32_MAX ? 1 : g_tls_last_start + 1;
    __atomic_store_n(&sysdep_tls_start, g_tls_last_start, __ATOMIC_RELEASE);
  }
  g_exception_hook = default_exception_hook;
}

void sysdep_thread_system_end(void) {
  g_process_cpus_kept.store(false, std::memory_order_release);
  __atomic_store_n(&sysdep_tls_start, 0u, __ATOMIC_RELEASE);
}

void sysdep_tls_set(void *value) {
  uint32_t start = __atomic_load_n(&sysdep_tls_start, __ATOMIC_ACQUIRE);
  if (start != 0) sysdep_tls_of_thread = {value, start};
}

void sysdep_set_exception_hook(sysdep_exception_hook hook) {
  g_exception_hook = hook ? hook : default_exception_hook;
}

int32_t sysdep_thread_start(sysdep_thread *t, sysdep_thread_entry entry, void *arg,
                            uint32_t stack_size, uint32_t priority_type, int32_t cpu) {
  t->entry = entry;
  t->arg = arg;
  t->valid = 0;
  t->joinable = 0;
  start_gate gate;
  gate.entry = entry;
  gate.arg = arg;
  pthread_t handle;
  if (!create_native(&handle, stack_size, &gate)) return -1;
  pthread_mutex_lock(&gate.mutex);
  gate_await(&gate, gate_stage::published);
  t->handle = handle;
  t->tid = gate.tid;
  t->valid = 1;
  t->joinable = 1;
  t->priority = SYSDEP_PRIORITY_UNSET;
  if (priority_type <= SYSDEP_PRIORITY_LOWEST) {
    t->priority = host_priority_value(priority_type);
    apply_nice(t->tid, t->priority);
  }
  if (cpu >= 0) bind_to_cpu(handle, cpu);
  gate_move(&gate, gate_stage::resumed);
  gate_await(&gate, gate_stage::running);
  pthread_mutex_unlock(&gate.mutex);
  pthread_cond_destroy(&gate.cond);
  pthread_mutex_destroy(&gate.mutex);
  return 0;
}

int32_t sysdep_thread_register_self(sysdep_thread *t) {
  t->handle = pthread_self();
  t->tid = (int32_t)gettid();
  t->priority = 0;
  t->valid = 1;
  t->joinable = 0;
  t->entry = nullptr;
  t->arg = nullptr;
  return 0;
}

void sysdep_thread_close(sysdep_thread *t) {
  if (t->joinable) pthread_detach(t->handle);
  t->joinable = 0;
  t->valid = 0;
}

int32_t sysdep_thread_join(sysdep_thread *t) {
  if (!t->joinable) return -1;
  int rc = pthread_join(t->handle, nullptr);
  t->joinable = 0;
  t->valid = 0;
  return rc == 0 ? 0 : -1;
}

int32_t sysdep_thread_set_priority(sysdep_thread *t, uint32_t priority_type) {
  if (priority_type > SYSDEP_PRIORITY_LOWEST) return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
  t->priority = host_priority_value(priority_type);
  if (t->valid) apply_nice(t->tid, t->priority);
  return 0;
}

int32_t sysdep_thread_set_cpu(sysdep_thread *t, int32_t cpu) {
  if (!t->valid) return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
  return bind_to_cpu(t->handle, cpu);
}

sysdep_thread_handle sysdep_thread_current(void) { return pthread_self(); }

void sysdep_thread_sleep(uint64_t msec) {
  if (msec == 0) {
    sched_yield();
    return;
  }
  struct timespec until;
  sysdep_deadline_after(msec, &until);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void sysdep_thread_exit(void) { pthread_exit(nullptr); }

}  // extern "C"
