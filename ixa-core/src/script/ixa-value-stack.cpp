// Value stack storage: the inline slot, then heap blocks of 16 values.
#include "ixa-value-stack.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"

// Keeps script values in one array that starts as a slot inside the struct or as a zeroed heap
// block. The count is raised only through resize, while pop and release give values up. Storage
// can move when it grows, so a pointer from ixa_value_stack_at is good only until the next growth.
static const char kModule[] = "ixa-action";

// Stacks hold at most the 16-bit count; content asking for more is
// abandoned rather than wrapping the count.
enum { kMaxValues = 0x7FF0 };

// 0 gives 16 and 17 gives 32. The limit 0x7FF0 is exactly 2047 blocks, so rounding never lifts a
// permitted size past the 16-bit capacity.
static int32_t round_to_block(int32_t n) {
  int32_t blocks = (n + IXA_VALUE_STACK_BLOCK - 1) / IXA_VALUE_STACK_BLOCK;
  return (blocks < 1 ? 1 : blocks) * IXA_VALUE_STACK_BLOCK;
}

// The inline form points into its own struct, so a stack copied by assignment would still use the
// slot of the first one.
static bool is_inline(const ixa_value_stack *stack) { return stack->items == &stack->inline_slot; }

void ixa_value_stack_init(ixa_value_stack *stack, int32_t n) {
  memset(stack, 0, sizeof *stack);
  if (n <= 0) {
    stack->capacity = 1;
    stack->items = &stack->inline_slot;
    return;
  }
  if (n > kMaxValues) ixa_abandon(kModule, "value stack of %d values is too large", n);
  int32_t capacity = round_to_block(n);
  stack->items = (ixa_variant *)ixa_alloc(capacity * (int32_t)sizeof(ixa_variant));
  memset(stack->items, 0, capacity * sizeof(ixa_variant));
  stack->capacity = (int16_t)capacity;
}

void ixa_value_stack_release(ixa_value_stack *stack) {
  for (int32_t i = 0; i < stack->count; i++) variant_object_free(&stack->items[i]);
  stack->count = 0;
  if (!is_inline(stack)) ixa_free(stack->items);
  stack->items = &stack->inline_slot;
  stack->capacity = 1;
  memset(&stack->inline_slot, 0, sizeof stack->inline_slot);
}

static void grow(ixa_value_stack *stack, int32_t wanted) {
  int32_t bytes = wanted * (int32_t)sizeof(ixa_variant);
  if (is_inline(stack)) {
    ixa_variant *items = (ixa_variant *)ixa_alloc(bytes);
    items[0] = stack->inline_slot;
    memset(&items[1], 0, (wanted - 1) * sizeof(ixa_variant));
    // The bitwise copy above handed the value over; clearing the slot leaves it one holder.
    memset(&stack->inline_slot, 0, sizeof stack->inline_slot);
    stack->items = items;
  } else {
    stack->items = (ixa_variant *)ixa_realloc(stack->items, bytes);
    // The old capacity marks where the new part begins, so it is updated only after this.
    memset(&stack->items[stack->capacity], 0, (wanted - stack->capacity) * sizeof(ixa_variant));
  }
  stack->capacity = (int16_t)wanted;
}

void ixa_value_stack_resize(ixa_value_stack *stack, int32_t n) {
  if (n > kMaxValues) ixa_abandon(kModule, "value stack of %d values is too large", n);
  if (n < 0) n = 0;
  if (n > stack->capacity) grow(stack, round_to_block(n));
  stack->count = (int16_t)n;
}

void ixa_value_stack_push(ixa_value_stack *stack, int32_t k) {
  ixa_value_stack_resize(stack, stack->count + k);
}

void ixa_value_stack_pop(ixa_value_stack *stack, int32_t k) {
  if (k > stack->count) {
    ixa_log_warning(kModule, "too less stack data to delete(%d/%d)", k, stack->count);
    k = stack->count;
  }
  for (int32_t i = 0; i < k; i++) {
    stack->count--;
    variant_object_free(&stack->items[stack->count]);
  }
}

// Registers count from 0: r = 3 on a stack of 2 raises the count to 4.
void ixa_value_stack_use_register(ixa_value_stack *stack, int32_t r) {
  if (r < stack->count) return;
  ixa_value_stack_resize(stack, r + 1);
}

// Shrinking goes through pop and so releases the values, which ixa_value_stack_resize does not do.
void ixa_value_stack_set_depth(ixa_value_stack *stack, int32_t n) {
  if (n > stack->count) ixa_value_stack_push(stack, n - stack->count);
  else ixa_value_stack_pop(stack, stack->count - n);
}
