/* Processor allocator of the thread pool. */
#ifndef KZM_PRIVATE_THREAD_CPU_ALLOCATOR_H
#define KZM_PRIVATE_THREAD_CPU_ALLOCATOR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KZM_CPU_MAX 64

/* Processors of the mask form a circular list ordered by use_count from
 * head; prev -1 marks a processor outside the mask. */
typedef struct cpu_allocator {
  uint16_t use_count[KZM_CPU_MAX];
  int8_t prev[KZM_CPU_MAX];
  int8_t next[KZM_CPU_MAX];
  int32_t head; /* least used processor, -1 when none is allotted */
} cpu_allocator;

void cpu_allocator_init(cpu_allocator *a, uint64_t mask);
/* The least used processor, counted as taken; -1 when none. */
int32_t cpu_allocator_pick(cpu_allocator *a);
void cpu_allocator_take(cpu_allocator *a, int32_t cpu);
void cpu_allocator_release(cpu_allocator *a, int32_t cpu);

#ifdef __cplusplus
}
#endif

#endif
