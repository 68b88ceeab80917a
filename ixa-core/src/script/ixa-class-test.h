// Class tests of values against built-in classes: class information,
// is-a, instanceof and the stack form of the bytecode type tests.
#ifndef IXA_CLASS_TEST_H
#define IXA_CLASS_TEST_H

#include <stdint.h>

#include "ixa-value-stack.h"

typedef struct ixa_class_info {
  uint16_t class_id;   // class table number
  void *script_class;  // the value's script class record, or null
} ixa_class_info;

// 0, or -18 when the value is neither an object nor a method reference.
int32_t ixa_value_class_info(const ixa_variant *value, ixa_class_info *info);
// Is-a of a value's class information against a test class (by number).
bool ixa_class_is_a(const ixa_class_info *test, const ixa_class_info *info);
bool ixa_value_is_class_id(const ixa_variant *value, int32_t class_number);
// An object of the script class, of a class derived from it or of one
// implementing it; false for other values.
bool ixa_value_is_script_class(const ixa_variant *value, const void *script_class);
int32_t ixa_action_instanceof(const ixa_variant *value, const ixa_variant *class_value,
                              bool strict);
// instanceof where the XML class also takes XML node objects.
bool ixa_action_is_instance(const ixa_variant *value, const ixa_variant *class_value, bool strict);
void ixa_action_stack_type_test(ixa_value_stack *stack, bool strict);

#endif
