/* Number parsing of the library's own readers beside the exported one. */
#ifndef KZM_PRIVATE_STD_NUMBER_H
#define KZM_PRIVATE_STD_NUMBER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decimal at the start of a text of `length` bytes (no zero byte needed
 * after it): an optional '-', digits with at most one point, short enough
 * that its value is one exact product or quotient. How many bytes it spans
 * and the double std_strtod gives for it when the number ends there, bit
 * for bit; 0 for any other text, which std_strtod settles. */
uint32_t std_exact_decimal(const char *text, uint32_t length, double *value);

#ifdef __cplusplus
}
#endif

#endif
