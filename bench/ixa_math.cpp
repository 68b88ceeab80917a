// The animation player's matrix math beside Eigen 3.4 and GLM (4x4
// multiply, inverse and point transform, 2D concat and invert), its
// sine-cosine beside glibc sincosf, and its block allocator beside glibc
// malloc and jemalloc for churn of 8- to 256-byte records.
#include <benchmark/benchmark.h>
#include <jemalloc/jemalloc.h>
#include <math.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-matrix-internal.h"

// glibc's own entry points, declared here because its headers don't. A program linked with
// jemalloc can have plain malloc and free replaced by it, so calling these names keeps the glibc
// figures about glibc.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *block, size_t size);
extern "C" void __libc_free(void *block);

namespace {

using RowMatrix = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;

constexpr int kCount = 256;  // matrices per iteration, so that loads dominate nothing

// Holds the same 256 matrices in the layout of each library, so the benchmarks differ in the code
// they run and not in the numbers. One set takes 256 * 64 bytes, or 16 KiB.
struct Matrices {
  std::vector<float> ixa;
  // Eigen's fixed 4x4 float matrix is meant for aligned vector loads, so the vector uses Eigen's
  // allocator to guarantee that alignment.
  std::vector<RowMatrix, Eigen::aligned_allocator<RowMatrix>> eigen;
  std::vector<glm::mat4> glm;
  Matrices() : ixa(16 * kCount), eigen(kCount), glm(kCount) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int i = 0; i < kCount; i++) {
      // k % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal. Adding 4 moves them to between 2
      // and 6 while the others stay between -2 and 2, which makes a matrix without a usable
      // inverse unlikely.
      for (int k = 0; k < 16; k++) ixa[16 * i + k] = d(rng) + (k % 5 == 0 ? 4 : 0);
      eigen[i] = Eigen::Map<const RowMatrix>(&ixa[16 * i]);
      // GLM keeps columns; its column k is the player's row k, so the same
      // row-vector products come out.
      glm[i] = glm::mat4(glm::vec4(ixa[16 * i], ixa[16 * i + 1], ixa[16 * i + 2], ixa[16 * i + 3]),
                         glm::vec4(ixa[16 * i + 4], ixa[16 * i + 5], ixa[16 * i + 6], ixa[16 * i + 7]),
                         glm::vec4(ixa[16 * i + 8], ixa[16 * i + 9], ixa[16 * i + 10], ixa[16 * i + 11]),
                         glm::vec4(ixa[16 * i + 12], ixa[16 * i + 13], ixa[16 * i + 14], ixa[16 * i + 15]));
    }
  }
};

// Built on the first call, before that benchmark's loop starts, and then shared read-only by the
// 4x4 benchmarks.
const Matrices &matrices() {
  static Matrices m;
  return m;
}

