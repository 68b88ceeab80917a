// Point-in-shape tests of the player beside cairo_in_fill on the same
// outlines: star-shaped outlines of 16 to 4,096 edges as a triangle fan
// mesh and as a vector path record, against the same path in a cairo
// context (winding rule). Times are per point. Beside them, the mouse
// focus search over a 1,000-object tree (250 interactive sprites of three
// shapes each), one search per frame: times are per frame.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <math.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-hit.h"
#include "ixa-layer.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-render-entry.h"
#include "ixa-shape-build.h"
#include "ixa-shape.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-sys-state.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

namespace {

const double kPi = 3.14159265358979;

// Corners of a wobbly circle of radius about 500 around the origin.
std::vector<float> Outline(int edges) {
  std::vector<float> xy;
  for (int i = 0; i < edges; i++) {
    // The factor lies between 0.8 - 0.2 = 0.6 and 0.8 + 0.2 = 1.0, so the radius stays between 300
    // and 500 and the origin is inside the outline. Corner 0 is (400, 0). The first corner is not
    // repeated at the end, so callers close the outline themselves.
    double a = 2 * kPi * i / edges, r = 500 * (0.8 + 0.15 * sin(5 * a) + 0.05 * sin(23 * a));
    xy.push_back((float)(r * cos(a)));
    xy.push_back((float)(r * sin(a)));
  }
  return xy;
}

// Test points on a grid over the outline's box, inside and outside.
std::vector<float> Points() {
  // The 64 points are stored as x, y pairs, from -560 to 560 in steps of 160. The corner (-560,
  // -560) is about 792 from the origin and so outside, while (80, 80) is about 113 away and
  // inside.
  std::vector<float> p;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) p.push_back(-560.0f + 160.0f * (float)x), p.push_back(-560.0f + 160.0f * (float)y);
  return p;
}

// Runs one pass over the grid per iteration and counts the hits, which also keeps the tests from
// being optimised away. hits_per_pass lets a reader check that the three ways of testing agree on
// the same outline. The test is a template parameter, so the compiler can inline it.
template <typename Test>
void TimePoints(benchmark::State &state, Test test) {
  std::vector<float> points = Points();
  int hits = 0;
  for (auto _ : state)
    for (size_t i = 0; i < points.size(); i += 2) hits += test(&points[i]) ? 1 : 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * (int64_t)(points.size() / 2));
  state.counters["hits_per_pass"] = (double)hits / (double)state.iterations();
}

void BM_MeshPointTest(benchmark::State &state) {
  std::vector<float> xy = Outline((int)state.range(0)), fan;
  size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; i++) {
    // The last triangle wraps round to corner 0. An outline of 16 edges gives 16 triangles, so 48
    // vertices and 96 floats. As the corners go once round the origin, the triangles share edges
    // but don't overlap.
    size_t j = (i + 1) % n;
    fan.insert(fan.end(), {0, 0, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]});
  }
  ixa_mesh mesh = {};
  mesh.kind = IXA_MESH_TRIANGLES;
  mesh.format = IXA_MESH_XY;
  mesh.floats_per_vertex = 2;
  mesh.vertex_count = (int32_t)(fan.size() / 2);
  // The mesh only points at the vector's storage, so fan must not change or go away before
  // TimePoints returns.
  mesh.vertices = fan.data();
  TimePoints(state, [&](const float *p) { return ixa_mesh_check_on_point(&mesh, p); });
}

void BM_VectorPointTest(benchmark::State &state) {
  std::vector<float> points = Outline((int)state.range(0));
  // Repeats the first corner so that the last edge is an explicit line.
  points.push_back(points[0]), points.push_back(points[1]);
  // With 16 edges there are 17 points and 18 commands: one move, 16 lines and one close. The move
  // and each line use up one point, and the close uses none.
  std::vector<uint8_t> commands(points.size() / 2 + 1, IXA_VG_LINE_TO);
  commands.front() = IXA_VG_MOVE, commands.back() = IXA_VG_CLOSE;
  ixa_vg_data record = {};
  record.flags = IXA_VG_FILL | IXA_VG_FILL_COLOUR;
  record.command_count = (uint16_t)commands.size();
  // Counts single floats, not points, in 16 bits. The largest outline here has 4,097 points, so
  // 8,194 floats.
  record.coordinate_count = (uint16_t)points.size();
  record.commands = commands.data();
  record.points = points.data();
  TimePoints(state, [&](const float *p) { return ixa_vg_data_check_on_point(&record, p); });
}

