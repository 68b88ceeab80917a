// The library's heap front end over the host's memory callbacks (taken
// from the texture callback table). Allocation failure stops the program:
// there is no recovery path.
#ifndef IXAU_HEAP_H
#define IXAU_HEAP_H

#include <stddef.h>
#include <stdint.h>

#include "ixa-utils.h"

// Takes the memory slots of the table; null slots (or no table) get
// defaults that stop the program when called.
void ixau_heap_set_hook(const ixau_texture_callbacks *callbacks);

void *ixau_malloc(int32_t size);
void *ixau_realloc(void *block, int32_t size);
void ixau_free(void *block);
// A copy in length + 1 bytes rounded up to 4, zero after the terminator.
char *ixau_strdup(const char *text);

#endif
