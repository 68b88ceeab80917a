/* Finalize-hook lists: clean-up actions collected in a caller buffer and run
 * later, last added first. */
#ifndef KZM_FINALIZE_HOOK_H
#define KZM_FINALIZE_HOOK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  FINALIZE_HOOK_OPEN = 0,
  FINALIZE_HOOK_MOVED = 1,
  FINALIZE_HOOK_FINISHED = 2,
  FINALIZE_HOOK_SEALED = 3
};

typedef void (*finalize_hook_func)(void *arg);

typedef struct finalize_hook_entry {
  finalize_hook_func func;
  void *arg;
} finalize_hook_entry;

/* Sits at the buffer's first 8-byte boundary, the entry slots right after. */
typedef struct finalize_hook_list {
  finalize_hook_entry *next;
  uint32_t capacity;
  uint32_t state;
} finalize_hook_list;

finalize_hook_list *finalize_hook_init(void *buffer, uint32_t size, uint32_t capacity);
int32_t finalize_hook_add(finalize_hook_list *list, finalize_hook_func func, void *arg);
finalize_hook_list *finalize_hook_value_init(finalize_hook_list *list);
finalize_hook_list *finalize_hook_move(finalize_hook_list *list);
void finalize_hook_run(finalize_hook_list *list);

#ifdef __cplusplus
}
#endif

#endif
