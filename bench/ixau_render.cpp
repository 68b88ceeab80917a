// The utility renderer: a recorded 200-shape frame replayed from the
// player's command buffer, transformed and merged into a counting host
// (vertices per second); the world-matrix transform beside Eigen 3.4 on
// the same vertices; vector-path hit tests beside cairo_in_fill on the same
// outline, their answers compared. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <Eigen/Dense>
#include <cstdlib>
#include <vector>

#include "bench-rate.h"
#include "ixa-layer.h"
#include "ixa-system.h"
#include "ixa-utils.h"
#include "ixau-package.h"
#include "ixau-records.h"
#include "ngppack.h"
#include "render/ixau-render-hit.h"
#include "render/ixau-render-state.h"

namespace {

const double pi = 3.14159265358979;
const int frame_shapes = 200;

// Filled through the meters while the benchmarks run and read by main afterwards. They are global
// because a benchmark function cannot return a value.
double replay_rate, world_rate, eigen_rate, world3d_rate, eigen3d_rate, hit_rate, cairo_rate;

// The counting host: what a game would draw, summed.
int64_t host_vertices, host_draws;
// Counts draws as well as vertices, because merging shows as fewer draws for the same shapes.
void count_draw(const void *, int32_t count, const void *, uint64_t) {
  host_vertices += count;
  host_draws++;
}
void nothing(void) {}
int32_t screen(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  *x = 0, *y = 0, *w = 1280, *h = 720;
  return 1;
}
int32_t near_far(float *n, float *f) {
  *n = 1, *f = 1000;
  return 1;
}

void *heap_malloc(void *, size_t size) { return malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return realloc(block, size); }
void heap_free(void *, void *block) { free(block); }
uint32_t create_texture(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; }
void destroy_texture(uint32_t) {}
void set_texture_image(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void *) {}

ixa_render_params host_block;
ixau_texture_callbacks textures = {create_texture, destroy_texture, set_texture_image, nullptr,
                                   heap_malloc,    heap_realloc,    heap_free};
int32_t shape_id;

void boot(void) {
  static bool up = false;
  // Several benchmarks call this and each may be run more than once, so only the first call does
  // the setup.
  if (up) return;
  up = true;
  // The host block is completed before either library gets its address.
  host_block.data_versions = 0xFFFFFFFF;
  host_block.malloc_cb = heap_malloc;
  host_block.realloc_cb = heap_realloc;
  host_block.free_cb = heap_free;
  host_block.callbacks[IXA_RENDER_INIT_FRAME - 1] = reinterpret_cast<ixa_render_callback>(nothing);
  host_block.callbacks[IXA_RENDER_FINISH_FRAME - 1] = reinterpret_cast<ixa_render_callback>(nothing);
  host_block.callbacks[IXA_RENDER_DRAW_PRIMITIVE - 1] = reinterpret_cast<ixa_render_callback>(count_draw);
  host_block.callbacks[IXA_RENDER_GET_SCREEN_SIZE - 1] = reinterpret_cast<ixa_render_callback>(screen);
  host_block.callbacks[IXA_RENDER_GET_NEAR_FAR - 1] = reinterpret_cast<ixa_render_callback>(near_far);
  ixa_system_init(&host_block, nullptr);
  ixau_init(nullptr, &textures);
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 4096);
  ixau_render_install(&host_block);
  int32_t package = ixau_package_new("bench");
  int32_t texture = ixau_texture_add(package, 5, 256, 256, 0, 0, "tex");
  // The geometry below refers to its image by name, so this "img" and the one in g.bitmaps must
  // match.
  ixau_image_add(package, texture, 0, 256, 0, 256, "img");
  ngppack::Geometry g;
  g.vertices = {0, 0, 32, 0, 0, 32, 32, 32};
  g.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
  g.bitmaps = {"img"};
  ngppack::Primitive p;
  p.flags = 0x03;
  // Two triangles sharing the edge from corner 1 to corner 2 cover the 32 x 32 quad. That makes 6
  // vertices per shape, the factor used in the replay rate.
  p.indices = {0, 1, 2, 2, 1, 3};
  g.primitives = {p};
  std::vector<uint8_t> bytes = ngppack::BuildGeometry(g, ngppack::Order::Native);
  shape_id = ixau_shape_add(package, bytes.data(), "bench_shape1");
}

