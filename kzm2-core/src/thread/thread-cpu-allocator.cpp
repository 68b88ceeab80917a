// Processor allocator of the thread pool: the processors of the pool's mask
// in one circular list kept in order of use count, so that the least used
// one is always at the head.
#include "thread/thread-cpu-allocator.h"

namespace {

bool is_allotted(const cpu_allocator *a, int32_t cpu) {
  return cpu >= 0 && cpu < KZM_CPU_MAX && a->prev[cpu] != -1;
}

void unlink_cpu(cpu_allocator *a, int32_t cpu) {
  int32_t next = a->next[cpu];
  if (next == cpu) {
    a->head = -1;
    return;
  }
  if (a->head == cpu) a->head = next;
  a->next[a->prev[cpu]] = (int8_t)next;
  a->prev[next] = a->prev[cpu];
}

void link_before(cpu_allocator *a, int32_t cpu, int32_t at) {
  int32_t prev = a->prev[at];
  a->prev[cpu] = (int8_t)prev;
  a->next[cpu] = (int8_t)at;
  a->next[prev] = (int8_t)cpu;
  a->prev[at] = (int8_t)cpu;
}

// Inserts before the first processor whose count is above the given one
// (strict) or at least the given one (not strict); the processor becomes the
// head when no processor before that point exists.
void insert_sorted(cpu_allocator *a, int32_t cpu, bool strict) {
  if (a->head < 0) {
    a->head = cpu;
    a->prev[cpu] = (int8_t)cpu;
    a->next[cpu] = (int8_t)cpu;
    return;
  }
  uint16_t count = a->use_count[cpu];
  int32_t at = a->head;
  do {
    uint16_t c = a->use_count[at];
    if (strict ? c > count : c >= count) break;
    at = a->next[at];
  } while (at != a->head);
  bool before_all = at == a->head && (strict ? a->use_count[at] > count : a->use_count[at] >= count);
  link_before(a, cpu, at);
  if (before_all) a->head = cpu;
}

}  // namespace

extern "C" {

void cpu_allocator_init(cpu_allocator *a, uint64_t mask) {
  a->head = -1;
  for (int32_t cpu = 0; cpu < KZM_CPU_MAX; ++cpu) {
    a->use_count[cpu] = 0;
    a->prev[cpu] = -1;
    a->next[cpu] = -1;
  }
  for (int32_t cpu = 0; cpu < KZM_CPU_MAX; ++cpu) {
    if (mask & (1ull << cpu)) insert_sorted(a, cpu, true);
  }
}

int32_t cpu_allocator_pick(cpu_allocator *a) {
  int32_t cpu = a->head;
  cpu_allocator_take(a, cpu);
  return cpu;
}

void cpu_allocator_take(cpu_allocator *a, int32_t cpu) {
  if (!is_allotted(a, cpu) || a->use_count[cpu] == UINT16_MAX) return;
  unlink_cpu(a, cpu);
  a->use_count[cpu]++;
  insert_sorted(a, cpu, true);
}

void cpu_allocator_release(cpu_allocator *a, int32_t cpu) {
  if (!is_allotted(a, cpu) || a->use_count[cpu] == 0) return;
  unlink_cpu(a, cpu);
  a->use_count[cpu]--;
  insert_sorted(a, cpu, false);
}

}  // extern "C"
