// Document heap: 48-byte node slots taken downward from the anchor, data
// blocks taken upward from the header; both sides check the other's edge
// before they grow. Free slots are kept in runs, free blocks in a list.
#include <cstring>

#include "kzm-error.h"
#include "property/property.h"
#include "property/property-size.h"

namespace {

// Ends the free-block list in both directions. Zero is not used for that; alloc_from_list returns
// 0 to say that no block fits.
const uint32_t kNone = PROPERTY_HEAP_NONE;
const uint32_t kFreeFlag = 1;
// A remainder under 12 bytes cannot stand alone as a free block, which needs 4 bytes for its
// header and 8 for the two list links.
const uint32_t kMinSplit = 12;

uint8_t *at(property_heap *heap, uint32_t offset) {
  return reinterpret_cast<uint8_t *>(heap) + offset;
}

uint32_t offset_of(property_heap *heap, const void *p) {
  return (uint32_t)(static_cast<const uint8_t *>(p) - reinterpret_cast<uint8_t *>(heap));
}

// ---- Node slots ----

uint32_t read32(const property_node node, uint32_t byte) {
  uint32_t v;
  std::memcpy(&v, property_node_bytes(node) + byte, 4);
  return v;
}

void write32(property_node node, uint32_t byte, uint32_t v) {
  std::memcpy(property_node_bytes(node) + byte, &v, 4);
}

// Run records: own number in bytes 0-3, previous run in 4-7, next in 8-11;
// the anchor's bytes 8-11 head the list.
enum { kRunSelf = 0, kRunPrev = 4, kRunNext = 8 };

uint32_t run_count(const property_node node) {
  return node->size_low | ((uint32_t)node->size_high << 16);
}

// The count is 24 bits wide, split over two size fields: 70000 is kept as size_low 4464 and
// size_high 1.
void set_run_count(property_node node, uint32_t count) {
  node->size_low = (uint16_t)count;
  node->size_high = (uint8_t)(count >> 16);
}

// Slots count downward from the anchor: the one just below it is 1, the next 2. Number 0 is the
// anchor itself, so as a next link it can mean the end of the run list.
uint32_t slot_number(property_heap *heap, const property_node node) {
  return (heap->anchor - offset_of(heap, node)) / PROPERTY_NODE_SIZE;
}

// The first run needs no case of its own: its previous number 0 leads to the anchor, which keeps
// the list head in the same bytes as a run's next link.
void run_unlink(property_node anchor, property_node run) {
  uint32_t prev = read32(run, kRunPrev), next = read32(run, kRunNext);
  write32(node_at(anchor, prev), kRunNext, next);
  if (next) write32(node_at(anchor, next), kRunPrev, prev);
}

void run_push(property_node anchor, property_node run, uint32_t number) {
  uint32_t head = read32(anchor, kRunNext);
  write32(run, kRunSelf, number);
  write32(run, kRunPrev, 0);
  write32(run, kRunNext, head);
  if (head) write32(node_at(anchor, head), kRunPrev, number);
  write32(anchor, kRunNext, number);
}

// The list must not be empty. A run's record sits in its lowest slot, which has the highest
// number, so a longer run gives up the slot at its other end and the record stays put. With first
// 7 and count 3 the run is slots 5 to 7: slot 5 is handed out and slot 7 keeps count 2.
property_node take_from_run(property_node anchor) {
  uint32_t first = read32(anchor, kRunNext);
  property_node run = node_at(anchor, first);
  uint32_t count = run_count(run);
  if (count == 1) {
    run_unlink(anchor, run);
    return run;
  }
  set_run_count(run, count - 1);
  return node_at(anchor, first - count + 1);
}

// ---- Data blocks: a 4-byte header (payload size, bit 0 free) and payload;
// a free block keeps its list links at header + 4 and header + 8. ----

uint32_t &header(property_heap *heap, uint32_t block) {
  return *reinterpret_cast<uint32_t *>(at(heap, block));
}

uint32_t payload_size(property_heap *heap, uint32_t block) { return header(heap, block) & ~3u; }
bool is_free(property_heap *heap, uint32_t block) { return header(heap, block) & kFreeFlag; }
uint32_t &list_prev(property_heap *heap, uint32_t block) {
  return *reinterpret_cast<uint32_t *>(at(heap, block + 4));
}
uint32_t &list_next(property_heap *heap, uint32_t block) {
  return *reinterpret_cast<uint32_t *>(at(heap, block + 8));
}

// The block's own links stay as they were; alloc_from_list still reads the next one after a block
// was given back.
void list_unlink(property_heap *heap, uint32_t block) {
  uint32_t prev = list_prev(heap, block), next = list_next(heap, block);
  if (prev == kNone)
    heap->free_head = next;
  else
    list_next(heap, prev) = next;
  if (next == kNone)
    heap->free_tail = prev;
  else
    list_prev(heap, next) = prev;
}

void list_push(property_heap *heap, uint32_t block) {
  list_prev(heap, block) = kNone;
  list_next(heap, block) = heap->free_head;
  if (heap->free_head == kNone)
    heap->free_tail = block;
  else
    list_prev(heap, heap->free_head) = block;
  heap->free_head = block;
}

// The list then runs start .. old tail, old head .. start's predecessor.
void list_rotate_to(property_heap *heap, uint32_t start) {
  if (start == kNone || start == heap->free_head) return;
  uint32_t before = list_prev(heap, start);
  list_next(heap, heap->free_tail) = heap->free_head;
  list_prev(heap, heap->free_head) = heap->free_tail;
  list_prev(heap, start) = kNone;
  list_next(heap, before) = kNone;
  heap->free_head = start;
  heap->free_tail = before;
}

struct Merged {
  bool given_back;
  uint32_t size;  // payload kept, or the free gap when given back
};

// Absorbs the free blocks that follow in memory; payloads of 16 and 24 become 16 + 4 + 24 = 44.
// The block must itself be on the free list, because it is unlinked when the merged stretch
// reaches data_top and the top drops to its header.
Merged merge_forward(property_heap *heap, uint32_t block) {
  uint32_t m = payload_size(heap, block);
  for (;;) {
    uint32_t after = block + 4 + m;
    if (after >= heap->data_top || !is_free(heap, after)) break;
    list_unlink(heap, after);
    m += 4 + payload_size(heap, after);
  }
  header(heap, block) = m | (header(heap, block) & kFreeFlag);
  if (block + 4 + m < heap->data_top) return {false, m};
  list_unlink(heap, block);
  heap->data_top = block;
  return {true, heap->node_bottom - heap->data_top};
}

void make_free_block(property_heap *heap, uint32_t block, uint32_t payload) {
  header(heap, block) = payload | kFreeFlag;
  list_push(heap, block);
}

// room must be at least n, as the subtraction is unsigned. Room 40 with n 16 splits off a free
// block with payload 20; room 40 with n 32 leaves only 8 bytes, so the block keeps all 40.
void fit_block(property_heap *heap, uint32_t block, uint32_t room, uint32_t n) {
  if (room - n < kMinSplit) {
    header(heap, block) = room;
    return;
  }
  header(heap, block) = n;
  make_free_block(heap, block + 4 + n, room - n - 4);
}

void *payload_of(property_heap *heap, uint32_t block) { return at(heap, block + 4); }

// First fit from the list head, merging on the way. A block handed over whole still has its free
// flag set, which the caller clears.
[[gnu::noinline]] uint32_t alloc_from_list(property_heap *heap, uint32_t n) {
  uint32_t block = heap->free_head;
  while (block != kNone) {
    Merged merged = merge_forward(heap, block);
    // Read after the merge, which may have taken the former successor off the list.
    uint32_t successor = list_next(heap, block);
    if (merged.given_back) {
      // The gap has to hold a new header besides the payload.
      if (merged.size >= n + 4) {
        header(heap, block) = n;
        heap->data_top = block + 4 + n;
        return block;
      }
    } else if (merged.size >= n) {
      list_unlink(heap, block);
      if (merged.size - n < kMinSplit) return block;
      // Lets the next search go on from here: with A, B, C, D and a fit in B the list becomes C,
      // D, A, and the rest of B is then pushed before C.
      list_rotate_to(heap, successor);
      header(heap, block) = n;
      make_free_block(heap, block + 4 + n, merged.size - n - 4);
      return block;
    }
    block = successor;
  }
  return 0;
}

}  // namespace

