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

#endif
