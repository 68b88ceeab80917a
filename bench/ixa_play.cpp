// One frame of the player (advance and draw of every layer into a host
// that only counts its calls, direct and buffered) for 1, 16 and 64 layers
// of a 200-clip movie, beside the same tree's world transforms and draw
// list computed in a flat loop with GLM mat3. The ratio of the two is the
// player's overhead per drawn clip; times are per frame. Beside it, the
// host's clip lookup by path against a hash map of the same full paths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-heap.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-movie-clip.h"
#include "ixa-render-entry.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-sys-state.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

namespace {

// One layer comes to 50 sprites and 150 shapes, so 16 layers make 800 sprites and 2,400 drawn
// shapes. The GLM tree is built from the same constants, so both sides keep the same size when one
// of them changes.
constexpr int kSprites = 50, kShapesPerSprite = 3, kFrames = 10;


// Shared by all the host stubs below. BM_PlayerFrame sets it back to zero once its layers exist,
// so calls made during setup stay out of the figure.
uint64_t calls;
void none() { calls++; }
void set_mask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { calls++; }
void set_u32(uint32_t) { calls++; }
void set_i32(int32_t) { calls++; }
void set_filter(int32_t, uint8_t, const void *) { calls++; }
void draw_primitive(const void *, int32_t, const void *, uint64_t) { calls++; }
void draw_shape(uint32_t, const float *, const float *, uint64_t) { calls++; }
void load(const float *) { calls++; }
// A flush adds the buffer's whole used figure to the count, not one. Setting used back to zero
// hands the buffer back empty.
void flush(ixa_render_buffer *b) {
  calls += b->used;
  b->used = 0;
}

// The cast drops the signature, so the compiler cannot check a stub against its slot. The stub's
// parameters have to match the way the player calls that callback, or the call is undefined
// behaviour.
template <typename F>
ixa_render_callback cb(F f) {
  return reinterpret_cast<ixa_render_callback>(f);
}

ixa_render_params params;

// The heap and the callback table are set up on the first call alone, and the outcome is kept in
// the static. The player's own state is cleared and initialised again on every call, so a
// benchmark does not inherit the mode or state of the one before.
void boot(bool buffered) {
  static bool heap = [] {
    params.data_versions = 0xFFFFFFFF;
    ixa_bench_boot_heap(&params);
    ixa_render_callback *c = params.callbacks;
    // Callback numbers start at 1 and the table at 0, hence the minus one on every slot.
    c[IXA_RENDER_INIT_FRAME - 1] = c[IXA_RENDER_FINISH_FRAME - 1] = cb(none);
    c[IXA_RENDER_SET_MASK - 1] = cb(set_mask);
    c[IXA_RENDER_SET_BLEND_FUNC - 1] = cb(set_u32);
    c[IXA_RENDER_SET_PRIORITY - 1] = cb(set_i32);
    c[IXA_RENDER_SET_FILTER - 1] = cb(set_filter);
    c[IXA_RENDER_DRAW_PRIMITIVE - 1] = cb(draw_primitive);
    c[IXA_RENDER_DRAW_SHAPE - 1] = cb(draw_shape);
    c[IXA_RENDER_LOAD_MATRIX - 1] = c[IXA_RENDER_LOAD_MATRIX44 - 1] = cb(load);
    c[IXA_RENDER_LOAD_PROJECTION_MATRIX44 - 1] = c[IXA_RENDER_SET_DRAW_RECT - 1] = cb(load);
    ixa_bench_host_geometry(&params);
    return ixa_allocator_system_init() == 0;
  }();
  if (!heap) abort();
  ixa_sys = {};
  ixa_sys.flags = 0x1800 | (buffered ? 0x800 : 0);
  ixa_sys.update_counter = 1;
  ixa_render_init();
  ixa_stream_system_init();
  ixa_render_set_params(&params);
  if (buffered) ixa_system_command(IXA_CMD_SET_FLUSH, flush);
}

// 50 sprites of 3 shapes each; every frame moves each sprite.
std::vector<uint8_t> movie() {
  ixaw::Strings s;
  ixaw::Movie m;
  m.name = "bench";
  m.frame_rate = 60;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::Timeline inner;
  std::vector<ixaw::Tag> shapes;
  // Refers to shape 20, which the root's first frame defines. The three copies stand at x 0, 4 and
  // 8, all at y 2.
  for (int k = 0; k < kShapesPerSprite; k++) shapes.push_back(ixaw::place_tag(ixaw::place_at(k + 1, 20, 4.0f * k, 2), s));
  ixaw::add_frame(inner, shapes);
  for (int f = 0; f < kFrames; f++) {
    std::vector<ixaw::Tag> tags;
    // The definitions come before the placements that refer to them by the numbers 20 and 10.
    if (f == 0) tags = {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, s, false)};
    // The first frame places the sprites and the later ones move them under the same i + 1. Sprite
    // i = 2 stands at (40, 0) in frame 0 and at (43, 3) in frame 3.
    for (int i = 0; i < kSprites; i++)
      tags.push_back(ixaw::place_tag(f == 0 ? ixaw::place_at(i + 1, 10, 20.0f * i, 0)
                                            : ixaw::place_move(i + 1, 20.0f * i + f, (float)f), s));
    ixaw::add_frame(m.root, tags);
  }
  return ixaw::write(m, s).data;
}

