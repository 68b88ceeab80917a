// Plays arbitrary animation data: blocks shorter than the header must be
// refused, every block the reader accepts becomes a stream and a layer, advanced and drawn for 60 frames into a host whose
// callbacks do nothing, then released. ASan checks that no walk reads
// outside the block or touches a freed play work; the render stacks must
// be back at their base after every draw; pointer and key input comes
// from the input's bytes. Fonts answer for every key, so
// edit texts are laid out into glyph meshes. The host's views of the data
// (placement listings, label queries, the clip tree by name) walk it too,
// and at frame 30 its linked classes and the movie itself are attached to
// a clip that plays on.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ixa-fuzz-support.h"
#include "ixa-abc-symbols.h"
#include "ixa-clip-methods.h"
#include "ixa-data.h"
#include "ixa-hit.h"
#include "ixa-layer.h"
#include "ixa-movie-clip.h"
#include "ixa-movie-work.h"
#include "ixa-render-entry.h"
#include "ixa-render-state.h"
#include "ixa-render.h"
#include "ixa-script.h"
#include "ixa-shape-build.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-text.h"
#include "ixa-variant.h"
#include "ixa-sys-state.h"

namespace {

void none() {}
void set_mask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void set_u32(uint32_t) {}
void set_i32(int32_t) {}
void set_filter(int32_t, uint8_t, const void *) {}
void draw_primitive(const void *, int32_t, const void *, uint64_t) {}
void draw_shape(uint32_t, const float *, const float *, uint64_t) {}
void load(const float *) {}
int32_t screen(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  *x = 0, *y = 0, *w = 1280, *h = 720;
  return 1;
}
int32_t near_far(float *n, float *f) {
  *n = 1, *f = 1000;
  return 1;
}
int32_t no_bitmap(void *, const char *) { return 0; }
int32_t shape_id(int32_t *id, const char *) {
  *id = 3;
  return 1;
}
int32_t shape_rect(uint32_t, float *r) {
  r[0] = 0, r[1] = 10, r[2] = 0, r[3] = 10;
  return 1;
}
int32_t in_shape(uint32_t, const float *) { return 1; }
// One font for every key; glyphs for codes below 0x3000, odd codes as
// outlines.
const uint8_t kOutlineCommands[4] = {2, 4, 4, 0};
float outline_points[6] = {0, -10, 10, -10, 0, 0};
ixa_vg_data outline_glyph() {
  ixa_vg_data r = {};
  r.command_count = 4, r.coordinate_count = 6;
  r.commands = const_cast<uint8_t *>(kOutlineCommands), r.points = outline_points;
  return r;
}
const ixa_vg_data kOutline = outline_glyph();
int32_t font_id(const char *) { return 1; }
int32_t font_info(int32_t, void *out) {
  ixa_font_info info = {20, 16, 4, 2, {0, 0}};
  memcpy(out, &info, sizeof info);
  return 1;
}
int32_t font_code_info(int32_t, uint32_t code, void *out) {
  if (code >= 0x3000 && code != IXA_FONT_VERTICAL_QUERY) return 0;
  ixa_glyph_code_info info = {};
  info.texture = 1 + (code >> 8);
  info.u_right = info.v_bottom = 1;
  info.box_y = -16, info.box_width = 10, info.box_height = 20;
  info.advance = 10, info.font_size = 20;
  info.metrics[0] = 16, info.metrics[1] = 4, info.metrics[2] = 2;
  if (code & 1) info.texture = 0, info.hit = &kOutline;
  memcpy(out, &info, sizeof info);
  return 1;
}

template <typename F>
ixa_render_callback cb(F f) {
  return reinterpret_cast<ixa_render_callback>(f);
}

void boot_player() {
  static bool booted = [] {
    boot_player_heap();
    static ixa_render_params p = {};
    p.data_versions = 0xFFFFFFFF;
    p.malloc_cb = host_malloc;
    p.realloc_cb = host_realloc;
    p.free_cb = host_free;
    ixa_render_callback *c = p.callbacks;
    c[IXA_RENDER_INIT_FRAME - 1] = cb(none);
    c[IXA_RENDER_FINISH_FRAME - 1] = cb(none);
    c[IXA_RENDER_SET_MASK - 1] = cb(set_mask);
    c[IXA_RENDER_SET_BLEND_FUNC - 1] = cb(set_u32);
    c[IXA_RENDER_SET_PRIORITY - 1] = cb(set_i32);
    c[IXA_RENDER_SET_FILTER - 1] = cb(set_filter);
    c[IXA_RENDER_DRAW_PRIMITIVE - 1] = cb(draw_primitive);
    c[IXA_RENDER_DRAW_SHAPE - 1] = cb(draw_shape);
    c[IXA_RENDER_LOAD_MATRIX - 1] = cb(load);
    c[IXA_RENDER_LOAD_MATRIX44 - 1] = cb(load);
    c[IXA_RENDER_LOAD_PROJECTION_MATRIX44 - 1] = cb(load);
    c[IXA_RENDER_GET_SCREEN_SIZE - 1] = cb(screen);
    c[IXA_RENDER_GET_NEAR_FAR - 1] = cb(near_far);
    c[IXA_RENDER_SET_DRAW_RECT - 1] = cb(load);
    c[IXA_RENDER_GET_BITMAP_INFO - 1] = cb(no_bitmap);
    c[IXA_RENDER_GET_SHAPE_ID - 1] = cb(shape_id);
    c[IXA_RENDER_GET_SHAPE_RECT - 1] = cb(shape_rect);
    c[IXA_RENDER_CHECK_IN_SHAPE - 1] = cb(in_shape);
    c[IXA_RENDER_GET_FONT_ID - 1] = cb(font_id);
    c[IXA_RENDER_GET_FONT_INFO - 1] = cb(font_info);
    c[IXA_RENDER_GET_FONT_CODE_INFO - 1] = cb(font_code_info);
    ixa_sys = {};
    ixa_sys.flags = 0x1800 | 0x8 | 0x1;  // filters on, masks drawn
    ixa_sys.update_counter = 1;
    ixa_render_init();
    ixa_variant_init();
    ixa_stream_system_init();
    // Script values and text records need their releases, as the full
    // system start gives them.
    ixa_script_init();
    ixa_text_init();
    // Action scripts run through the clip engine and see their owners.
    ixa_play_script_init();
    return ixa_render_set_params(&p) == 0;
  }();
  check(booted);
}

}  // namespace

