// Node store of find-circle: a pool of node entries and data blocks carved
// from the instance allocation, and a node list in two generations, one
// published for iterators and one edited by the node-finder thread.
#include <cstring>

#include "find-circle.h"
#include "kzm-thread.h"

namespace {

uint32_t round16(uint32_t n) { return (n + 15u) & ~15u; }

uint32_t block_size_of(uint32_t sz_data) {
  return (uint32_t)sizeof(find_circle_node_data) + round16(sz_data);
}

uint32_t nr_blocks(uint32_t nr_node) { return 2 * nr_node + 3; }

void give_unless(find_circle *fc, find_circle_node_data *block, const find_circle_node_data *keep) {
  if (block && block != keep) find_circle_block_give(fc, block);
}

}  // namespace

uint32_t find_circle_store_size(uint32_t nr_node, uint32_t sz_data) {
  return 2 * nr_node * (uint32_t)sizeof(find_circle_node) + nr_blocks(nr_node) * block_size_of(sz_data);
}

void find_circle_pool_init(find_circle *fc) {
  find_circle_pool *pool = &fc->pool;
  uint32_t nr_node = fc->config.nr_node;
  pool->block_size = block_size_of(fc->config.sz_data);
  find_circle_node *nodes = reinterpret_cast<find_circle_node *>(fc->store);
  pool->free_nodes = nullptr;
  pool->pending = nullptr;
  for (uint32_t i = 2 * nr_node; i-- > 0;) {
    nodes[i].pool_link = pool->free_nodes;
    pool->free_nodes = &nodes[i];
  }
  uint8_t *blocks = fc->store + 2 * nr_node * sizeof(find_circle_node);
  pool->free_blocks = nullptr;
  for (uint32_t i = nr_blocks(nr_node); i-- > 0;)
    find_circle_block_give(fc, reinterpret_cast<find_circle_node_data *>(blocks + i * pool->block_size));
}

find_circle_node_data *find_circle_block_take(find_circle *fc) {
  find_circle_node_data *block = fc->pool.free_blocks;
  if (!block) return nullptr;
  std::memcpy(&fc->pool.free_blocks, static_cast<void *>(block), sizeof(find_circle_node_data *));
  std::memset(block, 0, sizeof *block);
  return block;
}

void find_circle_block_give(find_circle *fc, find_circle_node_data *block) {
  std::memcpy(static_cast<void *>(block), &fc->pool.free_blocks, sizeof(find_circle_node_data *));
  fc->pool.free_blocks = block;
}

int32_t find_circle_list_init(find_circle_node_list *list, uint32_t capacity) {
  std::memset(list, 0, sizeof *list);
  list->mutex = kzm_mutex_create();
  if (list->mutex <= 0) return -1;
  list->capacity = capacity;
  list->nr_free = capacity;
  return 0;
}

void find_circle_list_destroy(find_circle_node_list *list) {
  if (list->mutex > 0) kzm_mutex_destroy(list->mutex);
  list->mutex = 0;
}

uint32_t find_circle_working(const find_circle *fc) { return fc->list.published ^ 1u; }

find_circle_node *find_circle_node_take(find_circle *fc) {
  find_circle_node_list *list = &fc->list;
  find_circle_node *node = fc->pool.free_nodes;
  if (!list->nr_free || !node) return nullptr;
  fc->pool.free_nodes = node->pool_link;
  uint32_t w = find_circle_working(fc);
  // A free entry holds no block of either generation.
  std::memset(node, 0, sizeof *node);
  node->next[w] = list->head[w];
  list->head[w] = node;
  --list->nr_free;
  list->changed = 1;
  return node;
}

void find_circle_node_store(find_circle *fc, find_circle_node *node, find_circle_node_data *block) {
  uint32_t w = find_circle_working(fc);
  give_unless(fc, node->data[w], node->data[w ^ 1u]);
  node->data[w] = block;
  fc->list.changed = 1;
}

void find_circle_node_remove(find_circle *fc, find_circle_node *node) {
  find_circle_node_list *list = &fc->list;
  uint32_t w = find_circle_working(fc);
  find_circle_node **link = &list->head[w];
  while (*link && *link != node) link = &(*link)->next[w];
  if (*link) *link = node->next[w];
  node->next[w] = nullptr;
  give_unless(fc, node->data[w], node->data[w ^ 1u]);
  node->data[w] = nullptr;
  if (node->data[w ^ 1u]) {
    node->pool_link = fc->pool.pending;
    fc->pool.pending = node;
  } else {
    node->pool_link = fc->pool.free_nodes;
    fc->pool.free_nodes = node;
  }
  ++list->nr_free;
  list->changed = 1;
}

void find_circle_list_publish(find_circle *fc) {
  find_circle_node_list *list = &fc->list;
  kzm_mutex_lock(list->mutex);
  bool flip = list->changed && list->readers == 0;
  if (flip) {
    list->published ^= 1u;
    list->changed = 0;
  }
  kzm_mutex_unlock(list->mutex);
  if (!flip) return;
  uint32_t p = list->published, w = p ^ 1u;
  // Entries removed before this flip are in neither generation now.
  while (find_circle_node *node = fc->pool.pending) {
    fc->pool.pending = node->pool_link;
    give_unless(fc, node->data[w], nullptr);
    node->data[w] = nullptr;
    node->pool_link = fc->pool.free_nodes;
    fc->pool.free_nodes = node;
  }
  uint32_t count = 0;
  list->head[w] = list->head[p];
  for (find_circle_node *node = list->head[p]; node; node = node->next[p]) {
    node->next[w] = node->next[p];
    give_unless(fc, node->data[w], node->data[p]);
    node->data[w] = node->data[p];
    ++count;
  }
  list->nr_free = list->capacity - count;
}
