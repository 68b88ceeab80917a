// The operators of both script engines on script values: arithmetic with
// string concatenation, and conversion of texts and values to numbers.
#ifndef IXA_VARIANT_ARITH_H
#define IXA_VARIANT_ARITH_H

#include "ixa-variant.h"

// Result first; operands are not changed (the result may be one of them).
void ixa_variant_add2(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);
void ixa_variant_subtract(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);
void ixa_variant_multiply(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);
void ixa_variant_divide(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);
void ixa_variant_modulo(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);
void ixa_variant_negate(ixa_variant *result, const ixa_variant *a);
void ixa_variant_add_integer(ixa_variant *value, int32_t n);
void ixa_variant_concat(ixa_variant *result, const ixa_variant *a, const ixa_variant *b);

void ixa_variant_set_number_text(ixa_variant *result, const char *text);
void ixa_variant_to_number(ixa_variant *result, const ixa_variant *value);

// Comparison modes: 0 equality, 1 strict equality, 2 less, 3 less or
// equal, 4 greater, 5 greater or equal, 6 numeric equality. `out` gets the
// signed comparison; -18 when it was unordered in modes 2 to 6.
enum { IXA_COMPARE_UNORDERED = -18 };
int32_t ixa_variant_compare(int32_t *out, const ixa_variant *a, const ixa_variant *b, int32_t mode);
bool ixa_variant_strict_equals(const ixa_variant *a, const ixa_variant *b);
int32_t ixa_variant_compare_strings(const ixa_variant *a, const ixa_variant *b);
// The value's text: when it is a number text the result becomes a copy of
// it; returns the text's numeric type.
int32_t ixa_variant_numeric_text(ixa_variant *result, const ixa_variant *value);

// Class-typed values (class table numbers): the initial value of a slot
// of the class, the in-place cast (0, or -7 when the value is not of the
// class) and the check of a value stored into such a slot (0 or -7).
void ixa_variant_class_init(ixa_variant *value, int32_t class_number);
int32_t ixa_variant_class_cast(ixa_variant *value, int32_t class_number);
int32_t ixa_variant_check_class(ixa_variant *value, int32_t class_number);
// Cast to the class another value names: a built-in class value casts as
// above (its status); otherwise 1 when the value is kept, 0 when it was
// not of the class and became the null value (reported), -7 for a class
// value that names no class.
int32_t ixa_variant_cast(ixa_variant *value, const ixa_variant *class_value);

// Qualified class names: a new text (ixa_alloc, the caller frees it) or,
// with a null text, a built-in name id. 0, or -4 when the class has none.
int32_t ixa_class_get_qualified_name(int32_t class_number, bool super, ixa_name_ref *name);
int32_t ixa_variant_get_qualified_class_name(const ixa_variant *value, bool super,
                                             ixa_name_ref *name);
// The value's built-in name id when it is one of the accepted ids, else
// -2008 with the parameter error as the pending script error.
int32_t ixa_variant_check_enum(const ixa_variant *value, const uint16_t *accepted, int32_t count,
                               int32_t parameter_id);

#endif