// The player's command buffer for one frame: each shape under a matrix of
// its own (turned, so the general transform runs), in one merged run.
struct recorded_frame {
  // Allocated at full size and never grown, so the pointers that add returns stay valid while the
  // frame is recorded.
  std::vector<uint8_t> area = std::vector<uint8_t>(1 << 20);
  uint16_t used = 0;
  uint8_t *add(uint16_t kind, int32_t bytes) {
    // Rounds up to a multiple of 16: 40 becomes 48, and 48 stays 48.
    uint16_t size = (uint16_t)((bytes + 15) & ~15);
    uint8_t *r = area.data() + 16 * (size_t)used;
    // Zeroing comes before the header is written, so the payload bytes a caller leaves out are
    // zero. The kind sits at byte 0 and the size at byte 2, so payloads start at byte 4 or later.
    memset(r, 0, size);
    memcpy(r, &kind, 2);
    memcpy(r + 2, &size, 2);
    used = (uint16_t)(used + size);
    return r;
  }
};

recorded_frame record_frame(void) {
  recorded_frame f;
  f.add(IXA_RENDER_INIT_FRAME, 16);
  // Multiplying by one and adding zero leaves colours unchanged. Every shape gets the same pair,
  // so colour gives no reason to split the merged run.
  const float mul[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  for (int i = 0; i < frame_shapes; i++) {
    float a = (float)i * 0.01f;
    // A rotation by a, then a position on a grid 20 shapes wide with 60 pixels between them. Shape
    // 45 lands in column 5, row 2, at (300, 120).
    float m[6] = {cosf(a), sinf(a), -sinf(a), cosf(a), (float)(i % 20) * 60, (float)(i / 20) * 60};
    memcpy(f.add(IXA_RENDER_LOAD_MATRIX, 32) + 8, m, 24);
    float rect[4] = {0, 32, 0, 32};
    memcpy(f.add(IXA_RENDER_SET_DRAW_RECT, 32) + 4, rect, 16);
    uint8_t *r = f.add(IXA_RENDER_DRAW_SHAPE, 48);
    uint32_t id = (uint32_t)shape_id;
    memcpy(r + 4, &id, 4);
    memcpy(r + 8, mul, 16);
    // The last 16 bytes of payload end at 24 + 16 = 40, within the 48 asked for.
    memcpy(r + 24, add, 16);
  }
  f.add(IXA_RENDER_FINISH_FRAME, 16);
  return f;
}

void BM_ReplayFrame(benchmark::State &state) {
  boot();
  recorded_frame f = record_frame();
  // The library may enter this function several times with growing iteration counts. Without the
  // reset the averages below would include frames of earlier runs.
  host_vertices = host_draws = 0;
  bench_rate_meter meter{&replay_rate, (size_t)frame_shapes * 6};
  for (auto _ : state) {
    // The flush gets this header by pointer and may change it, so each pass makes a new one over
    // the same recorded bytes.
    ixa_render_buffer buffer = {};
    buffer.capacity = 0xFFFF;
    buffer.used = f.used;
    buffer.data = f.area.data();
    bytecode_buffer_flush(&buffer);
  }
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * frame_shapes * 6);
  state.counters["host_draws_per_frame"] = (double)host_draws / (double)state.iterations();
  // Can be held against the 200 * 6 = 1200 vertices that the rate assumes for each frame.
  state.counters["vertices_per_frame"] = (double)host_vertices / (double)state.iterations();
}

const int transform_vertices = 4096;

// Four floats per vertex, in the order u, v, x, y. Vertex 1000 has u = 6/7, v = 0, x = 360 and y =
// 1.
std::vector<float> uvxy(void) {
  std::vector<float> v(4 * transform_vertices);
  for (int i = 0; i < transform_vertices; i++) {
    v[4 * i] = (float)(i % 7) / 7, v[4 * i + 1] = (float)(i % 5) / 5;
    v[4 * i + 2] = (float)(i % 640), v[4 * i + 3] = (float)(i / 640);
  }
  return v;
}

// A pure rotation, since 0.8 and 0.6 have squares that add up to 1, followed by a move of (100,
// 50). The point (10, 0) becomes (108, 56).
const float turn[6] = {0.8f, 0.6f, -0.6f, 0.8f, 100, 50};

void BM_CalcWorld2d(benchmark::State &state) {
  boot();
  std::vector<float> in = uvxy(), out(in.size());
  // The transform call takes no matrix and uses the loaded one, so this must come first; once is
  // enough for all iterations.
  ixau_render_load_matrix(turn);
  bench_rate_meter meter{&world_rate, transform_vertices};
  for (auto _ : state) {
    // The + 2 steps over u and v, and the stride of 4 floats leads to the next vertex's x. The
    // output's u and v are not written.
    ixau_render_calc_world(out.data() + 2, 4, IXAU_FORMAT_XY, in.data() + 2, 4, IXAU_FORMAT_XY, transform_vertices);
    benchmark::DoNotOptimize(out.data());
  }
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * transform_vertices);
}