// Listings of the stream's timelines and of the layer's clip tree.
static void list_views(int32_t stream, int32_t layer) {
  ixa_mc_place_record records[16];
  ixa_stream_list_place_objects(stream, 0, records, 16, 1, 0);
  ixa_stream_list_place_objects(stream, 0, nullptr, 0, 1, 0);
  int32_t labels = 0;
  ixa_source_query(stream, 0, 0x101F, &labels);
  for (int32_t i = 0; i < labels && i < 8; i++) {
    const char *name = nullptr;
    ixa_source_query(stream, 0, 0x1020, (uint32_t)i, &name, nullptr);
  }
  if (layer <= 0) return;
  ixa_mc_id root = ixa_mc_get_id(layer, "/");
  alignas(8) uint8_t names[512];
  void *list = nullptr;
  ixa_mc_list(root, names, sizeof names, 3, &list);
  ixa_mc_list_place_objects(root, records, 16, 1, 0);
}

// The classes the movie links to its symbols, looked up by name and
// attached to a made clip, then the movie itself loaded into that clip.
static void attach_classes(int32_t stream, int32_t layer) {
  ixa_data *d = ixa_stream_data_by_id(stream, nullptr, false);
  ixa_mc_id clip = ixa_mc_create(ixa_mc_get_id(layer, "/"), "fuzz_attach", 0);
  if (!d || clip < 0) return;
  for (int32_t i = 0; i < ixa_symbol_class_count(d) && i < 4; i++) {
    const char *name = ixa_symbol_class_name_at(d, i);
    if (!name) continue;
    int32_t found[2];
    ixa_mc_path_query(layer, name, found);
    ixa_mc_attach_library(clip, name);
    ixa_mc_attach_stream2(clip, stream, name);
  }
  ixa_mc_attach_stream(clip, stream);
}

// The mouse focus search from every level at a point that moves with the
// frame, over whatever tree the movie built.
static void search_focus(int32_t layer, int frame) {
  ixa_movie_work *m = ixa_layer_lookup(layer, nullptr);
  if (!m) return;
  const float point[2] = {(float)(frame * 37 % 640), (float)(frame * 23 % 480)};
  ixa_movie_work *previous = ixa_layer_select(m);
  for (ixa_play_work *r = m->roots; r; r = r->next_sibling) ixa_play_work_check_mouse_focus(r, point, 0);
  ixa_layer_select(previous);
}

// Pointer moves, presses and key transitions from the input's bytes, through
// the exports the host reports them with.
static void drive_input(int32_t layer, const uint8_t *input, size_t size, int frame) {
  uint8_t a = input[(size_t)frame * 7 % size], b = input[(size_t)frame * 13 % size];
  ixa_layer_set_mouse(layer, (int16_t)(a * 3), (int16_t)(b * 2), (int16_t)(a & 7));
  ixa_key_control(b & 1 ? IXA_ALL_ID : layer, a, (b >> 1) & 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  boot_player();
  data_input in = split_data_input(input, size);
  std::vector<uint8_t> &block = in.block;
  std::vector<uint16_t> &swap = in.swap;
  // A block shorter than the header is refused by stream creation without
  // a byte read past its end (the vector holds exactly its bytes).
  if (block.size() < IXA_DATA_HEADER_SIZE) {
    check(ixa_stream_create(block.empty() ? nullptr : block.data(), (uint32_t)block.size(), 0) < 0);
    return 0;
  }
  if (ixa_data_restore(block.data(), (uint32_t)block.size(), swap.empty() ? nullptr : swap.data(),
                       (uint32_t)swap.size()) != 0)
    return 0;
  int32_t stream = ixa_stream_create(block.data(), (uint32_t)block.size(), 0);
  if (stream <= 0) return 0;
  // Odd-sized inputs play in vector mode: texts make path records.
  ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, size & 1 ? IXA_SYSTEM_VECTOR_MODE : 0);
  int32_t layer = ixa_layer_create(stream, "fuzz", 0, nullptr);
  for (int frame = 0; frame < 60 && layer > 0; frame++) {
    drive_input(layer, input, size, frame);
    ixa_frame_begin();
    ixa_system_advance(1.0f / 30, IXA_ADVANCE_ALL, 0);
    ixa_system_draw(1, 0);
    search_focus(layer, frame);
    if (frame == 30) attach_classes(stream, layer);
    check(ixa_render.matrix.depth == 0 && ixa_render.colour.depth == 0 && ixa_render.hsv.depth == 0);
    check(!ixa_render.texture_on);
    ixa_frame_end();
  }
  list_views(stream, layer);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0);
  return 0;
}