void BM_CairoInFill(benchmark::State &state) {
  std::vector<float> xy = Outline((int)state.range(0));
  // cairo_in_fill takes no account of the surface's size or clip, so one pixel is enough to get a
  // context for the path.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t *cr = cairo_create(surface);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_move_to(cr, xy[0], xy[1]);
  for (size_t i = 2; i < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_close_path(cr);
  TimePoints(state, [&](const float *p) { return cairo_in_fill(cr, p[0], p[1]) != 0; });
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK(BM_MeshPointTest)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_VectorPointTest)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_CairoInFill)->Arg(16)->Arg(256)->Arg(4096);

constexpr int kSprites = 250, kShapesPerSprite = 3, kColumns = 25;

ixa_render_params params;

// The heap part runs once, but the system state, renderer and stream system are set up again on
// every call, because the library may enter the benchmark several times. The geometry callbacks
// have to be in params before it is handed over at the end.
void boot() {
  static bool heap = [] {
    params.data_versions = 0xFFFFFFFF;
    ixa_bench_boot_heap(&params);
    ixa_bench_host_geometry(&params);
    return ixa_allocator_system_init() == 0;
  }();
  if (!heap) abort();
  ixa_sys = {};
  ixa_sys.flags = 0x1800;
  ixa_sys.update_counter = 1;
  ixa_render_init();
  ixa_stream_system_init();
  ixa_render_set_params(&params);
}

// 250 sprites on a 25 x 10 grid, 12 pixels apart, of three shapes each.
std::vector<uint8_t> Movie() {
  ixaw::Strings s;
  ixaw::Movie m;
  m.name = "bench";
  m.frame_rate = 60;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::Timeline inner;
  std::vector<ixaw::Tag> shapes;
  // The three shapes sit at x = 0, 1 and 2, so they overlap almost wholly and together span 12 x
  // 10 pixels.
  for (int k = 0; k < kShapesPerSprite; k++) shapes.push_back(ixaw::place_tag(ixaw::place_at(k + 1, 20, 1.0f * k, 0), s));
  ixaw::add_frame(inner, shapes);
  // The definitions of shape 20 and sprite 10 go ahead of the placements that refer to them.
  // Sprite i = 26 then lands in column 1, row 1, at (12, 12).
  std::vector<ixaw::Tag> tags = {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, s, false)};
  for (int i = 0; i < kSprites; i++)
    tags.push_back(ixaw::place_tag(ixaw::place_at(i + 1, 10, 12.0f * (float)(i % kColumns), 12.0f * (float)(i / kColumns)), s));
  ixaw::add_frame(m.root, tags);
  return ixaw::write(m, s).data;
}

void BM_FocusSearch(benchmark::State &state) {
  boot();
  // Static, so the movie is built once and its bytes outlive the stream made over them.
  static std::vector<uint8_t> data = Movie();
  int32_t stream = ixa_stream_create(data.data(), (uint32_t)data.size(), 0);
  ixa_movie_work *layer = ixa_layer_lookup(ixa_layer_create(stream, "bench", 0, nullptr), nullptr);
  ixa_layer_select(layer);
  int objects = 0;
  for (ixa_play_work *c = layer->roots->first_child; c; c = c->next_sibling, objects++) {
    // Gives every sprite a mouse event of its own, which makes it a candidate for focus. The walk
    // also counts 250 sprites and 750 shapes, and the counter shows whether the tree has the
    // expected 1,000 objects.
    c->self_events |= IXA_EVENT_MOUSE_BUTTON;
    for (ixa_play_work *g = c->first_child; g; g = g->next_sibling) objects++;
  }
  std::mt19937 random(7);
  // Covers the whole grid: 12 * 25 = 300 pixels across and 12 * 250 / 25 = 120 down. Drawing the
  // two coordinates is part of the timed loop.
  std::uniform_real_distribution<float> x(0, 12.0f * kColumns), y(0, 12.0f * kSprites / kColumns);
  int found = 0;
  for (auto _ : state) {
    const float p[2] = {x(random), y(random)};
    found += ixa_play_work_check_mouse_focus(layer->roots, p, 0) ? 1 : 0;
  }
  state.counters["objects"] = objects;
  state.counters["found_share"] = (double)found / (double)state.iterations();
  // The layer is deselected before it is released, and the stream it plays goes last. The next
  // entry then starts without layers or streams from this one.
  ixa_layer_select(nullptr);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0);
}

BENCHMARK(BM_FocusSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
