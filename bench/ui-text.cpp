// Text of the font sets beside HarfBuzz shaping with FreeType advances over
// the same face at the same size: a 40-glyph line parsed, laid out and
// queued (chips warm) against one hb_shape of the line; a frame of 200
// such lines queued and drawn on the recording device, with the
// allocations the frame makes; and cold glyphs rendered into chips against
// FreeType loading and rendering the same glyphs. Prints nanoseconds per
// text or glyph, allocations per frame and the ratios.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-files.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font.h"
#include "ui-fontset.h"

namespace {

// The font set benchmarks each build a TextScene, which starts the engine on a device of its own
// and takes it down again, while the HarfBuzz and FreeType ones build a HarfBuzzFace over the same
// file. A text goes through Queue into the font set and leaves it at RenderAll, so the line and
// frame benchmarks queue and render once before timing. The replaced operator new at the end feeds
// this counter, which the frame benchmark reads before and after a frame. print_ratios then finds
// the timings by benchmark name.
std::atomic<long> g_allocations{0};

constexpr const char *kFaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr int kSize = 24;
constexpr int kLinesPerFrame = 200;
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kClear[4] = {0, 0, 0, 0};
// Forty glyphs: 30 Latin letters and spaces and 10 kana, the same text in
// code page 932 for the font set and in UTF-8 for HarfBuzz.
const std::string kLineSjis =
    "Score 9876543 Chain 0123 ok \x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab"
    "\x82\xad\x82\xaf\x82\xb1 AB";
// The space before AB also ends the last hex escape. A and B are hex digits, so without it they
// would be read as part of the escape. Each kana takes three bytes here against two in the code
// page 932 text.
const std::string kLineUtf8 =
    "Score 9876543 Chain 0123 ok \xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a"
    "\xe3\x81\x8b\xe3\x81\x8d\xe3\x81\x8f\xe3\x81\x91\xe3\x81\x93 AB";
constexpr int kGlyphsPerLine = 40;

// The engine on a recording device without a trace, and a font set of the face.
class TextScene {
 public:
  // Each step needs the one before it: the face is registered before SetFontFace asks for it by
  // name, and the device exists before the engine starts on it. A failure returns early and leaves
  // ready_ false, which the benchmarks check before they queue anything.
  TextScene() {
    bytes_ = bench_read_file(kFaceFile);
    DWORD faces = 0;
    resource_ = AddFontMemResourceEx(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr, &faces);
    d3d9lite::DeviceConfig config;
    if (resource_ == nullptr || d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    CreateFontSet(&set_, 65536, 2048, 2048);
    SetFontFace(&set_, 0, "VL PGothic", 128);
    ready_ = true;
  }
  // Undoes the constructor in reverse: the font set goes while the engine still runs, and the
  // texture device pointer is cleared before this class gives up its reference to the device.
  ~TextScene() {
    ReleaseFontSet(&set_);
    if (ready_) TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) device_->Release();
    if (resource_ != nullptr) RemoveFontMemResourceEx(resource_);
  }
  bool ready() const { return ready_; }
  FontSetHandle *set() { return &set_; }
  void Queue(const std::string &text, float y) {
    DrawFontSetText(&set_, 10, y, 100, text.c_str(), nullptr, 1, 1, kWhite, kClear, 0, 1, 1);
  }

