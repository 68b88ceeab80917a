/* Hashed strings and the text-keyed hash map.
 *
 * A hashed string is one 8-aligned block whose first 8 bytes are a
 * little-endian header: bit 0 the release mark, bits 1 to 23 the length,
 * bits 24 to 55 the hash, bits 56 to 63 the first character. The text thus
 * runs from byte 7 of the block and is followed by a zero byte; the block is
 * zero up to the next multiple of 8. Strings and maps have no lock. */
#ifndef KZM_HSTR_H
#define KZM_HSTR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t *hstr;

#define HSTR_MAX_LENGTH 0x7fffffu

static inline uint32_t hstr_length(const uint64_t *s) { return (uint32_t)(*s >> 1) & 0x7fffffu; }
static inline uint32_t hstr_hash(const uint64_t *s) { return (uint32_t)(*s >> 24); }
static inline const char *hstr_text(const uint64_t *s) { return (const char *)s + 7; }

/* Builds the string in dst (8-aligned, size a multiple of 8 and at least
 * 8); null when the text does not fit. Never give it to hstr_free. */
hstr hstr_create_local(void *dst, uint32_t size, const char *text);
hstr hstr_create(const char *text);
/* Formats with the library's formatted output. */
hstr hstr_printf(const char *format, ...);
/* Releases heap strings (those with the release mark); null is ignored. */
void hstr_free(hstr s);
/* Byte-string order: negative, 0 or positive. */
int32_t hstr_compare(hstr a, hstr b);
/* Cuts s in place to count characters from start; returns s. */
hstr hstr_substr(hstr s, uint32_t start, uint32_t count);
hstr hstr_concat(hstr a, hstr b);

typedef struct hashmap hashmap;

/* Offered every entry when the map is destroyed. */
typedef void (*hashmap_release_func)(const char *key, void *value);

hashmap *hashmap_init(void);
void hashmap_destroy(hashmap *map);
/* 0 added, 1 replaced (the previous value goes to *old when given), -1 no
 * memory. The key text is copied. */
int32_t hashmap_put(hashmap *map, const char *key, void *value, void **old);
/* 1 found, 0 not found. */
int32_t hashmap_get(hashmap *map, const char *key, const char **stored_key, void **value);
/* The number of entries; keys gets the stored key texts of the first
 * capacity of them. */
uint32_t hashmap_get_all(hashmap *map, const char **keys, uint32_t capacity);
uint32_t hashmap_count(hashmap *map);
void hashmap_set_arg(hashmap *map, hashmap_release_func release);

#ifdef __cplusplus
}
#endif

#endif
