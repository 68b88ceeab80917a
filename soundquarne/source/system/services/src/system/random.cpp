// The process-wide Mersenne Twister. Scenes and loader threads may draw at
// the same time, so draws take a lock.
#include <mutex>
#include <random>
#include <utility>

#include "app-numbers.h"

namespace {

std::mutex g_random_lock;
std::mt19937 g_random_generator;

int32_t DrawUniform(int32_t low, int32_t high) {
  std::lock_guard<std::mutex> guard(g_random_lock);
  return std::uniform_int_distribution<int32_t>(low, high)(g_random_generator);
}

}  // namespace

int32_t RandomInt(int32_t n) { return n <= 0 ? 0 : DrawUniform(0, n - 1); }

int32_t RandomRange(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return DrawUniform(a, b);
}

void SeedRandom(uint32_t seed) {
  std::lock_guard<std::mutex> guard(g_random_lock);
  g_random_generator.seed(seed);
}
