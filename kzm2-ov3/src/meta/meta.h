// Metadata cache of the split RPC exchange: meta parts named by digest and
// size, shared by reference.
#ifndef OV3_META_H
#define OV3_META_H

#include <cstdint>

#include "kzm-property.h"

struct wtrp_meta_cache;
struct wtrp_meta_item;

wtrp_meta_cache *meta_cache_create(uint32_t nr_item, uint32_t max_bytes);
void meta_cache_destroy(wtrp_meta_cache *cache);
wtrp_meta_item *meta_cache_put(wtrp_meta_cache *cache, property doc, void *scratch,
                               uint32_t size);
bool meta_cache_read(wtrp_meta_cache *cache, const uint8_t digest[16], uint32_t size,
                     property doc);
const void *meta_cache_item_get(const wtrp_meta_item *item, uint32_t *size, uint8_t digest[16]);
void meta_cache_release(wtrp_meta_cache *cache, wtrp_meta_item *item);
// Bytes held by the cache's items.
uint32_t meta_cache_used(const wtrp_meta_cache *cache);

bool meta_key_encode(char *out, int32_t size, uint32_t meta_size, const uint8_t digest[16]);
bool meta_key_decode(const char *text, uint32_t *meta_size, uint8_t digest[16]);

#endif
