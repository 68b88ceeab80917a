// The demo content: the seconds the whole content target takes (written
// anew, graphics included; its budget is 60 s), and 60 s of tones (sine,
// square and white noise, 20 s each with 1 s fades) rendered by the
// synthesiser beside libsox's "synth" and "fade" effects in process; the
// time ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sox.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench-ratio.h"
#include "synth-dsp.h"
#include "synth.h"

namespace {

// Times a full rebuild of the content target through the shell, then the same three 20 s tones
// made by two synthesisers. Our side fills one float buffer sample by sample and fades it in
// place. The libsox side runs a chain of four effects whose two ends are callbacks defined here;
// they share g_soxLeft, the samples still to feed in, and g_soxOut, the samples that came out.
// main must start libsox before the benchmarks and stop it after them.
constexpr uint32_t kToneFrames = 20 * 44100;
constexpr uint32_t kFadeFrames = 44100;
constexpr double kToneHz = 440.0;
constexpr double kContentBudgetSeconds = 60.0;

void BM_ContentTarget(benchmark::State &state) {
  // Deleting the stamps makes the build treat the content as not yet made, and && starts the build
  // only if that worked. The single quotes keep a build path with spaces in one piece.
  std::string command = "rm -rf '" KZM_BUILD_DIR "/content-stamps' && cmake --build '" KZM_BUILD_DIR
                        "' --target content > /dev/null";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the content target failed");
      return;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
    state.counters["budget_seconds"] = kContentBudgetSeconds;
  }
}
BENCHMARK(BM_ContentTarget)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void count_frames(benchmark::State &state) {
  // Three tones of 882000 frames, so 2646000 items per iteration on both sides.
  state.SetItemsProcessed((int64_t)state.iterations() * 3 * kToneFrames);
}

void BM_SynthTones(benchmark::State &state) {
  // Allocated outside the loop, so the timing covers the filling but not the allocation.
  std::vector<float> out(kToneFrames);
  for (auto _ : state) {
    for (int tone = 0; tone < 3; ++tone) {
      synth::Oscillator osc;
      // The third tone also gets the square setting, but it is never used: for tone 2 the samples
      // come from the random generator.
      osc.wave = tone == 0 ? synth::kSine : synth::kSquare;
      // A fixed seed gives every iteration the same noise.
      synth::Rng rng(1);
      for (uint32_t i = 0; i < kToneFrames; ++i) out[i] = tone < 2 ? osc.Next(kToneHz) : rng.White();
      synth::Fade(&out, 1, kFadeFrames, kFadeFrames);
      benchmark::DoNotOptimize(out.data());
    }
  }
  count_frames(state);
}
BENCHMARK(BM_SynthTones)->Unit(benchmark::kMillisecond);

// libsox: silence from an input effect, replaced by "synth" and shaped by
// "fade", into an output effect that keeps the samples.
size_t g_soxLeft;
std::vector<sox_sample_t> g_soxOut;

// Hands out zeros until the count runs dry, then reports the end with an empty block. With room
// for 8192 samples per call, 882000 take 107 full blocks, one of 5456 and a last call that gives
// none. The zeros matter only for their number, which sets the length of the tone.
int sox_silence(sox_effect_t *, sox_sample_t *obuf, size_t *osamp) {
  size_t n = std::min(*osamp, g_soxLeft);
  std::memset(obuf, 0, n * sizeof(sox_sample_t));
  g_soxLeft -= n;
  *osamp = n;
  return n ? SOX_SUCCESS : SOX_EOF;
}

int sox_keep(sox_effect_t *, const sox_sample_t *ibuf, sox_sample_t *, size_t *isamp, size_t *osamp) {
  // *isamp is left as it came, which tells libsox that the whole block was consumed; the zero
  // below says that nothing is passed on.
  g_soxOut.insert(g_soxOut.end(), ibuf, ibuf + *isamp);
  *osamp = 0;
  return SOX_SUCCESS;
}

// args is taken by value because libsox wants writable strings. The pointers in argv lead into it
// and stay valid until the function returns.
void add(sox_effects_chain_t *chain, sox_effect_t *e, sox_signalinfo_t *signal,
         std::vector<std::string> args) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  if (!argv.empty()) sox_effect_options(e, (int)argv.size(), argv.data());
  sox_add_effect(chain, e, signal, signal);
  // The chain holds its own copy of the effect structure, so only the outer block from
  // sox_create_effect is freed here.
  free(e);
}

void sox_tone(const char *type) {
  // The first effect of a chain has no input, so its callback sits in the drain slot. The last one
  // receives samples and sits in the flow slot.
  static sox_effect_handler_t input = {"input", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, nullptr,
                                       sox_silence, nullptr, nullptr, 0};
  static sox_effect_handler_t output = {"output", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                        sox_keep, nullptr, nullptr, nullptr, 0};
  // Both globals are reset for each tone. clear() keeps the capacity, so the space reserved by the
  // benchmark lasts through all tones.
  g_soxLeft = kToneFrames;
  g_soxOut.clear();
  sox_signalinfo_t signal = {44100.0, 1, 32, kToneFrames, nullptr};
  sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, 32, 0, sox_option_default, sox_option_default,
                                 sox_option_default, sox_false};
  sox_effects_chain_t *chain = sox_create_effects_chain(&encoding, &encoding);
  add(chain, sox_create_effect(&input), &signal, {});
  add(chain, sox_create_effect(sox_find_effect("synth")), &signal, {type, std::to_string(kToneHz)});
  // Linear slopes of 1 s at both ends; the 0 puts the end of the fade-out at the end of the audio.
  // This matches the kFadeFrames used on the other side.
  add(chain, sox_create_effect(sox_find_effect("fade")), &signal, {"t", "1", "0", "1"});
  add(chain, sox_create_effect(&output), &signal, {});
  sox_flow_effects(chain, nullptr, nullptr);
  sox_delete_effects_chain(chain);
}

void BM_SoxSynthTones(benchmark::State &state) {
  g_soxOut.reserve(kToneFrames);
  for (auto _ : state) {
    for (const char *type : {"sine", "square", "whitenoise"}) {
      sox_tone(type);
      // count_frames assumes full tones, so a shorter or longer result would make the two rates
      // incomparable.
      if (g_soxOut.size() != kToneFrames) {
        state.SkipWithError("libsox gave a different length");
        return;
      }
      benchmark::DoNotOptimize(g_soxOut.data());
    }
  }
  count_frames(state);
}
BENCHMARK(BM_SoxSynthTones)->Unit(benchmark::kMillisecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_SynthTones"), theirs = bench_ratio_reporter::time_of(times, "BM_SoxSynthTones");
  if (ours > 0 && theirs > 0)
    std::printf("60 s of tones, synthesiser / libsox time: %.2f\n", ours / theirs);
  // The registered name carries suffixes for the iteration count and manual time, hence the prefix
  // match.
  for (const auto &entry : times)
    if (entry.first.rfind("BM_ContentTarget", 0) == 0)
      std::printf("content target: %.1f s of a %.0f s budget\n", entry.second, kContentBudgetSeconds);
}

}  // namespace

int main(int argc, char **argv) {
  // Without a working library nothing is run at all, and the process reports failure.
  if (sox_init() != SOX_SUCCESS) return 1;
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  sox_quit();
  return rc;
}
