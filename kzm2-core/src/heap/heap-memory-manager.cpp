// Size-class memory manager: 4096-byte pages handed out as page blocks or as
// groups of 31 equal units owned by one thread cache. Every structure is
// guarded by a spin lock; the lock order is class e, class 7, page level.
// A thread that frees a unit block of its own cache keeps it in a bin of
// that cache, still marked in its group but counted free, and hands it out
// again without a lock or a search: only that thread touches its bins.
#include <cstring>

#include "kzm-error.h"
#include "heap/heap.h"
#include "sysdep/sysdep.h"

#define SOURCE_FILE "heap-memory-manager"

namespace {

constexpr uint32_t kPage = MM_PAGE_SIZE;
constexpr uint32_t kUnits = MM_GROUP_UNITS;
constexpr uint32_t kPageClass = 7;
constexpr uint32_t kMaxPages = 0x3fffffff;
constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kPageGroupHeader = 128;
constexpr uint32_t kNestedHeader = 64;
constexpr uint32_t kBlockClass = MM_NR_CLASS;  // whole pages
constexpr uint32_t kWordMark = 3;
// Whole pages of anything larger no longer have a 32-bit size.
constexpr uint32_t kLargestRequest = 0xfffff000;
constexpr uint32_t kGuardBit = 1;

const int32_t kInvalid = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INVALID);
const int32_t kUnaligned = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_UNALIGNED);
const int32_t kUnallocate = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_UNALLOCATE);

struct mm_link {
  mm_link *next;
  mm_link *prev;
};

// First page of a free run (and of the untouched region).
struct mm_run {
  mm_link link;
  uint32_t pages;
};

}  // namespace

struct mm_group {
  uint32_t starts;  // bit 31 - u: unit u begins a block; bit 0 guard
  uint32_t ends;    // bit 31 - u: unit u ends a block; bit 0 guard
  uint8_t units;
  uint8_t used;
  uint8_t longest;
  uint8_t shift;
  uint32_t cached;         // bit 31 - u: unit u belongs to a binned block
  uint32_t nested;         // bit u: unit u lies in a nested group
  uint32_t nested_starts;  // bit u: a nested group starts at unit u
  mm_class *owner;
  mm_group *next;
  mm_group *prev;
  uint64_t first_offset;
};

struct mm_manager {
  uint32_t guard;  // the table word of the page before the first
  mm_link list_a;  // runs below the untouched region
  mm_link list_b;  // runs above it
  uint32_t low;    // untouched region [low, high)
  uint32_t high;
  uint32_t lock;
  uint16_t spin;
  uint8_t stat_valid;
  uint64_t cached_free;
  uint64_t cached_largest;
  uint32_t nr_pages;
};

static_assert(sizeof(mm_manager) <= kHeaderSize, "manager header");
static_assert(sizeof(mm_group) <= kNestedHeader, "group header");