// Multiplies neighbours, so 256 matrices give 255 products, which is why the item count uses
// kCount - 1.
void BM_M44Multiply_Ixa(benchmark::State &state) {
  const auto &m = matrices();
  alignas(16) float out[16];
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      ixa_m44_mul(out, &m.ixa[16 * i], &m.ixa[16 * (i + 1)]);
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_M44Multiply_Eigen(benchmark::State &state) {
  const auto &m = matrices();
  RowMatrix out;
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      // The operands are the other way round from the GLM version. GLM's columns hold these rows,
      // so its m[i] * m[i + 1] is the transpose of this product and ends up with the same 16
      // floats in memory. noalias spares a temporary, which is allowed because out is neither
      // operand.
      out.noalias() = m.eigen[i + 1] * m.eigen[i];
      benchmark::DoNotOptimize(out.data());
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_M44Multiply_Glm(benchmark::State &state) {
  const auto &m = matrices();
  glm::mat4 out;
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      out = m.glm[i] * m.glm[i + 1];
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_M44Inverse_Ixa(benchmark::State &state) {
  const auto &m = matrices();
  alignas(16) float out[16];
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      ixa_m44_inverse(out, &m.ixa[16 * i]);
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_M44Inverse_Eigen(benchmark::State &state) {
  const auto &m = matrices();
  RowMatrix out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      // The plain inverse of a general 4x4 matrix; nothing tells Eigen of a special form, and the
      // random last column has none.
      out = m.eigen[i].inverse();
      benchmark::DoNotOptimize(out.data());
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_M44Inverse_Glm(benchmark::State &state) {
  const auto &m = matrices();
  glm::mat4 out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      out = glm::inverse(m.glm[i]);
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The player's function takes three floats, while the Eigen and GLM versions pass a fourth
// component of 1 so that the translation row counts.
void BM_M44TransformPoint_Ixa(benchmark::State &state) {
  const auto &m = matrices();
  const float p[3] = {1.5f, -2, 0.25f};
  alignas(16) float out[4];
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      ixa_m44_transform_point(out, &m.ixa[16 * i], p);
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_M44TransformPoint_Eigen(benchmark::State &state) {
  const auto &m = matrices();
  const Eigen::RowVector4f p(1.5f, -2, 0.25f, 1);
  Eigen::RowVector4f out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      // A row vector times the matrix: 1.5 * row 0 - 2 * row 1 + 0.25 * row 2 + row 3. GLM's
      // matrix times vector adds up its columns with the same weights, and those columns are the
      // same rows.
      out.noalias() = p * m.eigen[i];
      benchmark::DoNotOptimize(out.data());
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_M44TransformPoint_Glm(benchmark::State &state) {
  const auto &m = matrices();
  const glm::vec4 p(1.5f, -2, 0.25f, 1);
  glm::vec4 out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      out = m.glm[i] * p;
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Makes equal matrices on every call because the seed is fixed, so the Eigen and GLM conversions
// start from the same values as the player's. The draws inside the braces happen from left to
// right, which keeps the order of the fields fixed. The fields a and d lie between 1 and 5, and
// the translation between -200 and 200.
std::vector<ixaMatrix> matrices_2d() {
  std::vector<ixaMatrix> out(kCount);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> d(-2, 2);
  for (auto &m : out) m = {d(rng) + 3, d(rng), d(rng), d(rng) + 3, d(rng) * 100, d(rng) * 100};
  return out;
}

void BM_2DConcat_Ixa(benchmark::State &state) {
  auto m = matrices_2d();
  ixaMatrix out;
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      ixa_matrix_concat_core(&out, &m[i], &m[i + 1]);
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

std::vector<Eigen::Affine2f> eigen_2d() {
  std::vector<Eigen::Affine2f> out;
  for (const auto &m : matrices_2d()) {
    Eigen::Affine2f a;
    // Filled row by row, so x' = a * x + c * y + tx and y' = b * x + d * y + ty. The GLM version
    // passes the same matrix column by column.
    a.matrix() << m.a, m.c, m.tx, m.b, m.d, m.ty, 0, 0, 1;
    out.push_back(a);
  }
  return out;
}

void BM_2DConcat_Eigen(benchmark::State &state) {
  auto m = eigen_2d();
  Eigen::Affine2f out;
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      out = m[i] * m[i + 1];
      benchmark::DoNotOptimize(out.data());
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

std::vector<glm::mat3> glm_2d() {
  std::vector<glm::mat3> out;
  for (const auto &m : matrices_2d())
    out.emplace_back(glm::vec3(m.a, m.b, 0), glm::vec3(m.c, m.d, 0), glm::vec3(m.tx, m.ty, 1));
  return out;
}

void BM_2DConcat_Glm(benchmark::State &state) {
  auto m = glm_2d();
  glm::mat3 out;
  for (auto _ : state)
    for (int i = 0; i + 1 < kCount; i++) {
      // A mat3 knows nothing of its constant last row, so GLM works out all nine entries, whereas
      // Eigen's affine type knows that the row is 0, 0, 1.
      out = m[i] * m[i + 1];
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_2DInvert_Ixa(benchmark::State &state) {
  auto m = matrices_2d();
  ixaMatrix out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      ixa_matrix_invert_core(&out, &m[i]);
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_2DInvert_Eigen(benchmark::State &state) {
  auto m = eigen_2d();
  Eigen::Affine2f out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      // The hint says that the last row is 0, 0, 1, so Eigen inverts only the 2x2 part and derives
      // the translation from it. glm::inverse treats the matrix as a general 3x3.
      out = m[i].inverse(Eigen::Affine);
      benchmark::DoNotOptimize(out.data());
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_2DInvert_Glm(benchmark::State &state) {
  auto m = glm_2d();
  glm::mat3 out;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      out = glm::inverse(m[i]);
      benchmark::DoNotOptimize(&out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The angles run from -6 to 255 * 0.05 - 6 = 6.75 radians, about two full turns, so both signs and
// all quadrants occur. The glibc version uses the same angles.
void BM_SinCos_Ixa(benchmark::State &state) {
  alignas(16) float out[4];
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      ixa_sincos(out, (float)i * 0.05f - 6);
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SinCos_Glibc(benchmark::State &state) {
  float s, c;
  for (auto _ : state)
    for (int i = 0; i < kCount; i++) {
      sincosf((float)i * 0.05f - 6, &s, &c);
      // Both results are kept, or the compiler could drop the work for the unused one.
      benchmark::DoNotOptimize(s);
      benchmark::DoNotOptimize(c);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Record churn: a window of live records of 8 to 256 bytes, each step frees
// the oldest and takes a new one.
constexpr int kLive = 1024;

// The sizes are drawn before the timed loop, so the generator costs nothing there, and the fixed
// seed gives every allocator the same sequence.
std::vector<int32_t> churn_sizes() {
  std::vector<int32_t> sizes(4096);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> d(8, 256);
  for (auto &s : sizes) s = d(rng);
  return sizes;
}

// The player's heap gets its memory straight from glibc, so its churn figures don't depend on
// which malloc the program is linked to.
void *host_malloc(void *, size_t size) { return __libc_malloc(size); }
void *host_realloc(void *, void *block, size_t size) { return __libc_realloc(block, size); }
void host_free(void *, void *block) { __libc_free(block); }

void boot_player_heap() {
  static bool booted = [] {
    ixa_render_params params = {};
    params.malloc_cb = host_malloc;
    params.realloc_cb = host_realloc;
    params.free_cb = host_free;
    ixa_heap_init();
    ixa_log_init();
    ixa_heap_set_callbacks(&params);
    return ixa_allocator_system_init() == 0;
  }();
  if (!booted) abort();
}

// live works as a ring. Step 1024 returns to slot 0, frees the block taken at step 0 and stores a
// new one of sizes[1024]. During the first 1,024 steps the slots are still null, so release has to
// accept a null pointer. The sizes repeat after 4,096 steps.
template <typename Alloc, typename Free>
void churn(benchmark::State &state, Alloc alloc, Free release) {
  auto sizes = churn_sizes();
  std::vector<void *> live(kLive, nullptr);
  size_t step = 0;
  for (auto _ : state) {
    size_t slot = step % kLive;
    release(live[slot]);
    live[slot] = alloc(sizes[step % sizes.size()]);
    benchmark::DoNotOptimize(live[slot]);
    step++;
  }
  // Empties the ring outside the timed loop. After a short run some slots are still null here too.
  for (void *p : live) release(p);
  state.SetItemsProcessed(state.iterations());
}

void BM_Churn_IxaBlockAllocator(benchmark::State &state) {
  boot_player_heap();
  churn(state, [](int32_t n) { return ixa_alloc(n); }, [](void *p) { ixa_free(p); });
}

void BM_Churn_GlibcMalloc(benchmark::State &state) {
  churn(state, [](int32_t n) { return __libc_malloc((size_t)n); }, [](void *p) { __libc_free(p); });
}

void BM_Churn_Jemalloc(benchmark::State &state) {
  // mallocx is jemalloc's own call, so this measures jemalloc whatever malloc is bound to. It must
  // not be asked for zero bytes, and the sizes start at 8.
  churn(state, [](int32_t n) { return mallocx((size_t)n, 0); },
        [](void *p) {
          // Unlike free, dallocx does not accept null, which the unfilled slots hold.
          if (p) dallocx(p, 0);
        });
}

}  // namespace

// Registered by operation, so the report shows the player's figure directly above those of its
// rivals.
BENCHMARK(BM_M44Multiply_Ixa);
BENCHMARK(BM_M44Multiply_Eigen);
BENCHMARK(BM_M44Multiply_Glm);
BENCHMARK(BM_M44Inverse_Ixa);
BENCHMARK(BM_M44Inverse_Eigen);
BENCHMARK(BM_M44Inverse_Glm);
BENCHMARK(BM_M44TransformPoint_Ixa);
BENCHMARK(BM_M44TransformPoint_Eigen);
BENCHMARK(BM_M44TransformPoint_Glm);
BENCHMARK(BM_2DConcat_Ixa);
BENCHMARK(BM_2DConcat_Eigen);
BENCHMARK(BM_2DConcat_Glm);
BENCHMARK(BM_2DInvert_Ixa);
BENCHMARK(BM_2DInvert_Eigen);
BENCHMARK(BM_2DInvert_Glm);
BENCHMARK(BM_SinCos_Ixa);
BENCHMARK(BM_SinCos_Glibc);
BENCHMARK(BM_Churn_IxaBlockAllocator);
BENCHMARK(BM_Churn_GlibcMalloc);
BENCHMARK(BM_Churn_Jemalloc);

BENCHMARK_MAIN();
