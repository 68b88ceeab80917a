// The animation data reader's character lookups beside absl::flat_hash_map
// and std::unordered_map over the same ids and export names, and restore
// plus initialisation of a 10,000-tag block in bytes per second.
#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-data-lookup.h"
#include "ixa-data.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-entry.h"
#include "ixa-writer.h"

namespace {

// Ids are 16 bits wide and are computed as i * stride. With 10,000 tags the largest id at stride 6
// is 9999 * 6 = 59994, which fits. Stride 7 would reach 69993 and wrap round onto ids already
// used.
constexpr int kTags = 10000;

void *host_malloc(void *, size_t size) { return std::malloc(size); }
void *host_realloc(void *, void *block, size_t size) { return std::realloc(block, size); }
void host_free(void *, void *block) { std::free(block); }

// Safe to call from every benchmark, as the lambda runs once. The params object is static so that
// it outlives the call that hands it to the player. The heap and log are started before the params
// are set, and the allocator system comes last. Its result decides whether the program goes on.
void boot_player() {
  static ixa_render_params params = {};
  static bool booted = [] {
    params.data_versions = 0xFFFFFFFF;
    params.malloc_cb = host_malloc;
    params.realloc_cb = host_realloc;
    params.free_cb = host_free;
    ixa_heap_init();
    ixa_log_init();
    ixa_log_set_verbose(0xFFFFFFFFu, 0);
    ixa_render_init();
    ixa_render_set_params(&params);
    return ixa_allocator_system_init() == 0;
  }();
  if (!booted) abort();
}

// Spreads the numbers so that neighbouring tags get unrelated names: 1 gives symbol_7919, and 13
// gives 102947 % 100003, so symbol_2944. 7919 and 100003 share no factor, so two values of i below
// 100003 cannot give the same name. The product stays below 2^31 for the 10,000 tags used here.
std::string export_name(int i) { return "symbol_" + std::to_string(i * 7919 % 100003); }

// 10,000 text definitions with ids spread by `stride` (1: a dense index),
// each exported under its own name.
std::vector<uint8_t> movie(int stride, bool scramble) {
  ixaw::Strings strings;
  ixaw::Movie m;
  m.scramble = scramble;
  for (int i = 0; i < kTags; i++) {
    uint16_t id = (uint16_t)(i * stride);
    ixaw::Tag tag;
    tag.code = 125;
    tag.body.u16(0);
    tag.body.u16(id);
    m.root.tags.push_back(std::move(tag));
    m.exports.push_back({id, export_name(i)});
  }
  m.root.frames = {{0, (uint32_t)kTags}};
  return ixaw::write(m, strings).data;
}

// Holds one initialised movie and the ids to look up in it. The data is set up over the bytes in
// block, so block has to stay alive and unmoved until the destructor has released the data;
// members are destroyed only after the destructor's body. The movie is written unscrambled, which
// is why no restore comes before the init.
struct Loaded {
  explicit Loaded(int stride) : block(movie(stride, false)) {
    boot_player();
    ixa_data_clear(&data);
    if (ixa_data_init(&data, block.data(), (uint32_t)block.size()) != 0) abort();
    for (int i = 0; i < kTags; i++) ids.push_back((uint16_t)(i * stride));
    // Shuffled so that lookups don't follow the order of the tags. The seed is fixed, so the
    // player and the maps are asked for the same ids in the same order.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  }
  ~Loaded() { ixa_data_release(&data); }
  std::vector<uint8_t> block;
  ixa_data data;
  std::vector<uint16_t> ids;
};

void BM_IdLookup_Player(benchmark::State &state) {
  Loaded loaded((int)state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ixa_data_find_character(&loaded.data.index, loaded.ids[i]));
    // Every id in the list exists in the movie, so only successful lookups are timed. The
    // wrap-round costs the same in the rival loops.
    i = (i + 1) % loaded.ids.size();
  }
  // Shows in the report which kind of index the player chose for this stride.
  state.SetLabel(loaded.data.index.dense ? "dense" : "sparse");
}
BENCHMARK(BM_IdLookup_Player)->Arg(1)->Arg(6);

// Fills the map from the player's own loaded tags, so it answers with the same tag pointers. They
// point into loaded, which is declared first and therefore destroyed after the map.
template <typename Map>
void id_lookup_rival(benchmark::State &state) {
  Loaded loaded((int)state.range(0));
  Map map;
  for (int k = 0; k < loaded.data.root.count; k++)
    map[ixa_tag_get_character_id(&loaded.data.root.tags[k])] = &loaded.data.root.tags[k];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(loaded.ids[i]));
    i = (i + 1) % loaded.ids.size();
  }
}
void BM_IdLookup_AbslFlatHashMap(benchmark::State &state) {
  id_lookup_rival<absl::flat_hash_map<uint16_t, ixa_tag *>>(state);
}
void BM_IdLookup_StdUnorderedMap(benchmark::State &state) {
  id_lookup_rival<std::unordered_map<uint16_t, ixa_tag *>>(state);
}
BENCHMARK(BM_IdLookup_AbslFlatHashMap)->Arg(1)->Arg(6);
BENCHMARK(BM_IdLookup_StdUnorderedMap)->Arg(1)->Arg(6);

std::vector<std::string> shuffled_names() {
  std::vector<std::string> names;
  for (int i = 0; i < kTags; i++) names.push_back(export_name(i));
  std::shuffle(names.begin(), names.end(), std::mt19937(11));
  return names;
}

void BM_NameLookup_Player(benchmark::State &state) {
  Loaded loaded(1);
  std::vector<std::string> names = shuffled_names();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ixa_data_find_character_by_name(&loaded.data, names[i].c_str()));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_NameLookup_Player);

template <typename Map>
void name_lookup_rival(benchmark::State &state) {
  std::vector<std::string> names = shuffled_names();
  Map map;
  // At stride 1 a tag's id equals its number, so the map holds the same name and id pairs as the
  // movie that BM_NameLookup_Player searches.
  for (int i = 0; i < kTags; i++) map[export_name(i)] = (uint16_t)i;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(names[i]));
    i = (i + 1) % names.size();
  }
}
void BM_NameLookup_AbslFlatHashMap(benchmark::State &state) {
  name_lookup_rival<absl::flat_hash_map<std::string, uint16_t>>(state);
}
void BM_NameLookup_StdUnorderedMap(benchmark::State &state) {
  name_lookup_rival<std::unordered_map<std::string, uint16_t>>(state);
}
BENCHMARK(BM_NameLookup_AbslFlatHashMap);
BENCHMARK(BM_NameLookup_StdUnorderedMap);

// Restore (unscrambling) and initialisation of a fresh copy per iteration.
void BM_RestoreAndInit(benchmark::State &state) {
  boot_player();
  const std::vector<uint8_t> scrambled = movie(1, true);
  std::vector<uint8_t> block;
  ixa_data data;
  for (auto _ : state) {
    // Restoring changes the bytes in place, so each iteration needs a scrambled copy. The copy is
    // inside the timed part and counts towards the result, but after the first iteration the
    // vector reuses its storage.
    block = scrambled;
    // Must come before the init, which reads the restored bytes from the same buffer.
    ixa_data_restore(block.data(), (uint32_t)block.size(), nullptr, 0);
    ixa_data_clear(&data);
    if (ixa_data_init(&data, block.data(), (uint32_t)block.size()) != 0) abort();
    ixa_data_release(&data);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)scrambled.size());
}
BENCHMARK(BM_RestoreAndInit);

}  // namespace

BENCHMARK_MAIN();