using StridedXY = Eigen::Map<Eigen::Matrix<float, 2, Eigen::Dynamic>, 0, Eigen::OuterStride<4>>;
using StridedConstXY = Eigen::Map<const Eigen::Matrix<float, 2, Eigen::Dynamic>, 0, Eigen::OuterStride<4>>;

void BM_Eigen2d(benchmark::State &state) {
  std::vector<float> in = uvxy(), out(in.size());
  Eigen::Matrix2f a;
  // Eigen's comma form fills row by row while turn holds the matrix column by column, hence the
  // order 0, 2, 1, 3.
  a << turn[0], turn[2], turn[1], turn[3];
  Eigen::Vector2f t(turn[4], turn[5]);
  StridedConstXY src(in.data() + 2, 2, transform_vertices);
  StridedXY dst(out.data() + 2, 2, transform_vertices);
  bench_rate_meter meter{&eigen_rate, transform_vertices};
  for (auto _ : state) {
    // The noalias promise holds because the input and output are separate vectors.
    dst.noalias() = (a * src).colwise() + t;
    benchmark::DoNotOptimize(out.data());
  }
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * transform_vertices);
}

// Stored column by column, with the translation (10, 20, 5) in the last column. The bottom row is
// 0 0 0 1, so w stays 1 and the Eigen version needs no division.
const float perspective[16] = {0.9f, 0.1f, 0.2f, 0, -0.1f, 0.9f, 0.1f, 0, 0.1f, -0.2f, 0.9f, 0, 10, 20, 5, 1};

void BM_CalcWorld3d(benchmark::State &state) {
  boot();
  // Five floats per output vertex: two for u and v, which stay untouched, then x, y and z.
  std::vector<float> in = uvxy(), out(5 * transform_vertices);
  ixau_render_load_matrix44(perspective);
  bench_rate_meter meter{&world3d_rate, transform_vertices};
  for (auto _ : state) {
    ixau_render_calc_world(out.data() + 2, 5, IXAU_FORMAT_XYZ, in.data() + 2, 4, IXAU_FORMAT_XY, transform_vertices);
    benchmark::DoNotOptimize(out.data());
  }
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * transform_vertices);
}

void BM_Eigen3d(benchmark::State &state) {
  std::vector<float> in = uvxy(), out(5 * transform_vertices);
  Eigen::Map<const Eigen::Matrix4f> m(perspective);
  // The input points have no z, which counts as zero, so the third column would add nothing and is
  // left out.
  Eigen::Matrix<float, 3, 2> a = m.block<3, 2>(0, 0);
  Eigen::Vector3f t = m.block<3, 1>(0, 3);
  StridedConstXY src(in.data() + 2, 2, transform_vertices);
  Eigen::Map<Eigen::Matrix<float, 3, Eigen::Dynamic>, 0, Eigen::OuterStride<5>> dst(out.data() + 2, 3,
                                                                                      transform_vertices);
  bench_rate_meter meter{&eigen3d_rate, transform_vertices};
  for (auto _ : state) {
    dst.noalias() = (a * src).colwise() + t;
    benchmark::DoNotOptimize(out.data());
  }
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * transform_vertices);
}

// A wobbly star outline of 256 edges as one filled vector path, and the
// same outline in a cairo context.
struct outline {
  std::vector<float> xy;
  std::vector<uint8_t> commands;
  std::vector<uint32_t> values;
  // Points into the vectors of this same object. A copied outline would still refer to the
  // original's storage, and the vectors must not grow once the pointers are set.
  ixau_vg_path path = {};
  outline() {
    const int edges = 256;
    // Runs to 256 inclusive, and the i % edges below makes the last point equal the first exactly,
    // so the outline closes without a rounding gap.
    for (int i = 0; i <= edges; i++) {
      // The radius stays between 500 * 0.6 = 300 and 500 * 1.0 = 500, which keeps the centre
      // inside.
      double a = 2 * pi * (i % edges) / edges, r = 500 * (0.8 + 0.15 * sin(5 * a) + 0.05 * sin(23 * a));
      xy.push_back((float)(r * cos(a)));
      xy.push_back((float)(r * sin(a)));
      // One command per point, 2 for the first and 4 for the rest; the final 0 added after the
      // loop has no point. That gives 258 commands for 514 values.
      commands.push_back(i == 0 ? 2 : 4);
    }
    commands.push_back(0);
    for (float f : xy) {
      uint32_t b;
      // Copies the bits of the float and does not convert its value: 1.0f becomes 0x3F800000.
      memcpy(&b, &f, 4);
      values.push_back(b);
    }
    path.flags = 0x1;
    path.nr_bytes = (uint16_t)commands.size();
    path.nr_values = (uint16_t)values.size();
    path.bytes = commands.data();
    path.values = values.data();
  }
};

