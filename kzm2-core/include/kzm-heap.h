/* Heaps: the global heap every module and deliverable allocates from, further
 * size-class heaps over caller memory, the conventional first-fit heap and
 * the bitmap allocator. Failures are negative error codes (kzm-error.h,
 * module HEAP). */
#ifndef KZM_HEAP_H
#define KZM_HEAP_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's allocator for threads that have no heap slot. */
typedef struct kzm_heap_fallback {
  void *(*alloc)(void *user, uint32_t size);
  void (*free)(void *user, void *block);
  void *user;
} kzm_heap_fallback;

typedef struct kzm_heap_config {
  const kzm_heap_fallback *fallback;
  uint32_t nr_slot_base; /* platform threads; the heap keeps nr_slot_base + 2 caches */
  uint8_t verbose;       /* trace log nodes */
  uint8_t alloc_clean;   /* zero-fill fresh allocations */
  uint8_t free_clean;    /* clear blocks on free */
  uint8_t enable_stat;   /* statistics nodes */
  uint8_t debug;         /* debug trace nodes */
  uint8_t type;          /* nonzero "GHEAP", 0 "CONVENTIONAL" */
  uint8_t force_exclusive;
} kzm_heap_config;

typedef struct kzm_heap_stat {
  uint32_t total;
  uint32_t free;
  uint32_t largest_free;
  uint32_t min_largest;
  uint32_t nr_alloc;
  uint32_t nr_free;
  uint32_t max_request;
} kzm_heap_stat;

/* kzm_heap_ctl / kzm_gheap_ctl commands. */
enum {
  KZM_HEAP_CTL_GET_STAT = 0,    /* (kzm_heap_stat *) */
  KZM_HEAP_CTL_RESET_STAT = 1,  /* () */
  KZM_HEAP_CTL_STOP_STAT = 2,   /* () */
  KZM_HEAP_CTL_ALLOC_CLEAN = 3, /* (int), ignored */
  KZM_HEAP_CTL_FREE_CLEAN = 4,  /* (int) */
  KZM_HEAP_CTL_VERBOSE = 5,     /* (int) */
  KZM_HEAP_CTL_DEBUG = 6,       /* (int) */
  KZM_HEAP_CTL_GET_SIZE = 7,    /* (void *block) -> usable size or 0 */
  KZM_HEAP_CTL_FLUSH = 8,       /* () */
  KZM_HEAP_CTL_DUMP = 9         /* () */
};

/* Global heap. old null allocates, else reallocates; align is 0 or 16.
 * Fresh memory is zero-filled. */
void *kzm_heap_alloc(void *old, uint32_t size, uint32_t align);
void *kzm_heap_alloc_debug(void *old, uint32_t size, uint32_t align, const char *file, int32_t line,
                           const char *info);
/* 0 when released (also for null), else a negative error code. */
int32_t kzm_heap_free(void *block);
int32_t kzm_heap_free_debug(void *block, const char *file, int32_t line, const char *info);
int32_t kzm_heap_ctl(uint32_t command, ...);

/* Size-class heaps over caller memory; the handle is the memory's control
 * block. align is 0 or a power of two; above 128 the block takes whole
 * 4096-byte pages, so at most 4096 is honoured. */
typedef struct kzm_gheap kzm_gheap;

kzm_gheap *kzm_gheap_create(const kzm_heap_config *config, void *memory, size_t size);
int32_t kzm_gheap_destroy(kzm_gheap *heap);
void *kzm_gheap_alloc(kzm_gheap *heap, void *old, uint32_t size, uint32_t align);
void *kzm_gheap_alloc_debug(kzm_gheap *heap, void *old, uint32_t size, uint32_t align,
                            const char *file, int32_t line, const char *info);
int32_t kzm_gheap_free(kzm_gheap *heap, void *block);
int32_t kzm_gheap_free_debug(kzm_gheap *heap, void *block, const char *file, int32_t line,
                             const char *info);
int32_t kzm_gheap_ctl(kzm_gheap *heap, uint32_t command, ...);

/* Conventional heap: first fit over fixed-size blocks in one buffer. */
typedef void (*kzm_heap_log_func)(uint32_t level, const char *module, const char *fmt, va_list ap);

typedef struct kzm_heap_conventional_stat {
  uint32_t total;
  uint32_t nr_free_run;
  uint32_t free;
  uint32_t largest_free;
  uint32_t min_largest;
  uint32_t nr_alloc;
  uint32_t nr_free;
  uint32_t max_alloc;
  uint32_t max_used;
} kzm_heap_conventional_stat;

/* kzm_heap_conventional_ctl commands. */
enum {
  KZM_HEAP_CONV_CTL_GET_STAT = 0, /* (kzm_heap_conventional_stat * or NULL to reset) */
  KZM_HEAP_CONV_CTL_RESET = 1,    /* () */
  KZM_HEAP_CONV_CTL_SET_LOG = 2,  /* (kzm_heap_log_func) */
  KZM_HEAP_CONV_CTL_GET_LOG = 3,  /* (kzm_heap_log_func *) */
  KZM_HEAP_CONV_CTL_DUMP = 4      /* () */
};

/* The block count, or a negative error code. */
int32_t kzm_heap_conventional_create(void *buffer, uint32_t size, uint32_t block_size);
int32_t kzm_heap_conventional_destroy(void *heap, int32_t report);
void *kzm_heap_conventional_alloc(void *heap, int32_t size, int32_t from_head);
void *kzm_heap_conventional_realloc(void *heap, void *block, int32_t size, int32_t from_head);
int32_t kzm_heap_conventional_free(void *heap, void *block);
int32_t kzm_heap_conventional_ctl(void *heap, uint32_t command, ...);

/* Bitmap allocator: runs of 1 to 64 units from one area. */
typedef struct kzm_heap_bitmap_settings {
  uint32_t unit_size;
  uint32_t align;
} kzm_heap_bitmap_settings;

typedef struct kzm_heap_bitmap kzm_heap_bitmap;

kzm_heap_bitmap *kzm_heap_bitmap_create(const kzm_heap_bitmap_settings *settings, void *area,
                                        size_t size);
/* The area given to create. */
void *kzm_heap_bitmap_destroy(kzm_heap_bitmap *bitmap);
void *kzm_heap_bitmap_alloc(kzm_heap_bitmap *bitmap, uint32_t units);
/* 1 when freed (or block is null), 0 when block does not start a used run. */
int32_t kzm_heap_bitmap_free(kzm_heap_bitmap *bitmap, void *block);
void *kzm_heap_bitmap_realloc(kzm_heap_bitmap *bitmap, void *block, uint32_t units);

#ifdef __cplusplus
}
#endif

#endif
