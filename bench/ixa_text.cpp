// Text field layout (glyph decoding, runs, wrapping, alignment and the
// glyph meshes) in glyphs per second for an ASCII and a Japanese text,
// beside HarfBuzz shaping the same texts with a FreeType face: shaping
// alone, without line breaking or vertex building, is the ceiling.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-heap.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-render-entry.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-sys-state.h"
#include "ixa-text.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

namespace {

// Only the HarfBuzz benchmark opens this face; the player's layout gets its metrics from the font
// callbacks below.
const char kFace[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Twelve copies of one line. The ASCII line has 45 characters, 540 in all; the Japanese one has 14
// characters of three UTF-8 bytes each, so 168 characters in 504 bytes.
std::string Text(bool japanese) {
  const char *line = japanese ? "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C"
                                "\xE3\x80\x81\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x81\xAE\xE8\xA1\x8C"
                              : "The quick brown fox jumps over the lazy dog, ";
  std::string text;
  for (int i = 0; i < 12; i++) text += line;
  return text;
}

int32_t font_id(const char *) { return 1; }
int32_t font_info(int32_t, void *out) {
  ixa_font_info info = {20, 16, 4, 2, {0, 0}};
  std::memcpy(out, &info, sizeof info);
  return 1;
}
// Metrics made up from the code alone, so no font file is read. The texture changes with the
// code's upper bits: ASCII stays on 1, while code 0x3042 gives 1 + 0x30 = 49. Codes below 0x80 are
// 10 wide, others 20, which moves the line breaks.
int32_t font_code_info(int32_t, uint32_t code, void *out) {
  ixa_glyph_code_info info = {};
  info.texture = 1 + (code >> 8);
  info.u_right = info.v_bottom = 1.0f / 16;
  info.box_y = -16, info.box_width = code < 0x80 ? 10 : 20, info.box_height = 20;
  info.advance = info.box_width, info.font_size = 20;
  info.metrics[2] = 2;
  std::memcpy(out, &info, sizeof info);
  return 1;
}

template <typename F>
ixa_render_callback cb(F f) {
  // The cast drops the signature, so the caller has to convert back to the function's real type
  // before calling it.
  return reinterpret_cast<ixa_render_callback>(f);
}

// The player with a font host, a 400 x 300 word-wrapping edit text placed.
ixa_play_work *Field() {
  static ixa_render_params params;
  // Built on the first call and then shared, so both text cases run on the same booted player and
  // field.
  static ixa_play_work *field = [] {
    params.data_versions = 0xFFFFFFFF;
    ixa_bench_boot_heap(&params);
    // Callback slots are counted from zero and the render ids from one, hence the - 1.
    params.callbacks[IXA_RENDER_GET_FONT_ID - 1] = cb(font_id);
    params.callbacks[IXA_RENDER_GET_FONT_INFO - 1] = cb(font_info);
    params.callbacks[IXA_RENDER_GET_FONT_CODE_INFO - 1] = cb(font_code_info);
    if (ixa_allocator_system_init() != 0) abort();
    ixa_sys = {};
    ixa_sys.update_counter = 1;
    ixa_render_init();
    ixa_stream_system_init();
    ixa_render_set_params(&params);
    static ixaw::Strings s;
    ixaw::Movie m;
    m.xmax = 400, m.ymax = 300;
    ixaw::EditText text;
    text.id = 2, text.font_id = 1, text.flags = 0x1 | 0x40;
    // Bounds are in twentieths of a pixel: 8000 / 20 = 400 wide and 6000 / 20 = 300 high.
    text.bounds[1] = 8000, text.bounds[3] = 6000;
    ixaw::add_frame(m.root, {ixaw::font_tag(1, "Sans", "", {}, s), ixaw::edit_text_tag(text, s),
                             ixaw::place_tag(ixaw::place_new(1, 2), s)});
    // Static because the stream is created from a pointer into these bytes, which must outlive
    // this lambda.
    static std::vector<uint8_t> data = ixaw::write(m, s).data;
    int32_t stream = ixa_stream_create(data.data(), (uint32_t)data.size(), 0);
    int32_t layer = ixa_layer_create(stream, "bench", 0, nullptr);
    ixa_movie_work *movie = ixa_layer_lookup(layer, nullptr);
    ixa_layer_select(movie);
    return movie && movie->roots ? movie->roots->first_child : nullptr;
  }();
  if (!field) abort();
  return field;
}

void BM_PlayerLayoutAndMeshes(benchmark::State &state) {
  ixa_play_work *w = Field();
  std::string text = Text(state.range(0) != 0);
  // The text is set once, before timing, so the loop measures layout and mesh building only.
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, text.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(ixa_text_layout_build(w, true, 0));
  state.SetItemsProcessed(state.iterations() * ixa_text_layout_of(w)->glyph_count);
}

void BM_HarfBuzzShaping(benchmark::State &state) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, kFace, 0, &face)) {
    state.SkipWithError("no FreeType face");
    return;
  }
  // The size is in 1/64 points, so 12 * 64 at 72 dpi is 12 pixels per em. It must be set before
  // the HarfBuzz font is created, which takes its scale from the face.
  FT_Set_Char_Size(face, 0, 12 * 64, 72, 72);
  hb_font_t *font = hb_ft_font_create_referenced(face);
  hb_buffer_t *buffer = hb_buffer_create();
  std::string text = Text(state.range(0) != 0);
  unsigned int glyphs = 0;
  for (auto _ : state) {
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, text.c_str(), (int)text.size(), 0, -1);
    // The reset also cleared direction, script and language, and hb_shape needs a direction, so
    // they are guessed again on each pass.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, &glyphs));
  }
  state.SetItemsProcessed(state.iterations() * glyphs);
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

BENCHMARK(BM_PlayerLayoutAndMeshes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarfBuzzShaping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
