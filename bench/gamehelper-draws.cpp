// Prize draws of the demo generators: 100 000 rarity-then-card draws of
// each built-in generator over the demo catalogue (PickRarity, then
// PickCardOfRarity), beside GSL's discrete distributions (Walker's alias
// tables, gsl_ran_discrete_preproc once per generator) drawing a rarity and
// then a card of it from the same weights with its Mersenne Twister.
// Prints draws per second and the ratio.
#include <benchmark/benchmark.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "app-numbers.h"
#include "bench-boot.h"
#include "cards-demo.h"
#include "gamedata-manager.h"
#include "gamehelper-generator.h"
#include "gamehelper-genesis.h"

namespace {

constexpr size_t kHeapSize = 32u << 20;
constexpr int64_t kDraws = 100000;

std::vector<GeneratorTypeRecord> g_types;
double g_rate[2];

struct GslGenerator {
  gsl_ran_discrete_t *rarity = nullptr;
  gsl_ran_discrete_t *cards[kGeneratorRarityCount] = {};
  std::vector<int32_t> ids[kGeneratorRarityCount];
};

void load_demo_generators() {
  std::string file = genesis_card_file_demo();
  std::vector<uint64_t> memory((1u << 20) / 8);
  property doc = property_mem_read(file.data(), (uint32_t)file.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  LoadGenesisCardDocument(doc);
  property_destroy(doc);
  for (int32_t i = 0; i < kBuiltinGeneratorCount; ++i) {
    GeneratorTypeRecord type;
    if (ParseGeneratorType(&type, *GetBuiltinGeneratorDefinition(i))) g_types.push_back(type);
  }
}

GslGenerator make_gsl(const GeneratorTypeRecord &type) {
  GslGenerator g;
  double rarity[kGeneratorRarityCount] = {};
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) rarity[k] = type.probabilityByRarity[k];
  g.rarity = gsl_ran_discrete_preproc(kGeneratorRarityCount, rarity);
  for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
    std::vector<double> weights;
    for (const GeneratorPrize &prize : type.prizes)
      if (prize.rarity == k) {
        g.ids[k].push_back(prize.cardId);
        weights.push_back(prize.weight);
      }
    if (!weights.empty()) g.cards[k] = gsl_ran_discrete_preproc(weights.size(), weights.data());
  }
  return g;
}

void free_gsl(GslGenerator &g) {
  gsl_ran_discrete_free(g.rarity);
  for (gsl_ran_discrete_t *table : g.cards)
    if (table) gsl_ran_discrete_free(table);
}

struct RateClock {
  double *out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t draws) {
    std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    if (draws > 0) *out = (double)draws / s.count();
  }
};

void BM_PickCardOfRarity(benchmark::State &state) {
  SeedRandom(1);
  int64_t draws = 0;
  int64_t sum = 0;
  RateClock clock{&g_rate[0]};
  for (auto _ : state) {
    for (const GeneratorTypeRecord &type : g_types)
      for (int64_t i = 0; i < kDraws; ++i) sum += PickCardOfRarity(type, PickRarity(type));
    draws += kDraws * (int64_t)g_types.size();
  }
  clock.stop(draws);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(draws);
}
BENCHMARK(BM_PickCardOfRarity)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GslRanDiscrete(benchmark::State &state) {
  gsl_rng *rng = gsl_rng_alloc(gsl_rng_mt19937);
  gsl_rng_set(rng, 1);
  std::vector<GslGenerator> generators;
  for (const GeneratorTypeRecord &type : g_types) generators.push_back(make_gsl(type));
  int64_t draws = 0;
  int64_t sum = 0;
  RateClock clock{&g_rate[1]};
  for (auto _ : state) {
    for (const GslGenerator &g : generators)
      for (int64_t i = 0; i < kDraws; ++i) {
        size_t rarity = gsl_ran_discrete(rng, g.rarity);
        sum += g.cards[rarity] ? g.ids[rarity][gsl_ran_discrete(rng, g.cards[rarity])] : kFallbackPrizeCard;
      }
    draws += kDraws * (int64_t)generators.size();
  }
  clock.stop(draws);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(draws);
  for (GslGenerator &g : generators) free_gsl(g);
  gsl_rng_free(rng);
}
BENCHMARK(BM_GslRanDiscrete)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  bench_boot_mini(kHeapSize, nullptr);
  CreateAllGameData();
  load_demo_generators();
  if (g_types.empty()) {
    std::fprintf(stderr, "no demo generator parsed\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  DestroyAllGameData();
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("prize draws of %zu demo generators: %.2f M draws/s, GSL %.2f M draws/s, ratio %.2f\n",
                g_types.size(), g_rate[0] / 1e6, g_rate[1] / 1e6, g_rate[0] / g_rate[1]);
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
