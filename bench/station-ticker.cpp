// One frame of the station menu's texts beside Pango: the ticker's place
// for the frame (its incoming and current messages, eight messages in
// turn), both messages laid out with a font set of the face, and the two
// balances as their seven digit names; Pango lays out the same two
// messages and the two balances' digits with the same face and size.
// Prints microseconds per frame and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-font-scene.h"
#include "bench-pango-layout.h"
#include "bench-ratio.h"
#include "scene-station.h"

namespace {

constexpr const char *kTickerFaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr const char *kTickerPangoFace = "VL PGothic 22px";
constexpr int kTickerMessages = 8;
constexpr int64_t kPackets = 1234567, kBlocks = 10000000;

struct TickerText {
  std::string ours, pango;
};

const std::vector<TickerText> &TickerTexts() {
  static const std::vector<TickerText> texts = [] {
    std::vector<TickerText> made;
    for (int i = 0; i < kTickerMessages; ++i) {
      const std::string words = "Station news " + std::to_string(i) + ": the new generator";
      const std::string rest = " gives double cards until Sunday";
      made.push_back({"[sz:22]" + words + "[c:FF8800]" + rest + "[/c]",
                      words + "<span foreground=\"#ff8800\">" + rest + "</span>"});
    }
    return made;
  }();
  return texts;
}

// Seven digit names of a balance as the balance window binds them.
int32_t BalanceDigitNames(int64_t value, char names[7][8]) {
  int32_t shown = StationShownBalance(value), sum = 0;
  for (int place = 0; place < 7; ++place, shown /= 10) {
    std::snprintf(names[place], sizeof names[place], "num_%d", shown % 10);
    sum += names[place][4];
  }
  return sum;
}

class TickerScene {
 public:
  TickerScene() : fonts_(kTickerFaceFile, "VL PGothic") {}
  bool ready() const { return fonts_.ready(); }

  int32_t Frame(int32_t counter) {
    const StationTickerFrame frame = StationTickerAt(counter, kTickerMessages);
    int32_t width = frame.incomingX - frame.currentX;
    for (int32_t message : {frame.incoming, frame.current}) {
      RECT box = {};
      MeasureFontSetText(fonts_.set(), TickerTexts()[static_cast<size_t>(message)].ours.c_str(), &box);
      width += static_cast<int32_t>(box.right - box.left);
    }
    char names[7][8];
    return width + BalanceDigitNames(kPackets, names) + BalanceDigitNames(kBlocks, names);
  }

 private:
  BenchFontScene fonts_;
};

void BM_StationTickerFrame(benchmark::State &state) {
  TickerScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine or face");
  for (int32_t counter = 0; counter < 300 * kTickerMessages; counter += 300) scene.Frame(counter);  // chips made
  int32_t counter = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Frame(counter = (counter + 7) % (300 * kTickerMessages)));
  state.SetItemsProcessed(state.iterations());
}

void BM_PangoStationTickerFrame(benchmark::State &state) {
  BenchPangoLayout pango(kTickerPangoFace);
  const std::string balances[2] = {"1234567", "9999999"};
  int32_t counter = 0;
  for (auto _ : state) {
    counter = (counter + 7) % (300 * kTickerMessages);
    const int32_t k = counter / 300;
    int width = 0;
    for (int32_t message : {(k + 1) % kTickerMessages, k % kTickerMessages})
      width += pango.Markup(TickerTexts()[static_cast<size_t>(message)].pango.c_str()).width;
    for (const std::string &digits : balances) width += pango.Text(digits.c_str()).width;
    benchmark::DoNotOptimize(width);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StationTickerFrame);
BENCHMARK(BM_PangoStationTickerFrame);

void print_ratios(const bench_ratio_reporter::times &times) {
  const double ours = bench_ratio_reporter::time_of(times, "BM_StationTickerFrame");
  const double pango = bench_ratio_reporter::time_of(times, "BM_PangoStationTickerFrame");
  std::printf(
      "\nstation-ticker: a frame of the ticker's two messages and the two balances: %.2f us per frame; Pango "
      "laying out the same texts: %.2f us; ratio %.2f\n",
      ours / 1e3, pango / 1e3, pango > 0 ? ours / pango : 0);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
