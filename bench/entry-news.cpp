// The card entry's news list beside Pango: 256 items of 16 markup lines
// each added to the list (value tags expanded, pictures picked out, the
// order kept) and each body laid out with a font set of the face; Pango
// parses the same bodies as its markup and lays them out with the same
// face and size. Prints milliseconds per list and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-font-scene.h"
#include "bench-pango-layout.h"
#include "bench-ratio.h"
#include "entry-information.h"

namespace {

constexpr const char *kFaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr const char *kPangoFace = "VL PGothic 22px";
constexpr int kLines = 16;

// One item's body in both markups: sixteen lines, every fourth coloured.
struct NewsBody {
  std::string ours, pango;
};

NewsBody MakeBody(int item) {
  NewsBody body;
  for (int line = 0; line < kLines; ++line) {
    const std::string words = "Item " + std::to_string(item) + ", line " + std::to_string(line) +
                              ": the summer event opens on Friday";
    const bool coloured = line % 4 == 0;
    body.ours += coloured ? "[c:FF8800]" + words + "[/c]" : words;
    body.pango += coloured ? "<span foreground=\"#ff8800\">" + words + "</span>" : words;
    if (line + 1 < kLines) {
      body.ours += "\n";
      body.pango += "\n";
    }
  }
  body.ours = "[sz:22]" + body.ours;
  return body;
}

const std::vector<NewsBody> &Bodies() {
  static const std::vector<NewsBody> bodies = [] {
    std::vector<NewsBody> made;
    for (int item = 0; item < kInformationItemCount; ++item) made.push_back(MakeBody(item));
    return made;
  }();
  return bodies;
}

// The engine with a font set of the face, and the list.
class NewsScene {
 public:
  NewsScene() : fonts_(kFaceFile, "VL PGothic") {}
  bool ready() const { return fonts_.ready(); }

  // The list filled anew and every item's body laid out.
  int32_t FillAndLayOut() {
    list_.Clear();
    for (int item = 0; item < kInformationItemCount; ++item)
      list_.AddItem("NEWS", Bodies()[item].ours.c_str(), 1700000000u + item, item % 8);
    int32_t height = 0;
    for (int32_t item = 0; item < list_.GetCount(); ++item) {
      RECT box = {};
      MeasureFontSetText(fonts_.set(), list_.GetItem(item).text, &box);
      height += static_cast<int32_t>(box.bottom - box.top);
    }
    return height;
  }

 private:
  BenchFontScene fonts_;
  CRecentInformationList list_;
};

void BM_EntryNews(benchmark::State &state) {
  NewsScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine or face");
  scene.FillAndLayOut();  // the chips made
  for (auto _ : state) benchmark::DoNotOptimize(scene.FillAndLayOut());
  state.SetItemsProcessed(state.iterations());
}

void BM_PangoEntryNews(benchmark::State &state) {
  BenchPangoLayout pango(kPangoFace);
  for (auto _ : state) {
    int height = 0;
    for (const NewsBody &body : Bodies()) height += pango.Markup(body.pango.c_str()).height;
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EntryNews);
BENCHMARK(BM_PangoEntryNews);

void print_ratios(const bench_ratio_reporter::times &times) {
  const double ours = bench_ratio_reporter::time_of(times, "BM_EntryNews");
  const double pango = bench_ratio_reporter::time_of(times, "BM_PangoEntryNews");
  std::printf(
      "\nentry-news: %d news items of %d markup lines added and laid out: %.2f ms per list; Pango laying "
      "out the same texts: %.2f ms; ratio %.2f\n",
      kInformationItemCount, kLines, ours / 1e6, pango / 1e6, pango > 0 ? ours / pango : 0);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
