// A pool's index of its blocks: the built blocks' numbers in the order of
// their data, so the block of an element is found by a binary search, and a
// bit per descriptor telling the blocks with a free element, so room is
// found 64 blocks at a time. A pool of tens of thousands of blocks frees and
// allocates without walking them.
#ifndef IXA_ALLOCATOR_INDEX_H
#define IXA_ALLOCATOR_INDEX_H

#include "ixa-allocator.h"

// Makes the index fit `capacity` descriptors; false, and the index as it
// was, when the host has no memory for it.
bool ixa_allocator_index_fit(ixa_allocator *a, uint16_t capacity);
void ixa_allocator_index_free(ixa_allocator *a);

// Block i has just been built, or is about to be released alone.
void ixa_allocator_index_add(ixa_allocator *a, uint16_t i);
void ixa_allocator_index_remove(ixa_allocator *a, uint16_t i);
// Forgets every block released since (a trim or a compaction releases many).
void ixa_allocator_index_forget_released(ixa_allocator *a);

// The block holding p, or -1; the block last used is asked first, as
// elements mostly come and go in runs.
int32_t ixa_allocator_index_find(const ixa_allocator *a, const void *p);

void ixa_allocator_room_mark(ixa_allocator *a, uint16_t i, bool room);
// The first block from `from` on with a free element, or -1.
int32_t ixa_allocator_room_first(const ixa_allocator *a, uint16_t from);

#endif