extern "C" {

// Returns -1 when the aligned area cannot hold the anchor. With size 100 and a start 3 bytes below
// an 8-byte boundary, 97 bytes remain, are cut to 96, and the anchor takes the last 48.
int32_t property_heap_init(property_heap *heap, void *area, uint32_t size, int32_t extended) {
  uintptr_t start = ((uintptr_t)area + 7) & ~(uintptr_t)7;
  uint32_t skipped = (uint32_t)(start - (uintptr_t)area);
  if (size < skipped || size - skipped < PROPERTY_NODE_SIZE) return -1;
  uint32_t length = (size - skipped) & ~7u;
  property_node anchor = reinterpret_cast<property_node>(start + length - PROPERTY_NODE_SIZE);
  std::memset(anchor, 0, PROPERTY_NODE_SIZE);
  heap->anchor = offset_of(heap, anchor);
  anchor->value = heap->anchor;
  anchor->name.bytes[24] = extended ? PROPERTY_MODE_BYTE_EXTENDED : PROPERTY_MODE_BYTE_COMPACT;
  heap->data_start = offset_of(heap, reinterpret_cast<void *>(start));
  property_heap_reset(heap, extended ? 0xffffffffu : 0);
  return 0;
}

// Empties the heap by moving both edges back and dropping both lists; nodes and payloads handed
// out before must no longer be used.
void property_heap_reset(property_heap *heap, uint32_t mode) {
  heap->data_top = heap->data_start;
  heap->node_bottom = heap->anchor;
  heap->free_head = kNone;
  heap->free_tail = kNone;
  property_node anchor = property_heap_anchor(heap);
  write32(anchor, kRunNext, 0);
  node_set_link(mode, anchor, PROPERTY_LINK_CHILD, 0);
}

property_node property_heap_alloc_node(property_error_context *ctx, property_heap *heap) {
  property_node anchor = property_heap_anchor(heap);
  uint32_t mode = node_mode(anchor);
  property_node node;
  if (read32(anchor, kRunNext)) {
    node = take_from_run(anchor);
  } else if (!(node = property_heap_take_slot(heap, mode))) {
    // Tells the two failures apart: with less than a slot between the edges memory ran out,
    // otherwise the slot numbers did.
    bool full = heap->node_bottom < heap->data_top + PROPERTY_NODE_SIZE;
    property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY,
                                      full ? KZM_PROP_MEM_NODE : KZM_PROP_NODE_OVER_65535));
    return nullptr;
  }
  node_blank(mode, node);
  return node;
}

