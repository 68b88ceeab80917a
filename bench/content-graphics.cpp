// The demo graphics: the seconds the generator takes for the whole tree
// (its budget is 60 s), and caption swatches (the 269 table ids and the
// dressed images' names, white on transparent at 16 px) baked by the
// generator's FreeType path beside cairo's image backend with cairo-ft on
// the same face; the time ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "kzm-boot.h"
#include "layoutgen.h"

namespace {

// Times the writing of the whole graphics tree once, then the baking of one list of captions by
// two renderers. captions() feeds both caption benchmarks, with the same font file and pixel size,
// so their times can be divided by each other. The runs leave their times with the ratio reporter,
// and print_ratios picks them out by benchmark name at the end. main boots the runtime before any
// of this and shuts it down after the report.
constexpr char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr int kPixels = 16;
constexpr double kTreeBudgetSeconds = 60.0;

// The ids are written as plain decimal numbers without padding, "0", "1" and so on, followed by 18
// names that mix letters, digits, hyphens and underscores.
std::vector<std::string> captions() {
  std::vector<std::string> out;
  for (int id = 0; id < layoutgen::kTableIds; id++) out.push_back(std::to_string(id));
  for (const char *name : {"warning", "dorvel_red", "mirt", "orv-u", "tolven_logo", "RSA", "insert_coin",
                           "push_start", "play_now_panel", "tutorial_panel", "connect_panel", "jk_dummy", "policybreak_icon",
                           "floorinfection_icon", "goodscampaign_03", "2019qrnfes_1", "moni_01_nov", "text_wait"})
    out.push_back(name);
  return out;
}

void BM_GraphicsTree(benchmark::State &state) {
  const std::string folder = bench_fresh_folder("content-graphics"), data = folder + "/data";
  for (auto _ : state) {
    // Removed before the clock starts, so each round writes into an absent folder and the deletion
    // is not counted.
    std::filesystem::remove_all(data);
    layoutgen::Options options{KZM_CONTENT_GRAPHICS, data, kFont};
    std::string error;
    auto start = std::chrono::steady_clock::now();
    if (!layoutgen::WriteTree(options, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With UseManualTime the library takes this value as the iteration's time and ignores its own
    // clock, which also saw the clean-up.
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
    state.counters["budget_seconds"] = kTreeBudgetSeconds;
  }
  std::filesystem::remove_all(folder);
}
// One iteration is fixed because the library would otherwise pick the count itself, and a single
// tree may take up to a minute.
BENCHMARK(BM_GraphicsTree)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CaptionsLayoutgen(benchmark::State &state) {
  std::vector<std::string> texts = captions();
  // One image and one error string serve all captions; the pixels are handed to DoNotOptimize
  // before the next caption replaces them.
  layoutgen::Rgba out;
  std::string error;
  for (auto _ : state)
    for (const std::string &t : texts) {
      if (!layoutgen::BakeCaption(t, kFont, kPixels, &out, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(out.pixels.data());
    }
  // An item is one caption, so the item rate compares directly with the cairo benchmark.
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)texts.size());
}
BENCHMARK(BM_CaptionsLayoutgen)->Unit(benchmark::kMicrosecond);

// cairo: the text measured, a surface of its extents, the text shown.
void BM_CaptionsCairo(benchmark::State &state) {
  std::vector<std::string> texts = captions();
  FT_Library library;
  FT_Face face;
  // The order matters: the face is opened only if the library started, since || stops at the first
  // failure.
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont, 0, &face) != 0) {
    state.SkipWithError("cannot read the font");
    return;
  }
  cairo_font_face_t *font = cairo_ft_font_face_create_for_ft_face(face, 0);
  for (auto _ : state)
    for (const std::string &t : texts) {
      // Measuring needs a context, and a context needs a surface, but the final size is not known
      // yet. A single pixel is enough, as nothing is drawn on it.
      cairo_surface_t *probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
      cairo_t *m = cairo_create(probe);
      cairo_set_font_face(m, font);
      cairo_set_font_size(m, kPixels);
      cairo_text_extents_t ext;
      cairo_font_extents_t fext;
      cairo_text_extents(m, t.c_str(), &ext);
      cairo_font_extents(m, &fext);
      cairo_destroy(m);
      cairo_surface_destroy(probe);
      // One pixel of margin on each side, with the fraction cut off: an advance of 37.6 gives a
      // width of 39. The height comes from the font and not from the text, so captions of the same
      // font are equally tall.
      int w = (int)ext.x_advance + 2, h = (int)(fext.ascent + fext.descent) + 2;
      cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t *c = cairo_create(s);
      cairo_set_font_face(c, font);
      cairo_set_font_size(c, kPixels);
      cairo_set_source_rgba(c, 1, 1, 1, 1);
      // cairo places text by its baseline, not its top edge. Moving down by the ascent plus the
      // margin keeps the tallest letters inside: an ascent of 14 puts the baseline at 15.
      cairo_move_to(c, 1, 1 + fext.ascent);
      cairo_show_text(c, t.c_str());
      // Pending drawing has to reach the image before its bytes are looked at directly.
      cairo_surface_flush(s);
      benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
      cairo_destroy(c);
      cairo_surface_destroy(s);
    }
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)texts.size());
  // The cairo face was built on the FreeType face, so it is let go first, then the face, then the
  // library that owns it.
  cairo_font_face_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_CaptionsCairo)->Unit(benchmark::kMicrosecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_CaptionsLayoutgen");
  double theirs = bench_ratio_reporter::time_of(times, "BM_CaptionsCairo");
  // Below 1 the generator is the faster one. Nothing is printed unless both times are above zero.
  if (ours > 0 && theirs > 0) std::printf("caption swatches, generator / cairo time: %.2f\n", ours / theirs);
  // Matched by prefix, because the library appends the fixed iteration count and the manual time
  // setting to the name of this benchmark.
  for (const auto &entry : times)
    if (entry.first.rfind("BM_GraphicsTree", 0) == 0)
      std::printf("graphics tree: %.1f s of a %.0f s budget\n", entry.second, kTreeBudgetSeconds);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  // The result is held back so that the shutdown comes after the report but before the return.
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