namespace {

// ---- spin locks ----

uint16_t spin_count() { return kzm_sysdep_get_nr_cpu() < 2 ? 0 : 10; }

// The page level's lock is a word, a class record's a byte.
template <typename Word>
void spin_lock(Word *word, uint16_t spin) {
  uint32_t tries = 0;
  while (__atomic_exchange_n(word, (Word)1, __ATOMIC_ACQUIRE) != 0) {
    if (++tries >= spin) {
      sysdep_thread_sleep(0);
      tries = 0;
    }
  }
}

template <typename Word>
void spin_unlock(Word *word) {
  __atomic_store_n(word, (Word)0, __ATOMIC_RELEASE);
}

// ---- pages and their table words ----

char *first_page(const mm_manager *mm) { return (char *)mm + kHeaderSize; }
char *page_at(const mm_manager *mm, uint32_t k) { return first_page(mm) + (size_t)k * kPage; }
mm_run *run_at(const mm_manager *mm, uint32_t k) { return (mm_run *)page_at(mm, k); }
uint32_t index_of(const mm_manager *mm, const void *p) {
  return (uint32_t)(((const char *)p - first_page(mm)) / kPage);
}

// Word of page k (k = -1 reads the header's guard).
uint32_t *word_slot(mm_manager *mm, int64_t k) { return (uint32_t *)mm - 1 - k; }
uint32_t word(mm_manager *mm, int64_t k) {
  return __atomic_load_n(word_slot(mm, k), __ATOMIC_RELAXED);
}
void set_word(mm_manager *mm, int64_t k, uint32_t value) {
  __atomic_store_n(word_slot(mm, k), value, __ATOMIC_RELAXED);
}

void list_init(mm_link *head) { head->next = head->prev = head; }
void list_remove(mm_link *node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}
void list_push(mm_link *head, mm_link *node) {
  node->next = head->next;
  node->prev = head;
  head->next->prev = node;
  head->next = node;
}
void list_replace(mm_link *old, mm_link *node) {
  *node = *old;
  node->prev->next = node;
  node->next->prev = node;
}

void region_store(mm_manager *mm) {
  if (mm->low >= mm->high) return;
  set_word(mm, mm->low, 0);
  mm_run *r = run_at(mm, mm->low);
  r->link.next = r->link.prev = nullptr;
  r->pages = mm->high - mm->low;
}

void mark_block(mm_manager *mm, uint32_t k, uint32_t n) {
  set_word(mm, k, n * 4 + 1);
  for (uint32_t i = 1; i < n; ++i) set_word(mm, k + i, kWordMark);
}

// Gives the last n pages of a listed run; the run keeps its first pages.
uint32_t cut_run_tail(mm_manager *mm, mm_run *r, uint32_t n) {
  uint32_t k = index_of(mm, r);
  uint32_t d = r->pages;
  if (d == n) {
    list_remove(&r->link);
  } else {
    r->pages = d - n;
    set_word(mm, k + d - n - 1, (d - n - 1) * 4);
  }
  return k + d - n;
}

mm_run *first_fitting(mm_link *head, uint32_t n) {
  for (mm_link *l = head->next; l != head; l = l->next)
    if (((mm_run *)l)->pages >= n) return (mm_run *)l;
  return nullptr;
}

// Page level, lock held: n pages for a block; -1 when none fits.
int64_t take_block(mm_manager *mm, uint32_t n) {
  mm->stat_valid = 0;
  if (mm->high - mm->low >= n) {
    uint32_t k = mm->low;
    mm->low += n;
    region_store(mm);
    mark_block(mm, k, n);
    return k;
  }
  mm_run *r = first_fitting(&mm->list_a, n);
  if (!r) r = first_fitting(&mm->list_b, n);
  if (!r) return -1;
  uint32_t k = cut_run_tail(mm, r, n);
  mark_block(mm, k, n);
  return k;
}

// Page level, lock held: one page for a group; -1 when none is left.
int64_t take_page(mm_manager *mm) {
  mm->stat_valid = 0;
  if (mm->high > mm->low) {
    mm->high -= 1;
    region_store(mm);
    return mm->high;
  }
  mm_link *head = mm->list_b.next != &mm->list_b ? &mm->list_b : &mm->list_a;
  if (head->next == head) return -1;
  return cut_run_tail(mm, (mm_run *)head->next, 1);
}

// Page level, lock held: pages [k, k + n) become free and merge with their
// free neighbours or the untouched region.
void release_pages(mm_manager *mm, uint32_t k, uint32_t n) {
  mm->stat_valid = 0;
  uint32_t end = k + n;
  set_word(mm, k, kWordMark);
  bool has_region = mm->low < mm->high;
  bool region_below = has_region && k == mm->high;
  bool region_above = has_region && end == mm->low;
  mm_run *below = nullptr, *above = nullptr;
  if (!region_below) {
    uint32_t w = word(mm, (int64_t)k - 1);
    if ((w & 3) == 0) below = run_at(mm, k - 1 - w / 4);
  }
  if (!region_above && word(mm, end) == 0) above = run_at(mm, end);
  uint32_t start = below ? index_of(mm, below) : k;
  uint32_t stop = above ? end + above->pages : end;
  if (below) {
    set_word(mm, k - 1, kWordMark);
    set_word(mm, start, kWordMark);
  }
  if (above) {
    set_word(mm, end, kWordMark);
    set_word(mm, stop - 1, kWordMark);
  }
  if (region_below || region_above) {
    if (below) list_remove(&below->link);
    if (above) list_remove(&above->link);
    if (region_below) mm->high = stop;
    if (region_above) {
      set_word(mm, end, kWordMark);
      mm->low = start;
    }
    region_store(mm);
    return;
  }
  mm_run *run = run_at(mm, start);
  if (below) {
    if (above) list_remove(&above->link);
  } else if (above) {
    list_replace(&above->link, &run->link);
  } else {
    list_push(start < mm->low ? &mm->list_a : &mm->list_b, &run->link);
  }
  run->pages = stop - start;
  set_word(mm, start, 0);
  if (stop - start >= 2) set_word(mm, stop - 1, (stop - start - 1) * 4);
}

// ---- groups ----

// The marks are read by a group's owner without its lock while another
// thread's free may change them under it, so they are read and written
// whole.
uint32_t load(const uint32_t &w) { return __atomic_load_n(&w, __ATOMIC_RELAXED); }
void store(uint32_t &w, uint32_t value) { __atomic_store_n(&w, value, __ATOMIC_RELAXED); }

uint32_t unit_bit(uint32_t u) { return 1u << (31 - u); }

// Units u to u + n - 1.
uint32_t unit_bits(uint32_t u, uint32_t n) {
  return (uint32_t)(((1ull << n) - 1) << (32 - u - n));
}

uint32_t free_units(const mm_group *g) {
  uint64_t starts = load(g->starts) & ~kGuardBit, ends = load(g->ends) & ~kGuardBit;
  uint32_t used = (uint32_t)(2 * starts - ends);
  return ~used & ~kGuardBit;
}

// Runs of 1, 2, 4, 8 and 16 free units are found by AND-ing the mask with
// itself shifted; the longest run is then put together from the largest
// pieces down, a handful of steps whatever its length.
uint32_t longest_run(uint32_t free) {
  uint32_t runs[5];
  runs[4] = free;
  for (int k = 3; k >= 0; --k) runs[k] = runs[k + 1] & runs[k + 1] << (1u << (3 - k));
  uint32_t length = 0, ends = ~0u;
  for (int k = 0; k < 5; ++k) {
    uint32_t longer = ends & runs[k] << length;
    if (longer) {
      ends = longer;
      length += 16u >> k;
    }
  }
  return length;
}

// Lowest unit that starts n free units, or -1.
int32_t first_fit(uint32_t free, uint32_t n) {
  uint32_t fit = free;
  for (uint32_t length = 1; length < n && fit;) {
    uint32_t step = length < n - length ? length : n - length;
    fit &= fit << step;
    length += step;
  }
  return fit ? __builtin_clz(fit) : -1;
}

// Length of the block that starts at unit u.
uint32_t block_length(const mm_group *g, uint32_t u) {
  uint32_t ends = load(g->ends) & (uint32_t)((1ull << (32 - u)) - 1);
  uint32_t last = (uint32_t)__builtin_clz(ends);
  return last - u + 1;
}

char *unit_address(mm_group *g, uint32_t u) {
  return (char *)g + g->first_offset + ((size_t)u << g->shift);
}

mm_group *group_of_ref(mm_manager *mm, uint32_t ref) {
  return ref ? (mm_group *)(first_page(mm) + (size_t)(ref - 1) * 128) : nullptr;
}
uint32_t ref_of_group(mm_manager *mm, const mm_group *g) {
  return g ? (uint32_t)(((const char *)g - first_page(mm)) / 128) + 1 : 0;
}

void group_list(mm_manager *mm, mm_class *c, mm_group *g) {
  uint32_t i = g->longest;
  g->prev = nullptr;
  g->next = group_of_ref(mm, c->lists[i]);
  if (g->next) g->next->prev = g;
  c->lists[i] = ref_of_group(mm, g);
  c->mask |= unit_bit(i);
}

void group_unlist(mm_manager *mm, mm_class *c, mm_group *g) {
  uint32_t i = g->longest;
  if (g->prev)
    g->prev->next = g->next;
  else
    c->lists[i] = ref_of_group(mm, g->next);
  if (g->next) g->next->prev = g->prev;
  if (!c->lists[i]) c->mask &= ~unit_bit(i);
}

// Marks n units at the group's first fit; the group is unlisted.
uint32_t group_take(mm_group *g, uint32_t n) {
  uint32_t u = (uint32_t)first_fit(free_units(g), n);
  store(g->starts, g->starts | unit_bit(u));
  store(g->ends, g->ends | unit_bit(u + n - 1));
  g->used = (uint8_t)(g->used + n);
  g->longest = (uint8_t)longest_run(free_units(g));
  return u;
}

void group_give(mm_group *g, uint32_t u, uint32_t length) {
  store(g->starts, g->starts & ~unit_bit(u));
  store(g->ends, g->ends & ~unit_bit(u + length - 1));
  g->used = (uint8_t)(g->used - length);
  g->longest = (uint8_t)longest_run(free_units(g));
}

void group_init(mm_group *g, mm_class *owner, uint32_t shift, uint32_t header) {
  std::memset(g, 0, sizeof *g);
  g->starts = g->ends = kGuardBit;
  g->units = kUnits;
  g->longest = kUnits;
  g->shift = (uint8_t)shift;
  g->owner = owner;
  g->first_offset = header;
}

struct placed {
  mm_group *group;
  uint32_t unit;
};

// Class record locked: n units in the best-fitting listed group.
bool place(mm_manager *mm, mm_class *c, uint32_t n, placed *out) {
  uint32_t mask = c->mask << n;
  if (!mask) return false;
  uint32_t i = n + (uint32_t)__builtin_clz(mask);
  mm_group *g = group_of_ref(mm, c->lists[i]);
  group_unlist(mm, c, g);
  out->unit = group_take(g, n);
  out->group = g;
  group_list(mm, c, g);
  return true;
}

// Class 7 locked: a fresh page group with its first n units taken.
bool new_page_group(mm_manager *mm, uint32_t slot, mm_class *c7, uint32_t n, placed *out) {
  spin_lock(&mm->lock, mm->spin);
  int64_t k = take_page(mm);
  if (k >= 0) set_word(mm, k, slot * 4 + 2);
  spin_unlock(&mm->lock);
  if (k < 0) return false;
  mm_group *g = (mm_group *)page_at(mm, (uint32_t)k);
  group_init(g, c7, kPageClass, kPageGroupHeader);
  out->unit = group_take(g, n);
  out->group = g;
  group_list(mm, c7, g);
  return true;
}

uint32_t nested_units(uint32_t e) { return (kNestedHeader + kUnits * (1u << e) + 127) / 128; }

void *alloc_in_page_class(mm_manager *mm, uint32_t slot, mm_cache *cache, uint32_t n) {
  mm_class *c7 = &cache->classes[kPageClass];
  spin_lock(&c7->lock, c7->spin);
  placed at;
  bool ok = place(mm, c7, n, &at) || new_page_group(mm, slot, c7, n, &at);
  spin_unlock(&c7->lock);
  return ok ? unit_address(at.group, at.unit) : nullptr;
}

// Class e locked: a nested group in a page group of class 7.
mm_group *new_nested_group(mm_manager *mm, uint32_t slot, mm_cache *cache, uint32_t e) {
  mm_class *c7 = &cache->classes[kPageClass];
  uint32_t h = nested_units(e);
  spin_lock(&c7->lock, c7->spin);
  placed at;
  if (!place(mm, c7, h, &at) && !new_page_group(mm, slot, c7, h, &at)) {
    spin_unlock(&c7->lock);
    return nullptr;
  }
  __atomic_fetch_or(&at.group->nested, (uint32_t)(((1ull << h) - 1) << at.unit), __ATOMIC_RELAXED);
  __atomic_fetch_or(&at.group->nested_starts, 1u << at.unit, __ATOMIC_RELAXED);
  spin_unlock(&c7->lock);
  mm_group *g = (mm_group *)unit_address(at.group, at.unit);
  group_init(g, &cache->classes[e], e, kNestedHeader);
  return g;
}

void *alloc_in_class(mm_manager *mm, uint32_t slot, mm_cache *cache, uint32_t e, uint32_t n) {
  if (e == kPageClass) return alloc_in_page_class(mm, slot, cache, n);
  mm_class *c = &cache->classes[e];
  spin_lock(&c->lock, c->spin);
  placed at;
  bool ok = place(mm, c, n, &at);
  if (!ok) {
    mm_group *g = new_nested_group(mm, slot, cache, e);
    if (g) {
      at.group = g;
      at.unit = group_take(g, n);
      group_list(mm, c, g);
      ok = true;
    }
  }
  spin_unlock(&c->lock);
  return ok ? unit_address(at.group, at.unit) : nullptr;
}

void *alloc_pages(mm_manager *mm, uint32_t n) {
  spin_lock(&mm->lock, mm->spin);
  int64_t k = take_block(mm, n);
  spin_unlock(&mm->lock);
  return k < 0 ? nullptr : page_at(mm, (uint32_t)k);
}

// ---- request forms ----

struct form {
  uint32_t cls;  // 0 to 7, or kBlockClass for whole pages
  uint32_t n;
};

uint32_t granted(form f) { return f.cls == kBlockClass ? f.n * kPage : f.n << f.cls; }

uint32_t ceil_div(uint64_t a, uint64_t b) { return (uint32_t)((a + b - 1) / b); }
uint32_t page_count(uint32_t s) { return s ? ceil_div(s, kPage) : 1; }

form plain_form(uint32_t s) {
  if (s <= 4) return {2, 1};
  if (s <= 120) return {3, ceil_div(s, 8)};
  if (s <= 3968) return {7, ceil_div(s, 128)};
  return {kBlockClass, page_count(s)};
}

uint32_t log2_floor(uint32_t x) { return 31 - (uint32_t)__builtin_clz(x); }
uint32_t log2_ceil(uint32_t x) { return x <= 1 ? 0 : log2_floor(x - 1) + 1; }

// Units only promise 128-byte alignment; larger alignments take pages.
form aligned_form(uint32_t s, uint32_t a) {
  if (a > 128) return {kBlockClass, page_count(s)};
  uint32_t size = s ? s : 1;
  int64_t low = (int64_t)log2_floor(size) - 4;
  uint32_t d = log2_ceil(a);
  if (low > (int64_t)d) d = (uint32_t)low;
  uint64_t n = ((uint64_t)size + (1ull << d) - 1) >> d;
  while (n % 2 == 0) {
    n /= 2;
    ++d;
  }
  if (d < 7) return {d, (uint32_t)n};
  uint64_t units = n << (d - 7);
  if (units + (1ull << (d - 7)) - 1 > kUnits) return {kBlockClass, page_count(s)};
  return {7, (uint32_t)units};
}

// Inline, as is the search for a block: the bins made them most of a
// request's work.
[[gnu::always_inline]] inline form form_of(uint32_t size, uint32_t align) {
  return align ? aligned_form(size, align) : plain_form(size);
}

void *alloc_form(mm_manager *mm, uint32_t slot, mm_cache *cache, form f) {
  if (f.cls == kBlockClass) return alloc_pages(mm, f.n);
  return alloc_in_class(mm, slot, cache, f.cls, f.n);
}

// ---- finding blocks ----

struct located {
  mm_group *group;  // null for a page block
  uint32_t unit;
  uint32_t page;
};

int32_t unit_of(mm_group *g, const char *p, uint32_t *unit) {
  int64_t offset = p - ((char *)g + g->first_offset);
  if (offset < 0 || offset >= ((int64_t)kUnits << g->shift)) return kUnallocate;
  if (offset & ((1 << g->shift) - 1)) return kUnaligned;
  *unit = (uint32_t)(offset >> g->shift);
  return 0;
}

[[gnu::always_inline]] inline int32_t locate(mm_manager *mm, const void *block, located *at) {
  const char *p = (const char *)block;
  if (p < first_page(mm) || p >= page_at(mm, mm->nr_pages)) return kInvalid;
  uint32_t k = index_of(mm, p);
  uint32_t w = word(mm, k);
  at->page = k;
  at->group = nullptr;
  if ((w & 3) == 1) return (p - first_page(mm)) % kPage ? kUnaligned : 0;
  if ((w & 3) != 2) return kUnallocate;
  mm_group *g = (mm_group *)page_at(mm, k);
  int64_t offset = p - (char *)g - kPageGroupHeader;
  if (offset >= 0) {
    uint32_t pu = (uint32_t)(offset / 128);
    uint32_t nested = __atomic_load_n(&g->nested, __ATOMIC_RELAXED);
    if (pu < kUnits && (nested >> pu & 1)) {
      uint32_t starts = __atomic_load_n(&g->nested_starts, __ATOMIC_RELAXED) & ((2u << pu) - 1);
      if (starts) g = (mm_group *)unit_address(g, log2_floor(starts));
    }
  }
  at->group = g;
  return unit_of(g, p, &at->unit);
}

// A block that waits in a bin is no block to its callers.
bool has_start(const mm_group *g, uint32_t u) {
  return (load(g->starts) & ~load(g->cached)) & unit_bit(u);
}

// Size of a located block without any lock; 0 when it is none.
uint32_t located_size(mm_manager *mm, const located &at) {
  if (!at.group) return (word(mm, at.page) >> 2) * kPage;
  if (!has_start(at.group, at.unit)) return 0;
  return block_length(at.group, at.unit) << at.group->shift;
}

int64_t error_result(int32_t code) { return (int64_t)((uint64_t)(uint32_t)code << 32); }

// Out of the free's frame, as the locked ways of the allocation.
[[gnu::noinline]] int64_t free_pages(mm_manager *mm, uint32_t k) {
  spin_lock(&mm->lock, mm->spin);
  uint32_t w = word(mm, k);
  int64_t result;
  if ((w & 3) != 1) {
    result = error_result(kUnallocate);
  } else {
    release_pages(mm, k, w >> 2);
    result = (int64_t)(w >> 2) * kPage;
  }
  spin_unlock(&mm->lock);
  return result;
}

int64_t free_units_of(mm_manager *mm, mm_group *g, uint32_t u) {
  mm_class *c = g->owner;
  spin_lock(&c->lock, c->spin);
  int64_t result;
  if (!has_start(g, u)) {
    result = error_result(kUnallocate);
  } else {
    uint32_t length = block_length(g, u);
    group_unlist(mm, c, g);
    group_give(g, u, length);
    group_list(mm, c, g);
    result = (int64_t)length << g->shift;
  }
  spin_unlock(&c->lock);
  return result;
}

// ---- bins ----

// Bin of a unit form, or -1 for the forms without one.
int32_t bin_of(uint32_t cls, uint32_t n) {
  if (cls == 3) return n <= 15 ? (int32_t)n - 1 : -1;
  if (cls == kPageClass) return (int32_t)(14 + n);
  return -1;
}

// Bytes of the blocks of bin b: its form, so a pop need not read the marks.
uint32_t bin_bytes(uint32_t b) { return b < 15 ? (b + 1) << 3 : (b - 14) << kPageClass; }

// Entries name groups by 128-byte steps in 27 bits: a manager of more
// pages bins nothing. A head or link holds entry + 1, 0 for none: unit 31
// starts no block, so no entry overflows.
constexpr uint32_t kBinnedPages = (1u << 27) / (kPage / 128);

uint32_t bin_entry(mm_manager *mm, const mm_group *g, uint32_t u) {
  return (uint32_t)(((uintptr_t)g - (uintptr_t)first_page(mm)) / 128) << 5 | u;
}
mm_group *binned_group(mm_manager *mm, uint32_t entry) {
  return (mm_group *)(first_page(mm) + (size_t)(entry >> 5) * 128);
}
uint32_t binned_unit(uint32_t entry) { return entry & 31; }

// A binned block: its group, its first unit and its address.
struct binned {
  mm_group *group;
  uint32_t unit;
  char *block;
};

// Owner only: unlinks the bin's first block, no longer counted free. The
// group's fields are read before anything is written: the writes could
// alias them and have them read again. Inline: it is most of a binned
// allocation.
[[gnu::always_inline]] inline binned bin_pop(mm_manager *mm, mm_cache *cache, uint32_t b) {
  uint32_t entry = cache->bins[b] - 1;
  mm_group *g = binned_group(mm, entry);
  uint32_t u = binned_unit(entry);
  uint32_t shift = g->shift;
  uint32_t cached = load(g->cached);
  char *block = unit_address(g, u);
  uint32_t bytes = bin_bytes(b);
  uint32_t next;
  std::memcpy(&next, block, sizeof next);
  cache->bins[b] = next;
  cache->binned -= bytes;
  store(g->cached, cached & ~unit_bits(u, bytes >> shift));
  return {g, u, block};
}

// The freeing thread's own block goes into its bin while the bins have
// room; anything else, a block that is none included, takes the locked way.
// Inline, its reads first, as the pop: it is most of a binned free.
[[gnu::always_inline]] inline bool bin_put(mm_manager *mm, mm_cache *cache, mm_group *g,
                                           uint32_t u, int64_t *freed) {
  uint32_t shift = g->shift;
  if (mm->nr_pages > kBinnedPages || g->owner != &cache->classes[shift] || !has_start(g, u))
    return false;
  uint32_t length = block_length(g, u);
  uint32_t bytes = length << shift;
  int32_t b = bin_of(shift, length);
  if (b < 0 || cache->binned + bytes > MM_BIN_BYTES) return false;
  uint32_t cached = load(g->cached);
  char *block = unit_address(g, u);
  uint32_t head = cache->bins[b];
  store(g->cached, cached | unit_bits(u, length));
  std::memcpy(block, &head, sizeof head);
  cache->bins[b] = bin_entry(mm, g, u) + 1;
  cache->binned += bytes;
  *freed = bytes;
  return true;
}

// Owner only: every binned block back into its group.
void bins_drain(mm_manager *mm, mm_cache *cache) {
  for (uint32_t b = 0; b < MM_NR_BIN; ++b) {
    while (cache->bins[b]) {
      binned at = bin_pop(mm, cache, b);
      free_units_of(mm, at.group, at.unit);
    }
  }
}

// ---- reclaim ----

mm_group *detach_empty(mm_manager *mm, mm_class *c) {
  spin_lock(&c->lock, c->spin);
  mm_group *list = group_of_ref(mm, c->lists[kUnits]);
  c->lists[kUnits] = 0;
  c->mask &= ~unit_bit(kUnits);
  spin_unlock(&c->lock);
  return list;
}

void release_nested(mm_manager *mm, mm_class *c7, mm_group *g) {
  char *page = (char *)((uintptr_t)g & ~(uintptr_t)(kPage - 1));
  mm_group *parent = (mm_group *)page;
  uint32_t pu = (uint32_t)(((char *)g - page - kPageGroupHeader) / 128);
  uint32_t h = nested_units(g->shift);
  spin_lock(&c7->lock, c7->spin);
  group_unlist(mm, c7, parent);
  __atomic_fetch_and(&parent->nested, ~(uint32_t)(((1ull << h) - 1) << pu), __ATOMIC_RELAXED);
  __atomic_fetch_and(&parent->nested_starts, ~(1u << pu), __ATOMIC_RELAXED);
  group_give(parent, pu, h);
  group_list(mm, c7, parent);
  spin_unlock(&c7->lock);
}

void reclaim(mm_manager *mm, const mm_caller *caller) {
  mm_cache *cache = caller->cache;
  if (caller->own) bins_drain(mm, cache);
  mm_class *c7 = &cache->classes[kPageClass];
  for (uint32_t e = 0; e < kPageClass; ++e) {
    for (mm_group *g = detach_empty(mm, &cache->classes[e]); g;) {
      mm_group *next = g->next;
      release_nested(mm, c7, g);
      g = next;
    }
  }
  for (mm_group *g = detach_empty(mm, c7); g;) {
    mm_group *next = g->next;
    spin_lock(&mm->lock, mm->spin);
    release_pages(mm, index_of(mm, g), 1);
    spin_unlock(&mm->lock);
    g = next;
  }
}

// ---- statistics and dump ----

struct totals {
  uint64_t used;
  uint64_t free;
  uint64_t largest;
};

// Binned units count as free, as they were before their owner binned them.
void count_group(totals *t, const mm_group *g, uint32_t hosted) {
  uint64_t unit = 1ull << g->shift;
  uint32_t cached = load(g->cached);
  uint32_t binned = (uint32_t)__builtin_popcount(cached);
  uint32_t longest = cached ? longest_run(free_units(g) | cached) : g->longest;
  t->used += (g->used - hosted - binned) * unit;
  t->free += (kUnits - g->used + binned) * unit;
  if (longest * unit > t->largest) t->largest = longest * unit;
}

void count_free(totals *t, uint64_t bytes) {
  t->free += bytes;
  if (bytes > t->largest) t->largest = bytes;
}

uint32_t hosted_units(const mm_group *g) { return (uint32_t)__builtin_popcount(g->nested); }

mm_group *nested_at(mm_group *page, uint32_t start) {
  return (mm_group *)unit_address(page, start);
}

// Visits every page entity in address order; a broken table word stops the
// walk with an assertion report.
template <typename Visit>
void memory_manager_traverse(mm_manager *mm, Visit visit) {
  uint32_t k = 0;
  while (k < mm->nr_pages) {
    if (k == mm->low && mm->low < mm->high) {
      visit(k, 0u, mm->high - mm->low);
      k = mm->high;
      continue;
    }
    uint32_t w = word(mm, k);
    uint32_t pages = 1;
    if (w == 0) {
      pages = run_at(mm, k)->pages;
      if (pages == 0) log_assert(SOURCE_FILE, __LINE__, "memory_manager_traverse");
    } else if ((w & 3) == 1) {
      if (w < 4) log_assert(SOURCE_FILE, __LINE__, "memory_manager_traverse");
      pages = w >> 2;
    } else if ((w & 3) != 2) {
      log_assert(SOURCE_FILE, __LINE__, "memory_manager_traverse");
    }
    visit(k, w & 3, pages);
    k += pages;
  }
}

totals sum_pages(mm_manager *mm) {
  totals t{};
  memory_manager_traverse(mm, [&](uint32_t k, uint32_t kind, uint32_t pages) {
    if (kind == 0) return count_free(&t, (uint64_t)pages * kPage);
    if (kind == 1) {
      t.used += (uint64_t)pages * kPage;
      return;
    }
    mm_group *g = (mm_group *)page_at(mm, k);
    count_group(&t, g, hosted_units(g));
    for (uint32_t starts = g->nested_starts; starts; starts &= starts - 1)
      count_group(&t, nested_at(g, (uint32_t)__builtin_ctz(starts)), 0);
  });
  return t;
}

// Units that host a nested group read in lower case; binned ones as free.
void unit_map(const mm_group *g, char (&map)[kUnits + 1]) {
  bool inside = false;
  uint32_t live = ~load(g->cached);
  for (uint32_t u = 0; u < kUnits; ++u) {
    const char *chars = (g->nested >> u & 1) ? "o<>=-" : "O[]#-";
    bool start = g->starts & live & unit_bit(u), end = g->ends & live & unit_bit(u);
    if (start) inside = true;
    map[u] = !inside        ? chars[4]
             : start && end ? chars[0]
             : start        ? chars[1]
             : end          ? chars[2]
                            : chars[3];
    if (end) inside = false;
  }
  map[kUnits] = 0;
}

void dump_group(mm_manager *mm, log_logger logger, mm_group *g, uint32_t slot) {
  char map[kUnits + 1];
  unit_map(g, map);
  unsigned long offset = (unsigned long)((char *)g - first_page(mm));
  log_logger_print(logger, LOG_LEVEL_INFO, "gheap", "%p:%012lx [%4u][%4u] %s", (void *)g, offset,
                   1u << g->shift, slot, map);
  for (uint32_t starts = g->nested_starts; starts; starts &= starts - 1) {
    uint32_t at = (uint32_t)__builtin_ctz(starts);
    mm_group *n = nested_at(g, at);
    unit_map(n, map);
    log_logger_print(logger, LOG_LEVEL_INFO, "gheap", "%p:%012lx  +-[%2u]@[%2u] %s", (void *)n,
                     (unsigned long)((char *)n - first_page(mm)), 1u << n->shift, at, map);
  }
}

// Zeroes the pages by writing only those that hold something: a fresh
// anonymous mapping reads as the kernel's shared zero page, and writing it
// would make the whole heap resident before anything is allocated.
void clear_pages(char *first, uint64_t pages) {
  static const char kZeroPage[kPage] = {};
  for (uint64_t k = 0; k < pages; ++k) {
    char *page = first + k * kPage;
    if (std::memcmp(page, kZeroPage, kPage) != 0) std::memset(page, 0, kPage);
  }
}

// The locked ways, then the reclaim and once more.
[[gnu::noinline]] void *alloc_unbinned(mm_manager *mm, const mm_caller *caller, uint32_t *size,
                                       form f) {
  void *block = alloc_form(mm, caller->slot, caller->cache, f);
  if (!block) {
    reclaim(mm, caller);
    block = alloc_form(mm, caller->slot, caller->cache, f);
  }
  if (block) *size = granted(f);
  return block;
}

}  // namespace