// The range and the slot boundary are checked before the type is read, so p may point anywhere.
// The anchor itself gives 0.
int32_t property_heap_holds_node(property_heap *heap, const void *p) {
  const uint8_t *base = reinterpret_cast<uint8_t *>(heap);
  const uint8_t *byte = static_cast<const uint8_t *>(p);
  if (byte < base + heap->node_bottom || byte >= base + heap->anchor) return 0;
  if ((heap->anchor - offset_of(heap, p)) % PROPERTY_NODE_SIZE != 0) return 0;
  return static_cast<const property_node_s *>(p)->type != PROPERTY_FREE_SLOT;
}

// Joins the slot with free runs directly above it. A run that ends directly below stays separate,
// so the loop can meet several adjacent runs.
void property_heap_free_node(property_heap *heap, property_node node) {
  property_node anchor = property_heap_anchor(heap);
  uint32_t count = 1;
  for (;;) {
    property_node above =
        reinterpret_cast<property_node>(property_node_bytes(node) + PROPERTY_NODE_SIZE * count);
    if (above == anchor || above->type != PROPERTY_FREE_SLOT) break;
    run_unlink(anchor, above);
    count += run_count(above);
  }
  // At the edge the slots return to the gap instead of the list. As the free runs above were
  // joined first, the edge stops at a used slot or the anchor.
  if (offset_of(heap, node) == heap->node_bottom) {
    heap->node_bottom += PROPERTY_NODE_SIZE * count;
    return;
  }
  node->type = PROPERTY_FREE_SLOT;
  set_run_count(node, count);
  run_push(anchor, node, slot_number(heap, node));
}

void *property_heap_alloc_listed(property_heap *heap, uint32_t n) {
  uint32_t block = alloc_from_list(heap, n);
  if (!block) return property_heap_take_edge(heap, n);
  header(heap, block) &= ~kFreeFlag;
  return payload_of(heap, block);
}

