// The player's tessellator beside GLU's on the same outlines: simple
// outlines of 100 to 10,000 edges, glyph-like curved contours with holes,
// and self-crossing stars. Times are per shape; items are triangles, so
// items per second is triangles per second. Each run also reports the
// covered area of both as area_ratio (ours over GLU's). The player flattens
// its curves inside the timed loop; GLU gets the same flattened points,
// made once outside it, as GLU takes no curves.
#include <benchmark/benchmark.h>
#include <math.h>

#include <cstdlib>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-glu-reference.h"
#include "ixa-bench-boot.h"
#include "ixa-system.h"
#include "ixa-tesselate.h"

namespace {

const double kPi = 3.14159265358979;


void boot() {
  static bool booted = [] {
    ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_system_set_float_value(0.5f);
    return ixa_allocator_system_init() == 0;
  }();
  if (!booted) abort();
}

// One contour: a start point and segments of 1 (line) or 2 (quadratic)
// points.
struct Contour {
  float x, y;
  std::vector<std::vector<float>> segments;
};
using Outline = std::vector<Contour>;

Contour Polygon(const std::vector<float> &xy) {
  Contour c = {xy[0], xy[1], {}};
  for (size_t i = 2; i < xy.size(); i += 2) c.segments.push_back({xy[i], xy[i + 1]});
  c.segments.push_back({xy[0], xy[1]});
  return c;
}

// A simple outline: a circle of radius 500 with a smoothly wobbling
// radius (random radii per corner would make a spiky outline whose every
// horizontal line crosses hundreds of edges).
Outline Wobbly(int edges) {
  std::vector<float> xy;
  for (int i = 0; i < edges; i++) {
    double a = 2 * kPi * i / edges, r = 500 * (0.8 + 0.15 * sin(5 * a) + 0.05 * sin(23 * a));
    xy.push_back((float)(r * cos(a)));
    xy.push_back((float)(r * sin(a)));
  }
  return {Polygon(xy)};
}

// A ring of quadratic arcs around (cx, cy); reversed runs the other way.
Contour Ring(float cx, float cy, float r, int arcs, bool reversed) {
  Contour c = {cx + r, cy, {}};
  for (int i = 1; i <= arcs; i++) {
    double a0 = 2 * kPi * (i - 1) / arcs, a1 = 2 * kPi * i / arcs, am = (a0 + a1) / 2;
    double k = r / cos((a1 - a0) / 2);
    double s = reversed ? -1 : 1;
    c.segments.push_back({(float)(cx + k * cos(am)), (float)(cy + s * k * sin(am)), (float)(cx + r * cos(a1)),
                          (float)(cy + s * r * sin(a1))});
  }
  return c;
}

// Glyph-like: a row of letters, each an outer curved ring with a hole
// and a curved stem.
Outline Glyphs(int letters) {
  Outline o;
  for (int i = 0; i < letters; i++) {
    float x = 60.0f * i;
    o.push_back(Ring(x + 25, 40, 24, 12, false));
    o.push_back(Ring(x + 25, 40, 14, 8, true));
    Contour stem = {x + 44, 0, {{x + 50, 0}, {x + 52, 70, x + 50, 80}, {x + 44, 80}, {x + 46, 40, x + 44, 0}}};
    o.push_back(stem);
  }
  return o;
}

// The star polygon {n/k}: every edge crosses many others.
Outline Star(int points) {
  int step = (points - 1) / 2;
  std::vector<float> xy;
  for (int i = 0; i < points; i++) {
    double a = 2 * kPi * ((long)i * step % points) / points;
    xy.push_back((float)(500 * cos(a)));
    xy.push_back((float)(500 * sin(a)));
  }
  return {Polygon(xy)};
}

void Feed(const Outline &o) {
  for (const Contour &c : o) {
    ixa_tess_move_to(0, -1, c.x, c.y);
    for (const auto &s : c.segments) {
      if (s.size() == 2) ixa_tess_line_to(s[0], s[1]);
      else ixa_tess_curve_to(s[0], s[1], s[2], s[3]);
    }
  }
}

double Area(const ixa_mesh &m) {
  double area = 0;
  for (int32_t t = 0; t + 2 < m.vertex_count; t += 3) {
    const float *v = m.vertices + 2 * t;
    area += fabs(((double)v[2] - v[0]) * ((double)v[5] - v[1]) - ((double)v[4] - v[0]) * ((double)v[3] - v[1])) / 2;
  }
  return area;
}

struct Ours {
  int32_t triangles;
  double area;
};

Ours Tessellate(const Outline &o, bool nonzero, ixa_shape_style *style) {
  ixa_geometry g = {};
  g.fill_count = 1, g.fills = style;
  ixa_tess_begin(nullptr);
  if (nonzero) ixa_tess_set_nonzero();
  Feed(o);
  ixa_tess_build_meshes(&g);
  ixa_tess_end();
  Ours r = {g.meshes.count ? g.meshes.meshes[0].vertex_count / 3 : 0, g.meshes.count ? Area(g.meshes.meshes[0]) : 0};
  ixa_mesh_list_release(&g.meshes);
  return r;
}

// The outline's contours as the flattened points the player makes of them.
std::vector<std::vector<GLdouble>> Flattened(const Outline &o) {
  std::vector<std::vector<GLdouble>> contours;
  for (const Contour &c : o) {
    ixa_tess_begin(nullptr);
    Contour one = c;
    Feed({one});
    int32_t n = 0;
    const ixa_tess_edge *e = ixa_tess_edges(&n);
    contours.emplace_back();
    for (int32_t i = 0; i < n; i++) contours.back().insert(contours.back().end(), {e[i].x0, e[i].y0, 0});
    ixa_tess_end();
  }
  return contours;
}

Outline Make(int kind, int size) { return kind == 0 ? Wobbly(size) : kind == 1 ? Glyphs(size) : Star(size); }

void BM_Ixa(benchmark::State &state) {
  boot();
  Outline o = Make((int)state.range(0), (int)state.range(1));
  bool nonzero = state.range(2);
  ixa_shape_style style;
  ixa_shape_style_init(&style);
  Ours r = {};
  for (auto _ : state) {
    r = Tessellate(o, nonzero, &style);
    benchmark::DoNotOptimize(r);
  }
  auto contours = Flattened(o);
  IxaGluResult reference = IxaGluTessellator(nonzero).Run(contours);
  state.SetItemsProcessed(state.iterations() * r.triangles);
  state.counters["triangles"] = r.triangles;
  state.counters["area_ratio"] = reference.area > 0 ? r.area / reference.area : 0;
}

void BM_Glu(benchmark::State &state) {
  boot();
  Outline o = Make((int)state.range(0), (int)state.range(1));
  auto contours = Flattened(o);
  IxaGluTessellator glu(state.range(2));
  IxaGluResult r;
  for (auto _ : state) {
    r = glu.Run(contours);
    benchmark::DoNotOptimize(r.area);
  }
  ixa_shape_style style;
  ixa_shape_style_init(&style);
  Ours ours = Tessellate(o, state.range(2), &style);
  state.SetItemsProcessed(state.iterations() * r.triangles);
  state.counters["triangles"] = (double)r.triangles;
  state.counters["area_ratio"] = r.area > 0 ? ours.area / r.area : 0;
}

// Arguments: kind (0 wobbly outline, 1 glyph row, 2 star), size (edges,
// letters or star points), rule (0 even-odd, 1 nonzero).
void Shapes(benchmark::internal::Benchmark *b) {
  b->ArgNames({"kind", "size", "nonzero"});
  for (int edges : {100, 1000, 10000}) b->Args({0, edges, 0});
  for (int letters : {1, 10}) b->Args({1, letters, 0});
  for (int points : {11, 101}) {
    b->Args({2, points, 0});
    b->Args({2, points, 1});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Ixa)->Apply(Shapes);
BENCHMARK(BM_Glu)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
