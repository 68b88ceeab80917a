// Render stacks: growable arrays of fixed-size entries whose high-water
// mark sizes the next frame's arrays.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-render-state.h"

enum { kGrowth = 4 };

static int32_t round_up(int32_t n, int32_t step) { return (n + step - 1) / step * step; }

void ixa_render_stack_setup(ixa_render_stack *stack, const char *name, int32_t bytes,
                            int32_t initial) {
  *stack = {};
  stack->name = name;
  stack->entry_size = round_up(bytes, 32);
  stack->initial = initial;
}

void ixa_render_stack_open(ixa_render_stack *stack) {
  int32_t mark = round_up(stack->high_water + 1, kGrowth);
  stack->capacity = mark > stack->initial ? mark : stack->initial;
  stack->entries = static_cast<uint8_t *>(ixa_alloc(stack->capacity * stack->entry_size));
  memset(stack->entries, 0, (size_t)stack->entry_size);
  stack->depth = 0;
}

void ixa_render_stack_close(ixa_render_stack *stack) {
  ixa_free(stack->entries);
  stack->entries = nullptr;
  stack->capacity = 0;
  stack->depth = 0;
}

void ixa_render_stack_push(ixa_render_stack *stack) {
  if (stack->depth + 1 >= stack->capacity) {
    stack->capacity = round_up(stack->depth + 2, kGrowth);
    stack->entries = static_cast<uint8_t *>(
        ixa_realloc(stack->entries, stack->capacity * stack->entry_size));
  }
  uint8_t *top = static_cast<uint8_t *>(ixa_render_stack_top(stack));
  memcpy(top + stack->entry_size, top, (size_t)stack->entry_size);
  stack->depth++;
  if (stack->depth > stack->high_water) stack->high_water = stack->depth;
}

void ixa_render_stack_pop(ixa_render_stack *stack) {
  if (stack->depth > 0) stack->depth--;
}
