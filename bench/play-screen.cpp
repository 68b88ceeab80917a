// The play screen's frame rate on kzm-chartgen's dense chart on auto-play:
// the headless play's session on the GL executor over Mesa's software
// rasteriser, every frame drawn whole as the shell draws it (the lanes
// into their targets, the beds, the effect layers and the lanes picture,
// then the screen's layers) into a 1080 x 1920 back buffer, at render
// scale 1 and 0.5. The rival is a plain GL 3.3 loop in the same kind of
// context drawing as many alpha-blended textured full-screen quads as the
// play's timed frames covered the screen on average (the area of every
// triangle drawn, off-screen parts and all, over the screen's, rounded
// up), into an FBO of the drawn size: the play's fill in one draw call a
// screen. Each reports frames per second; the plain loop also the play's
// fps over its own ("play_over_plain").
// Meant to be run with LP_NUM_THREADS=2.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <string>

#include "bench-boot.h"
#include "bench-gl.h"
#include "d3d9lite/host_device.h"
#include "playtest.h"
#include "tl2d-engine.h"

namespace {

constexpr const char *kDenseChart = "/data/music/0104_dense/0104_dense_3e.qel";
constexpr const char *kDenseSound = "/data/music/0104_dense/0104_dense.t8v";
constexpr int kScreenWidth = 1080, kScreenHeight = 1920;
// Frames before the timing: the load, the HUD's intro, and the
// rasteriser compiling each new state combination once.
constexpr int kWarmFrames = 240;
// The side of the loop's texture, stretched over each quad.
constexpr int kQuadSide = 64;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// By render scale in percent: the full-screen quads and the fps of the
// play's frames.
struct PlayFigures {
  int screens = 0;
  double fps = 0;
};
PlayFigures &Figures(int percent) {
  static PlayFigures full, half;
  return percent == 50 ? half : full;
}

void BM_PlayScreen(benchmark::State &state) {
  int percent = (int)state.range(0);
  playtest::Options options;
  options.data = KZM_CONTENT_DATA;
  options.chart = kDenseChart;
  options.sound = kDenseSound;
  options.autoplay = true;
  options.gl = true;
  options.drawScreen = true;
  options.renderScale = (float)percent / 100.0f;
  playtest::Session session;
  std::string error;
  if (!session.Open(options, &error)) return state.SkipWithError(error.c_str());
  for (int f = 0; f < kWarmFrames; ++f) session.Step();
  int64_t frames = 0, area = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (session.Step()) {
      state.SkipWithError("the dense chart ended before the timing did");
      break;
    }
    area += TL2D::GetPreviousRenderStatistics().triangleArea;
    ++frames;
  }
  double seconds = Seconds(start);
  session.Close();
  state.SetItemsProcessed(frames);
  PlayFigures &figures = Figures(percent);
  const int64_t screen = (int64_t)kScreenWidth * kScreenHeight;
  figures.screens = frames > 0 ? (int)((area / frames + screen - 1) / screen) : 0;
  figures.fps = seconds > 0 ? (double)frames / seconds : 0;
  state.counters["screens"] = figures.screens;
  state.counters["fps"] = benchmark::Counter((double)frames, benchmark::Counter::kIsRate);
}

// The loop runs in a GL device's context, which it otherwise leaves alone.
void BM_PlainGlQuads(benchmark::State &state) {
  int percent = (int)state.range(0);
  PlayFigures &figures = Figures(percent);
  if (figures.screens == 0) return state.SkipWithError("the play's frame ran first and drew nothing");
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.provider = d3d9lite::WindowProvider::Surfaceless;
  IDirect3DDevice9 *device = nullptr;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return state.SkipWithError("no GL device");
  int64_t frames = 0;
  {
    bench_gl_quads loop(kScreenWidth * percent / 100, kScreenHeight * percent / 100,
                        kQuadSide * percent / 100);
    loop.FullScreenFrame(figures.screens);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      loop.FullScreenFrame(figures.screens);
      ++frames;
    }
    double seconds = Seconds(start);
    double fps = seconds > 0 ? (double)frames / seconds : 0;
    state.counters["play_over_plain"] = fps > 0 ? figures.fps / fps : 0;
  }
  device->Release();
  state.SetItemsProcessed(frames);
  state.counters["screens"] = figures.screens;
  state.counters["fps"] = benchmark::Counter((double)frames, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlayScreen)->Arg(100)->Arg(50)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGlQuads)->Arg(100)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  bench_boot_mini(256u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kzm_shutdown();
  return 0;
}
