// Metadata cache: meta parts held by digest and size, shared by reference
// and evicted least recently used first when nobody else holds them.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "kzm-base64.h"
#include "kzm-mdigest.h"
#include "kzm-memfs.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "meta.h"
#include "ov3-core.h"

struct wtrp_meta_item {
  uint8_t *bytes;
  std::atomic<int32_t> references;
  uint32_t size;
  uint32_t created;
  uint32_t last_used;
  uint8_t digest[16];
  bool in_use;  // the pool element is taken
};

struct wtrp_meta_cache {
  uint32_t used;
  uint32_t max_bytes;
  int32_t mutex;
  std::vector<wtrp_meta_item> items;
};

namespace {

uint32_t now_seconds() { return (uint32_t)(kzm_time_clock_get(1) / 1000); }

struct cache_lock {
  explicit cache_lock(wtrp_meta_cache *c) : mutex(c->mutex) { kzm_mutex_lock(mutex); }
  ~cache_lock() { kzm_mutex_unlock(mutex); }
  int32_t mutex;
};

void free_item(wtrp_meta_cache *cache, wtrp_meta_item *item) {
  cache_lock guard(cache);
  cache->used -= item->size;
  ov3_free(item->bytes);
  item->bytes = nullptr;
  item->size = 0;
  item->created = item->last_used = 0;
  std::memset(item->digest, 0, sizeof item->digest);
  item->in_use = false;
}

void drop(wtrp_meta_cache *cache, wtrp_meta_item *item) {
  if (item->references.fetch_sub(1) == 1) free_item(cache, item);
}

// An item of that size and digest with one more reference, or null.
wtrp_meta_item *find(wtrp_meta_cache *cache, uint32_t size, const uint8_t digest[16]) {
  cache_lock guard(cache);
  for (wtrp_meta_item &item : cache->items) {
    if (!item.in_use) continue;
    if (item.references.fetch_add(1) == 0) {
      item.references.fetch_sub(1);
      continue;
    }
    if (item.size == size && !std::memcmp(item.digest, digest, 16)) return &item;
    drop(cache, &item);
  }
  return nullptr;
}

wtrp_meta_item *take_element(wtrp_meta_cache *cache) {
  for (wtrp_meta_item &item : cache->items)
    if (!item.in_use) return &item;
  return nullptr;
}

// Frees items only the cache holds, oldest first, until the bytes fit.
bool evict(wtrp_meta_cache *cache) {
  cache_lock guard(cache);
  std::vector<wtrp_meta_item *> held;
  for (wtrp_meta_item &item : cache->items)
    if (item.in_use) held.push_back(&item);
  std::sort(held.begin(), held.end(),
            [](const wtrp_meta_item *a, const wtrp_meta_item *b) { return a->last_used < b->last_used; });
  bool freed = false;
  for (wtrp_meta_item *item : held) {
    if (cache->used <= cache->max_bytes && take_element(cache)) break;
    int32_t one = 1;
    if (!item->references.compare_exchange_strong(one, 0)) continue;
    free_item(cache, item);
    freed = true;
  }
  return freed;
}

}  // namespace

wtrp_meta_cache *meta_cache_create(uint32_t nr_item, uint32_t max_bytes) {
  auto *cache = new (std::nothrow) wtrp_meta_cache();
  if (!cache) return nullptr;
  cache->max_bytes = max_bytes;
  cache->mutex = kzm_mutex_create();
  if (cache->mutex <= 0) {
    delete cache;
    return nullptr;
  }
  cache->items = std::vector<wtrp_meta_item>(nr_item);
  return cache;
}

void meta_cache_destroy(wtrp_meta_cache *cache) {
  if (!cache) return;
  for (wtrp_meta_item &item : cache->items) ov3_free(item.bytes);
  kzm_mutex_destroy(cache->mutex);
  delete cache;
}

uint32_t meta_cache_used(const wtrp_meta_cache *cache) { return cache ? cache->used : 0; }

wtrp_meta_item *meta_cache_put(wtrp_meta_cache *cache, property doc, void *scratch, uint32_t size) {
  if (!cache || !doc) return nullptr;
  int32_t file = kzm_memfs_open(scratch, (int32_t)size);
  if (file <= 0) return nullptr;
  int32_t written = property_part_write_meta(doc, nullptr, kzm_memfs_write, (uint32_t)file);
  kzm_memfs_close((uint32_t)file);
  if (written < 0 || (uint32_t)written > size || written >= (1 << 24)) return nullptr;
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, scratch, (uint32_t)written, digest, sizeof digest);
  if (wtrp_meta_item *found = find(cache, (uint32_t)written, digest)) {
    found->last_used = now_seconds();
    return found;
  }
  for (;;) {
    {
      cache_lock guard(cache);
      wtrp_meta_item *item = cache->used <= cache->max_bytes ? take_element(cache) : nullptr;
      if (item) {
        // A failed copy gives the element back untouched and no item.
        auto *bytes = static_cast<uint8_t *>(ov3_malloc((uint32_t)written ? (uint32_t)written : 1));
        if (!bytes) return nullptr;
        std::memcpy(bytes, scratch, (size_t)written);
        item->in_use = true;
        item->bytes = bytes;
        item->references.store(1);
        std::memcpy(item->digest, digest, 16);
        item->size = (uint32_t)written;
        item->created = item->last_used = now_seconds();
        cache->used += item->size;
        item->references.fetch_add(1);
        return item;
      }
    }
    if (!evict(cache)) return nullptr;
  }
}

bool meta_cache_read(wtrp_meta_cache *cache, const uint8_t digest[16], uint32_t size, property doc) {
  if (!cache || !doc) return false;
  wtrp_meta_item *item = find(cache, size, digest);
  if (!item) return false;
  int32_t file = kzm_memfs_open(item->bytes, (int32_t)item->size);
  bool ok = file > 0 && property_read_meta(doc, nullptr, kzm_memfs_read, (uint32_t)file) >= 0;
  if (file > 0) kzm_memfs_close((uint32_t)file);
  if (ok) item->last_used = now_seconds();
  drop(cache, item);
  return ok;
}

const void *meta_cache_item_get(const wtrp_meta_item *item, uint32_t *size, uint8_t digest[16]) {
  if (!item) return nullptr;
  if (size) *size = item->size;
  if (digest) std::memcpy(digest, item->digest, 16);
  return item->bytes;
}

void meta_cache_release(wtrp_meta_cache *cache, wtrp_meta_item *item) {
  if (cache && item) drop(cache, item);
}

bool meta_key_encode(char *out, int32_t size, uint32_t meta_size, const uint8_t digest[16]) {
  if (!out || size < 29 || meta_size >= (1u << 24)) return false;
  uint8_t bytes[3] = {(uint8_t)meta_size, (uint8_t)(meta_size >> 8), (uint8_t)(meta_size >> 16)};
  if (base64_encode(out, 25, digest, 16) != 24) return false;
  return base64_encode(out + 24, 5, bytes, 3) == 4;
}

bool meta_key_decode(const char *text, uint32_t *meta_size, uint8_t digest[16]) {
  if (!text || std::strlen(text) != 28 || text[23] != '=') return false;
  uint8_t bytes[3];
  if (base64_decode(digest, 16, text, 24) != 16) return false;
  if (base64_decode(bytes, 3, text + 24, 4) != 3) return false;
  *meta_size = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16;
  return true;
}
