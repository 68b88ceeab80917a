// The symbol-class table of a loaded data: character id to class name.
#ifndef IXA_ABC_SYMBOLS_H
#define IXA_ABC_SYMBOLS_H

#include <stdint.h>

struct ixa_data;

// The entry of a character id, or -1: a sorted table of more than 8
// entries is searched by halving, a shorter or unsorted one in order.
int32_t ixa_symbol_class_find_entry(const struct ixa_data *d, int32_t id);
// The class name of a character id, or null.
const char *ixa_symbol_class_find_name(const struct ixa_data *d, int32_t id);

#endif