void BM_PlayerFrame(benchmark::State &state) {
  bool buffered = state.range(1) != 0;
  boot(buffered);
  // Static because the library may call this function several times for each argument pair, and
  // the movie is the same for all of them.
  static std::vector<uint8_t> data = movie();
  int32_t stream = ixa_stream_create(data.data(), (uint32_t)data.size(), 0);
  for (int i = 0; i < state.range(0); i++) ixa_layer_create(stream, "bench", 0, nullptr);
  calls = 0;
  for (auto _ : state) {
    ixa_frame_begin();
    // The step is one frame at the movie's rate of 60, so each iteration advances by one movie
    // frame's time.
    ixa_system_advance(1.0f / 60, IXA_ADVANCE_ALL, 0);
    ixa_system_draw(1, 0);
    ixa_frame_end();
  }
  state.counters["host_calls"] = (double)calls / (double)state.iterations();
  // Teardown runs in reverse order of creation: the layers first, then the stream they were
  // created from.
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0);
}

// The parent is an index into the same vector, or -1 for a sprite. A parent has to stand before
// its children, because a single forward pass reads world[parent] while filling world.
struct Clip {
  glm::mat3 local;
  int parent;
};

// The same tree flattened: world transforms and a draw list of shapes.
void BM_FlatGlmFrame(benchmark::State &state) {
  std::vector<Clip> clips;
  for (int l = 0; l < state.range(0); l++)
    for (int i = 0; i < kSprites; i++) {
      int sprite = (int)clips.size();
      clips.push_back({glm::mat3(1.0f), -1});
      for (int k = 0; k < kShapesPerSprite; k++) {
        glm::mat3 m(1.0f);
        // GLM stores columns, so m[2] is the translation; the offsets are those of the movie's
        // shapes.
        m[2] = glm::vec3(4.0f * k, 2, 1);
        clips.push_back({m, sprite});
      }
    }
  std::vector<glm::mat3> world(clips.size());
  std::vector<std::pair<uint32_t, glm::mat3>> draws;
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    // Clearing keeps the capacity, so the list stops allocating after the first frame.
    draws.clear();
    for (size_t i = 0; i < clips.size(); i++) {
      Clip &c = clips[i];
      if (c.parent < 0) {
        c.local[2] = glm::vec3(20.0f * (float)(i % kSprites) + (float)frame, (float)frame, 1);
        world[i] = c.local;
      } else {
        world[i] = world[(size_t)c.parent] * c.local;
        draws.push_back({3, world[i]});
      }
    }
    benchmark::DoNotOptimize(draws.data());
  }
}

// 50 sprites "s0".."s49" of 3 shapes "c0".."c2" each, and their paths.
std::vector<uint8_t> named_movie(std::vector<std::string> *paths) {
  ixaw::Strings s;
  ixaw::Movie m;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::Timeline inner;
  std::vector<ixaw::Tag> shapes;
  for (int k = 0; k < kShapesPerSprite; k++) {
    ixaw::Place p = ixaw::place_new((uint16_t)(k + 1), 20);
    p.flags |= 0x20;
    p.name = "c" + std::to_string(k);
    shapes.push_back(ixaw::place_tag(p, s));
  }
  ixaw::add_frame(inner, shapes);
  std::vector<ixaw::Tag> tags = {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, s, false)};
  for (int i = 0; i < kSprites; i++) {
    ixaw::Place p = ixaw::place_new((uint16_t)(i + 1), 10);
    p.flags |= 0x20;
    p.name = "s" + std::to_string(i);
    tags.push_back(ixaw::place_tag(p, s));
    // The order is sprite by sprite, so "s2/c1" has index 2 * 3 + 1 = 7.
    for (int k = 0; k < kShapesPerSprite; k++) paths->push_back(p.name + "/c" + std::to_string(k));
  }
  ixaw::add_frame(m.root, tags);
  return ixaw::write(m, s).data;
}

void BM_ClipLookupByPath(benchmark::State &state) {
  boot(false);
  // Declared before the movie because the movie's initialiser fills it. Both are static, so
  // repeated calls do not append the same 150 paths again.
  static std::vector<std::string> paths;
  static std::vector<uint8_t> data = named_movie(&paths);
  int32_t stream = ixa_stream_create(data.data(), (uint32_t)data.size(), 0);
  int32_t layer = ixa_layer_create(stream, "bench", 0, nullptr);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ixa_mc_get_id(layer, paths[i].c_str()));
    i = (i + 1) % paths.size();
  }
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0);
}

void BM_UnorderedMapLookup(benchmark::State &state) {
  std::vector<std::string> paths;
  named_movie(&paths);
  std::unordered_map<std::string, int32_t> ids;
  for (size_t k = 0; k < paths.size(); k++) ids.emplace(paths[k], (int32_t)k);
  size_t i = 0;
  for (auto _ : state) {
    // The key goes in as a C string, as in the player's lookup, so the time includes building a
    // temporary std::string.
    benchmark::DoNotOptimize(ids.find(paths[i].c_str()));
    i = (i + 1) % paths.size();
  }
}

}  // namespace

BENCHMARK(BM_ClipLookupByPath);
BENCHMARK(BM_UnorderedMapLookup);
BENCHMARK(BM_PlayerFrame)->ArgsProduct({{1, 16, 64}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatGlmFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