 private:
  std::vector<uint8_t> bytes_;
  HANDLE resource_ = nullptr;
  IDirect3DDevice9 *device_ = nullptr;
  FontSetHandle set_;
  bool ready_ = false;
};

// Spells out by hand the size that kSize gives to FreeType, so the two must change together or the
// sides no longer work at the same size.
const std::string kMarkup = "[sz:24]";

void BM_FontSetLine(benchmark::State &state) {
  TextScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine or face");
  const std::string text = kMarkup + kLineSjis;
  scene.Queue(text, 0);
  TL2D::RenderAll();  // chips made, queue emptied
  int queued = 0;
  for (auto _ : state) {
    scene.Queue(text, 0);
    // The queue holds at most kFontSetMaxTexts texts, so it is drained on reaching that number,
    // with the clock stopped to keep drawing out of the time per text.
    if (++queued == kFontSetMaxTexts) {
      state.PauseTiming();
      TL2D::RenderAll();
      queued = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// Unlike the line benchmark, this one keeps RenderAll inside the timing, so the result covers
// queueing and drawing together.
void BM_FontSetFrame(benchmark::State &state) {
  TextScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine or face");
  const std::string text = kMarkup + kLineSjis;
  // This first text makes the chips, so their one-time cost and allocations stay out of the
  // counted frames.
  scene.Queue(text, 0);
  TL2D::RenderAll();
  long allocations = 0;
  for (auto _ : state) {
    long before = g_allocations.load();
    for (int line = 0; line < kLinesPerFrame; line++) scene.Queue(text, static_cast<float>(line * 8));
    TL2D::RenderAll();
    allocations += g_allocations.load() - before;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_FontSetColdGlyphs(benchmark::State &state) {
  TextScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine or face");
  const std::string text = kMarkup + kLineSjis;
  for (auto _ : state) {
    // The chips are dropped with the clock stopped, so each timed parse has to render its glyphs
    // anew. Nothing is queued or drawn here.
    state.PauseTiming();
    ClearFontSetChips(scene.set());
    state.ResumeTiming();
    ParseFontSetText(scene.set(), text.c_str(), nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kGlyphsPerLine);
}

struct HarfBuzzFace {
  HarfBuzzFace() {
    bytes = bench_read_file(kFaceFile);
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
      return;
    // The size is set before the HarfBuzz font is made, because that font takes its scale from the
    // face's current size. A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, kSize);
    font = hb_ft_font_create_referenced(face);
    buffer = hb_buffer_create();
  }
  // hb_font_destroy drops the font's own reference to the face, then FT_Done_FreeType closes the
  // faces the library still holds. The file bytes must outlive both, and do, since members are
  // destroyed after this body.
  ~HarfBuzzFace() {
    if (buffer != nullptr) hb_buffer_destroy(buffer);
    if (font != nullptr) hb_font_destroy(font);
    if (library != nullptr) FT_Done_FreeType(library);
  }
  std::vector<uint8_t> bytes;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t *font = nullptr;
  hb_buffer_t *buffer = nullptr;
};

void BM_HarfBuzzLine(benchmark::State &state) {
  HarfBuzzFace hb;
  if (hb.font == nullptr) return state.SkipWithError("no face");
  for (auto _ : state) {
    // Clearing also resets the script, direction and content type, so the properties have to be
    // guessed again before every hb_shape. The buffer keeps its memory between iterations.
    hb_buffer_clear_contents(hb.buffer);
    hb_buffer_add_utf8(hb.buffer, kLineUtf8.data(), static_cast<int>(kLineUtf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(hb.buffer);
    hb_shape(hb.font, hb.buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(hb.buffer, &count);
    hb_position_t pen = 0;
    for (unsigned i = 0; i < count; i++) pen += positions[i].x_advance;
    benchmark::DoNotOptimize(pen);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FreeTypeColdGlyphs(benchmark::State &state) {
  HarfBuzzFace hb;
  if (hb.face == nullptr) return state.SkipWithError("no face");
  hb_buffer_add_utf8(hb.buffer, kLineUtf8.data(), static_cast<int>(kLineUtf8.size()), 0, -1);
  hb_buffer_guess_segment_properties(hb.buffer);
  hb_shape(hb.font, hb.buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(hb.buffer, &count);
  for (auto _ : state) {
    for (unsigned i = 0; i < count; i++) {
      // After hb_shape the codepoint field holds a glyph index, not a character, which is what
      // FT_Load_Glyph expects. Each load overwrites the face's single glyph slot, so no bitmap is
      // kept.
      FT_Load_Glyph(hb.face, infos[i].codepoint, FT_LOAD_DEFAULT);
      FT_Render_Glyph(hb.face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(hb.face->glyph->bitmap.buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_FontSetLine);
BENCHMARK(BM_HarfBuzzLine);
BENCHMARK(BM_FontSetFrame);
BENCHMARK(BM_FontSetColdGlyphs);
BENCHMARK(BM_FreeTypeColdGlyphs);

void print_ratios(const bench_ratio_reporter::times &times) {
  auto ns = [&](const char *name) { return bench_ratio_reporter::time_of(times, name); };
  double line = ns("BM_FontSetLine"), shaped = ns("BM_HarfBuzzLine");
  double frame = ns("BM_FontSetFrame"), cold = ns("BM_FontSetColdGlyphs");
  double rendered = ns("BM_FreeTypeColdGlyphs");
  // A reference time of zero prints a ratio of 0 instead of dividing by it.
  std::printf("\nui-text: a 40-glyph line parsed, laid out and queued: %.0f ns per text; "
              "HarfBuzz shaping it: %.0f ns; ratio %.2f\n",
              line, shaped, shaped > 0 ? line / shaped : 0);
  std::printf("ui-text: 200 lines a frame, queued and drawn on the recording device: %.0f ns per "
              "text (allocations per frame above)\n",
              frame / kLinesPerFrame);
  std::printf("ui-text: cold glyphs into chips: %.0f ns per glyph; FreeType rendering them: %.0f ns; "
              "ratio %.2f\n",
              cold / kGlyphsPerLine, rendered / kGlyphsPerLine, rendered > 0 ? cold / rendered : 0);
}

}  // namespace

// Not inlined, neither of them: GCC, seeing the malloc and free of inlined
// replacements at new and delete expressions, takes them for a mismatch.
[[gnu::noinline]] void *operator new(size_t size) {
  // Only the total matters and no other data is ordered by it, so relaxed is enough. Array new is
  // counted too, as its default form calls this one, but direct malloc calls are not.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for a failure below, so an empty request asks
  // for one byte.
  void *block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
[[gnu::noinline]] void operator delete(void *block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void *block, size_t) noexcept { std::free(block); }

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
