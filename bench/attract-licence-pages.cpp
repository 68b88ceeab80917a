// The warning's licence pages beside Pango: the notices of a cabinet that
// plays every licensed song laid out into pages, the fullest page shown
// and each of its lines measured with a font set of the face; Pango lays
// the same lines out with the same face and size. Prints microseconds per
// page and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attract/licence-pages.h"
#include "bench-boot.h"
#include "bench-font-scene.h"
#include "bench-pango-layout.h"
#include "bench-ratio.h"

namespace {

constexpr const char *kFaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr const char *kPangoFace = "VL PGothic 20px";
const char kLineSize[] = "[sz:20]";

// The pages with every song's notice shown: the songs' entries taken as
// always shown, as on a cabinet whose songs can all be played.
void BuildWithEverySong(LicencePages *pages) {
  pages->Build();
  for (int32_t entry = 0; entry < 20; ++entry) {
    const LicenceEntry &notice = pages->GetEntry(entry);
    if (notice.kind != kLicenceAlways) pages->SetEntry(entry, kLicenceAlways, -1, std::string(notice.text).c_str());
  }
}

// The page with the most lines once laid out.
int32_t FullestPage() {
  LicencePages pages;
  BuildWithEverySong(&pages);
  const int32_t count = pages.Layout();
  int32_t fullest = 0, most = 0;
  for (int32_t page = 0; page < count; ++page) {
    pages.ShowPage(page);
    if (pages.GetLinesOnPage() > most) most = pages.GetLinesOnPage(), fullest = page;
  }
  return fullest;
}

std::vector<std::string> FullestPageLines() {
  LicencePages pages;
  BuildWithEverySong(&pages);
  pages.Layout();
  pages.ShowPage(FullestPage());
  std::vector<std::string> lines;
  for (int32_t line = 0; line < pages.GetLinesOnPage(); ++line) lines.push_back(pages.GetLineText(line));
  return lines;
}

// The pages built and laid out anew, the fullest shown, its lines measured.
int32_t LayOutFullestPage(FontSetHandle *set, int32_t fullest) {
  LicencePages pages;
  BuildWithEverySong(&pages);
  pages.Layout();
  pages.ShowPage(fullest);
  int32_t height = 0;
  for (int32_t line = 0; line < pages.GetLinesOnPage(); ++line) {
    RECT box = {};
    MeasureFontSetText(set, (kLineSize + pages.GetLineText(line)).c_str(), &box);
    height += static_cast<int32_t>(box.bottom - box.top);
  }
  return height;
}

void BM_LicencePages(benchmark::State &state) {
  BenchFontScene fonts(kFaceFile, "VL PGothic");
  if (!fonts.ready()) return state.SkipWithError("no engine or face");
  const int32_t fullest = FullestPage();
  LayOutFullestPage(fonts.set(), fullest);  // the chips made
  for (auto _ : state) benchmark::DoNotOptimize(LayOutFullestPage(fonts.set(), fullest));
  state.SetItemsProcessed(state.iterations());
}

void BM_PangoLicencePages(benchmark::State &state) {
  BenchPangoLayout pango(kPangoFace);
  const std::vector<std::string> lines = FullestPageLines();
  for (auto _ : state) {
    int height = 0;
    for (const std::string &line : lines) height += pango.Text(line.c_str()).height;
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LicencePages);
BENCHMARK(BM_PangoLicencePages);

void print_ratios(const bench_ratio_reporter::times &times) {
  const double ours = bench_ratio_reporter::time_of(times, "BM_LicencePages");
  const double pango = bench_ratio_reporter::time_of(times, "BM_PangoLicencePages");
  std::printf(
      "\nattract-licence-pages: the notices laid out into pages and the %zu lines of the fullest measured: "
      "%.1f us per page; Pango laying out the same lines: %.1f us; ratio %.2f\n",
      FullestPageLines().size(), ours / 1e3, pango / 1e3, pango > 0 ? ours / pango : 0);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