// The push comes first because merge_forward may unlink the block. A free block before this one is
// joined later, when alloc_from_list walks over it.
void property_heap_free(property_heap *heap, void *payload) {
  uint32_t block = offset_of(heap, payload) - 4;
  header(heap, block) |= kFreeFlag;
  list_push(heap, block);
  merge_forward(heap, block);
}

// Resizes in place where the following space allows it and moves the payload otherwise. When it
// returns null, the old payload is still allocated with its contents.
void *property_heap_realloc(property_heap *heap, void *payload, uint32_t size, int32_t keep) {
  uint32_t block = offset_of(heap, payload) - 4;
  uint32_t c = payload_size(heap, block);
  uint32_t after = block + 4 + c;
  uint32_t n = (uint32_t)property_block_size(size);
  if (after == heap->data_top) {
    // The sum is taken in 64 bits so that a large n cannot wrap below the node edge.
    if ((uint64_t)block + 4 + n <= heap->node_bottom) {
      header(heap, block) = n;
      heap->data_top = block + 4 + n;
      return payload;
    }
  } else if (is_free(heap, after)) {
    Merged merged = merge_forward(heap, after);
    if (merged.given_back) {
      // data_top now stands at this block's end, so the gap adds to c with no header between.
      if ((uint64_t)c + merged.size >= n) {
        header(heap, block) = n;
        heap->data_top = block + 4 + n;
        return payload;
      }
    } else if (c + 4 + merged.size >= n) {
      // The neighbour's header is gained as well: c 16 and a free payload of 20 make 40.
      list_unlink(heap, after);
      fit_block(heap, block, c + 4 + merged.size, n);
      return payload;
    }
  } else if (c >= n) {
    fit_block(heap, block, c, n);
    return payload;
  }
  void *moved = property_heap_alloc(heap, n);
  if (!moved) return nullptr;
  if (keep) std::memcpy(moved, payload, c < n ? c : n);
  // Freed after the copy, since the list links overwrite the first 8 payload bytes.
  property_heap_free(heap, payload);
  return moved;
}

// Walks memory rather than the lists, so adjacent free runs or blocks count as one.
void property_heap_stat(property_heap *heap, struct property_heap_stat *stat) {
  std::memset(stat, 0, sizeof *stat);
  stat->gap = heap->node_bottom - heap->data_top;
  uint32_t run = 0;
  for (uint32_t slot = heap->anchor; slot > heap->node_bottom;) {
    slot -= PROPERTY_NODE_SIZE;
    if (reinterpret_cast<property_node>(at(heap, slot))->type == PROPERTY_FREE_SLOT) {
      run += PROPERTY_NODE_SIZE;
    } else if (run) {
      stat->free_node_bytes += run;
      stat->free_node_runs++;
      run = 0;
    }
  }
  // Free slots that reach the edge touch the gap and count as part of it.
  stat->gap += run;
  run = 0;
  for (uint32_t block = heap->data_start; block < heap->data_top;) {
    uint32_t bytes = 4 + payload_size(heap, block);
    if (is_free(heap, block)) {
      run += bytes;
    } else if (run) {
      stat->free_data_bytes += run;
      stat->free_data_runs++;
      run = 0;
    }
    block += bytes;
  }
  stat->gap += run;
}

// The mark holds just the heap header, not the list records, so it is refused with 0 unless both
// lists are empty.
int32_t property_heap_mark(property_heap *heap, property_heap *mark) {
  if (heap->free_head != kNone || read32(property_heap_anchor(heap), kRunNext)) return 0;
  *mark = *heap;
  return 1;
}

// Blocks and slots freed since went to the lists, which were empty.
void property_heap_rewind(property_heap *heap, const property_heap *mark) {
  *heap = *mark;
  // The run list's head lives in the anchor, which the header copy does not restore.
  write32(property_heap_anchor(heap), kRunNext, 0);
}

// The mask rounds down to a multiple of 8: 10 nodes with 32 value bytes give 520 + 32 + 638 =
// 1190, so 1184.
uint32_t property_size_compact(uint32_t nodes, uint32_t value_bytes) {
  return (52 * nodes + property_round4(value_bytes) + 638) & ~7u;
}

uint32_t property_size_extended(uint32_t nodes, uint32_t value_bytes, uint32_t name_bytes) {
  return (56 * nodes + property_round4(value_bytes) + property_round4(name_bytes) + 638) & ~7u;
}

}  // extern "C"