extern "C" {

void memory_manager_cache_init(mm_cache *cache) {
  std::memset(cache, 0, sizeof *cache);
  for (uint32_t e = 0; e < MM_NR_CLASS; ++e) {
    cache->classes[e].spin = (uint8_t)spin_count();
    cache->classes[e].index = (uint8_t)e;
  }
}

mm_manager *memory_manager_create(void *start, size_t size) {
  uintptr_t begin = (uintptr_t)start, end = begin + size;
  if (end < begin) return nullptr;
  uintptr_t last = end & ~(uintptr_t)(kPage - 1);
  uintptr_t first = (begin + kPage - 1) & ~(uintptr_t)(kPage - 1);
  uint64_t pages = 0;
  for (; first < last; first += kPage) {
    pages = (last - first) / kPage;
    if (pages > kMaxPages) pages = kMaxPages;
    if (first - begin >= kHeaderSize + 4 * (pages + 1)) break;
  }
  if (first >= last) return nullptr;
  mm_manager *mm = (mm_manager *)(first - kHeaderSize);
  std::memset(mm, 0, sizeof *mm);
  mm->guard = kWordMark;
  list_init(&mm->list_a);
  list_init(&mm->list_b);
  mm->spin = spin_count();
  mm->nr_pages = (uint32_t)pages;
  for (uint32_t k = 0; k <= mm->nr_pages; ++k) set_word(mm, k, kWordMark);
  clear_pages(first_page(mm), pages);
  mm->high = mm->nr_pages;
  region_store(mm);
  return mm;
}

uint32_t memory_manager_round(uint32_t size, uint32_t align) {
  return granted(form_of(size, align));
}

// Only the bins' pop is kept in the allocation's own frame: without the
// locked ways beside it, it saves and restores no registers.
void *memory_manager_alloc_aligned(mm_manager *mm, const mm_caller *caller, uint32_t *size,
                                   uint32_t align) {
  if (*size > kLargestRequest || align > kPage) return nullptr;
  form f = form_of(*size, align);
  int32_t b = caller->own ? bin_of(f.cls, f.n) : -1;
  if (b >= 0 && caller->cache->bins[b]) {
    *size = bin_bytes((uint32_t)b);
    return bin_pop(mm, caller->cache, (uint32_t)b).block;
  }
  return alloc_unbinned(mm, caller, size, f);
}

void *memory_manager_alloc(mm_manager *mm, const mm_caller *caller, uint32_t *size) {
  return memory_manager_alloc_aligned(mm, caller, size, 0);
}

// The block is kept only when it also meets the requested alignment.
void *memory_manager_realloc(mm_manager *mm, const mm_caller *caller, void *block,
                             uint32_t *size, uint32_t align) {
  located at;
  if (locate(mm, block, &at) != 0) return nullptr;
  uint32_t old_size = located_size(mm, at);
  if (!old_size || *size > kLargestRequest) return nullptr;
  uint32_t new_size = memory_manager_round(*size, align);
  bool aligned = !align || ((uintptr_t)block & (align - 1)) == 0;
  if (new_size == old_size && aligned) {
    *size = old_size;
    return block;
  }
  uint32_t want = *size;
  void *moved = memory_manager_alloc_aligned(mm, caller, &want, align);
  if (!moved) {
    if (old_size < new_size || !aligned) return nullptr;
    *size = old_size;
    return block;
  }
  std::memcpy(moved, block, old_size < want ? old_size : want);
  memory_manager_free(mm, caller, block);
  *size = want;
  return moved;
}

int64_t memory_manager_free(mm_manager *mm, const mm_caller *caller, void *block) {
  if (!block) return 0;
  located at;
  int32_t status = locate(mm, block, &at);
  if (status != 0) return error_result(status);
  if (!at.group) return free_pages(mm, at.page);
  int64_t freed = 0;
  if (caller->own && bin_put(mm, caller->cache, at.group, at.unit, &freed)) return freed;
  return free_units_of(mm, at.group, at.unit);
}

uint32_t memory_manager_block_size(mm_manager *mm, const void *block) {
  located at;
  if (!block || locate(mm, block, &at) != 0) return 0;
  return located_size(mm, at);
}

void memory_manager_flush(mm_manager *mm, const mm_caller *caller) { reclaim(mm, caller); }

void memory_manager_stat(mm_manager *mm, uint64_t *free, uint64_t *largest, uint32_t *pages) {
  spin_lock(&mm->lock, mm->spin);
  if (!mm->stat_valid) {
    totals t = sum_pages(mm);
    mm->cached_free = (uint64_t)mm->nr_pages * kPage - t.used;
    mm->cached_largest = t.largest;
    mm->stat_valid = 1;
  }
  *free = mm->cached_free;
  *largest = mm->cached_largest;
  *pages = mm->nr_pages;
  spin_unlock(&mm->lock);
}

void memory_manager_dump(mm_manager *mm, log_logger logger) {
  spin_lock(&mm->lock, mm->spin);
  log_logger_print(logger, LOG_LEVEL_INFO, "gheap", "%s",
                   "=============================================================================");
  memory_manager_traverse(mm, [&](uint32_t k, uint32_t kind, uint32_t pages) {
    char *p = page_at(mm, k);
    unsigned long offset = (unsigned long)k * kPage;
    uint32_t bytes = pages * kPage;
    if (kind == 2) return dump_group(mm, logger, (mm_group *)p, word(mm, k) >> 2);
    log_logger_print(logger, LOG_LEVEL_INFO, "gheap",
                     kind == 0 ? "%p:%012lx [FREE] %08x / %10u" : "%p:%012lx [USED] %08x / %10u",
                     (void *)p, offset, bytes, bytes);
  });
  totals t = sum_pages(mm);
  uint64_t total = (uint64_t)mm->nr_pages * kPage;
  log_logger_print(logger, LOG_LEVEL_INFO, "gheap",
                   "-----------------------------------------------------------------------------\n"
                   "total bytes : %16lu\nfree bytes  : %16lu\nused bytes  : %16lu\n"
                   "meta bytes  : %16lu\n"
                   "=============================================================================",
                   (unsigned long)total, (unsigned long)t.free, (unsigned long)t.used,
                   (unsigned long)(total - t.used - t.free));
  spin_unlock(&mm->lock);
}

}  // extern "C"
