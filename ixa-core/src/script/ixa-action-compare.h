// Comparison, typeof and the class tests of non-object values, shared by
// both engines, mostly in place on the value stack.
#ifndef IXA_ACTION_COMPARE_H
#define IXA_ACTION_COMPARE_H

#include <stdint.h>

#include "ixa-value-stack.h"

// Kinds: 1 strict equality, 2 <, 3 <=, 4 >, 5 >=, 6 == (first operand is
// the deeper one).
enum { IXA_CMP_STRICT = 1, IXA_CMP_LESS = 2, IXA_CMP_EQUALS = 6 };

void ixa_action_compare(ixa_variant *result, const ixa_variant *second, const ixa_variant *first,
                        int32_t kind);
void ixa_action_compare_on_stack(ixa_value_stack *stack, int32_t kind);
void ixa_action_strict_equals_on_stack(ixa_value_stack *stack);
void ixa_action_typeof(ixa_value_stack *stack);
bool ixa_primitive_is_class(int32_t class_number, const ixa_variant *value);

#endif
