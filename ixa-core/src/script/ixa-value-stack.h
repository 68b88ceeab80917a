// The value stack of both script engines: operands, arguments, results and
// the register file of a script. One inline slot serves short-lived stacks
// without heap traffic; storage then grows in blocks of 16 values.
#ifndef IXA_VALUE_STACK_H
#define IXA_VALUE_STACK_H

#include <stdint.h>

#include "ixa-variant.h"

enum { IXA_VALUE_STACK_BLOCK = 16 };

typedef struct ixa_value_stack {
  int16_t count;
  int16_t capacity;
  ixa_variant *items;
  ixa_variant inline_slot;
} ixa_value_stack;

// n <= 0: the inline form (capacity 1); else n rounded up to a block.
void ixa_value_stack_init(ixa_value_stack *stack, int32_t n);
void ixa_value_stack_release(ixa_value_stack *stack);
// Sets the count, growing storage; values above a lower count are not
// released (callers shrink with pop).
void ixa_value_stack_resize(ixa_value_stack *stack, int32_t n);
void ixa_value_stack_push(ixa_value_stack *stack, int32_t k);
void ixa_value_stack_pop(ixa_value_stack *stack, int32_t k);
void ixa_value_stack_use_register(ixa_value_stack *stack, int32_t r);
void ixa_value_stack_set_depth(ixa_value_stack *stack, int32_t n);

// The value `depth` below the top (0: the top).
static inline ixa_variant *ixa_value_stack_at(ixa_value_stack *stack, int32_t depth) {
  return &stack->items[stack->count - 1 - depth];
}

#endif
