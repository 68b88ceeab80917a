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
// Entries of the table (0 without one) and the class name of entry i.
int32_t ixa_symbol_class_count(const struct ixa_data *d);
const char *ixa_symbol_class_name_at(const struct ixa_data *d, int32_t i);
// The character id linked to a class name, or -1.
int32_t ixa_symbol_class_find_id(const struct ixa_data *d, const char *name);

#endif
