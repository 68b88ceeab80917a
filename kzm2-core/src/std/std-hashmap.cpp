// Hash map from text keys to pointer values: 61 chained buckets in one
// 512-byte heap block; each entry is one heap block holding its key text.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-hstr.h"

namespace {

constexpr uint32_t kBuckets = 61;

struct entry {
  entry *next;
  const char *key;
  void *value;
  char text[1];
};

}  // namespace

struct hashmap {
  uint32_t nr_bucket;
  entry **buckets;
  hashmap_release_func release;
  entry *heads[kBuckets];
};

static_assert(sizeof(hashmap) == 512, "map block is 512 bytes");

namespace {

entry **bucket_of(hashmap *map, const char *key) {
  uint32_t h = 0;
  for (const uint8_t *p = reinterpret_cast<const uint8_t *>(key); *p; ++p) h = 31u * h + *p;
  return &map->buckets[h % map->nr_bucket];
}

entry *find(hashmap *map, const char *key) {
  for (entry *e = *bucket_of(map, key); e; e = e->next)
    if (std::strcmp(e->key, key) == 0) return e;
  return nullptr;
}

}  // namespace

extern "C" {

hashmap *hashmap_init(void) {
  hashmap *map = static_cast<hashmap *>(kzm_heap_alloc(nullptr, sizeof(hashmap), 0));
  if (!map) return nullptr;
  std::memset(map, 0, sizeof *map);
  map->nr_bucket = kBuckets;
  map->buckets = map->heads;
  return map;
}

void hashmap_destroy(hashmap *map) {
  if (!map) return;
  for (uint32_t b = 0; b < map->nr_bucket; ++b) {
    entry *e = map->buckets[b];
    while (e) {
      entry *next = e->next;
      if (map->release) map->release(e->key, e->value);
      kzm_heap_free(e);
      e = next;
    }
  }
  kzm_heap_free(map);
}

int32_t hashmap_put(hashmap *map, const char *key, void *value, void **old) {
  if (!map || !key) return -1;
  if (entry *e = find(map, key)) {
    if (old) *old = e->value;
    e->value = value;
    return 1;
  }
  size_t length = std::strlen(key);
  if (length >= UINT32_MAX - sizeof(entry)) return -1;
  entry *e = static_cast<entry *>(kzm_heap_alloc(nullptr, (uint32_t)(sizeof(entry) + length), 0));
  if (!e) return -1;
  std::memcpy(e->text, key, length + 1);
  e->key = e->text;
  e->value = value;
  entry **head = bucket_of(map, key);
  e->next = *head;
  *head = e;
  return 0;
}

int32_t hashmap_get(hashmap *map, const char *key, const char **stored_key, void **value) {
  if (!map || !key) return 0;
  entry *e = find(map, key);
  if (!e) return 0;
  if (stored_key) *stored_key = e->key;
  if (value) *value = e->value;
  return 1;
}

uint32_t hashmap_get_all(hashmap *map, const char **keys, uint32_t capacity) {
  if (!map) return 0;
  uint32_t n = 0;
  for (uint32_t b = 0; b < map->nr_bucket; ++b)
    for (entry *e = map->buckets[b]; e; e = e->next) {
      if (keys && n < capacity) keys[n] = e->key;
      ++n;
    }
  return n;
}

uint32_t hashmap_count(hashmap *map) { return hashmap_get_all(map, nullptr, 0); }

void hashmap_set_arg(hashmap *map, hashmap_release_func release) {
  if (map) map->release = release;
}

}  // extern "C"