// 256 points stored as x, y pairs, from -560 to 565 in steps of 75. The outline reaches at most
// 500 from the centre, so the grid has points on both sides of it.
std::vector<float> grid(void) {
  std::vector<float> p;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) p.push_back(-560.0f + 75.0f * (float)x), p.push_back(-560.0f + 75.0f * (float)y);
  return p;
}

// One pixel is enough for the surface, because cairo_in_fill tests the path's geometry and ignores
// the surface size. The caller destroys both the context and the surface.
cairo_t *cairo_outline(const outline &o, cairo_surface_t **surface) {
  *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t *cr = cairo_create(*surface);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_move_to(cr, o.xy[0], o.xy[1]);
  // Starts at the second point, since the first was used by the move above.
  for (size_t i = 2; i < o.xy.size(); i += 2) cairo_line_to(cr, o.xy[i], o.xy[i + 1]);
  cairo_close_path(cr);
  return cr;
}

void BM_HitVectorPath(benchmark::State &state) {
  outline o;
  std::vector<float> points = grid();
  int hits = 0;
  bench_rate_meter meter{&hit_rate, points.size() / 2};
  for (auto _ : state)
    for (size_t i = 0; i < points.size(); i += 2) hits += ixa_bin_vg_data_check_in_shape(&o.path, &points[i]);
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * (int64_t)(points.size() / 2));
  // The hits add up over all passes, so the division gives the count for one pass over the grid,
  // which can be compared with cairo's.
  state.counters["hits_per_pass"] = (double)hits / (double)state.iterations();
}

void BM_CairoInFill(benchmark::State &state) {
  outline o;
  std::vector<float> points = grid();
  cairo_surface_t *surface;
  cairo_t *cr = cairo_outline(o, &surface);
  int hits = 0;
  bench_rate_meter meter{&cairo_rate, points.size() / 2};
  for (auto _ : state)
    for (size_t i = 0; i < points.size(); i += 2) hits += cairo_in_fill(cr, points[i], points[i + 1]) ? 1 : 0;
  meter.stop(state.iterations());
  state.SetItemsProcessed(state.iterations() * (int64_t)(points.size() / 2));
  state.counters["hits_per_pass"] = (double)hits / (double)state.iterations();
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Points where the two hit tests disagree.
int disagreements(void) {
  outline o;
  std::vector<float> points = grid();
  cairo_surface_t *surface;
  // The path is built once before the loop, so only the point queries are timed in the benchmark
  // and the same construction serves this check.
  cairo_t *cr = cairo_outline(o, &surface);
  // Cairo answers with an integer flag, which the comparison below turns into a bool so that any
  // nonzero value counts as inside.
  int differ = 0;
  for (size_t i = 0; i < points.size(); i += 2)
    differ += ixa_bin_vg_data_check_in_shape(&o.path, &points[i]) != (bool)cairo_in_fill(cr, points[i], points[i + 1]);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return differ;
}

// Gives 0 when the other side was not measured, as happens when a command-line filter leaves it
// out.
double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

}  // namespace

BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcWorld2d);
BENCHMARK(BM_Eigen2d);
BENCHMARK(BM_CalcWorld3d);
BENCHMARK(BM_Eigen3d);
BENCHMARK(BM_HitVectorPath);
BENCHMARK(BM_CairoInFill);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printf("replay, transform and merge: %.3g vertices/s\n", replay_rate);
  printf("calc_world / Eigen, 2D: %.2f\n", ratio(world_rate, eigen_rate));
  printf("calc_world / Eigen, 3D: %.2f\n", ratio(world3d_rate, eigen3d_rate));
  // The comparison builds its own outline and grid, so it is made even when neither hit benchmark
  // was selected.
  printf("vector hit test / cairo_in_fill: %.2f (answers differing: %d of 256)\n", ratio(hit_rate, cairo_rate),
         disagreements());
  return 0;
}
