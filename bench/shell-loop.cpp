// The game module's main loop against a bare SDL loop, both in the one
// window and GL context the application's device made (on SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise): one frame of CApp over an
// empty scene, pacing off, timed by the application's own frame timer,
// against one round of poll, clear and swap. Mean and 99th percentile of each and the ratio of the means are
// printed at the end.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app-frame-timing.h"
#include "app-main.h"
#include "app-process.h"
#include "bench-boot.h"

namespace {

const char kGameConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <sound><backend __type="str">null</backend></sound>
  <mounttable>
    <vfs name="game" fstype="fs" dst="/data" src="data" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/prop" src="prop" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/mnt/g_drive" src="g_drive" opt="posix=1"/>
  </mounttable>
</config>
)";

struct EmptyScene : CProcess {
  bool Attach() override { return true; }
};
CProcess *MakeEmptyScene() { return new EmptyScene; }
const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kEmptyTable[] = {
    {0, 1, MakeEmptyScene, "EMPTY", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

struct FrameFiguresNs {
  double mean = 0, p99 = 0;
};
FrameFiguresNs g_app, g_bare;

FrameFiguresNs Summarise(std::vector<double> frames) {
  FrameFiguresNs figures;
  if (frames.empty()) return figures;
  for (double frame : frames) figures.mean += frame;
  figures.mean /= (double)frames.size();
  std::sort(frames.begin(), frames.end());
  figures.p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  return figures;
}

CApp *g_running = nullptr;

void BM_AppLoopFrame(benchmark::State &state) {
  std::vector<double> frames;
  for (auto _ : state) {
    g_running->RunFrame();
    frames.push_back((double)GetFrameTimer().GetFrame().last);
  }
  g_app = Summarise(frames);
  // The frame-time goal's figure (scripts/bench).
  state.counters["p99_us"] = g_app.p99 / 1e3;
}

void BM_BareSdlLoopFrame(benchmark::State &state) {
  SDL_Window *window = SDL_GL_GetCurrentWindow();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<double> frames;
  for (auto _ : state) {
    int64_t start = GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    frames.push_back((double)(GetPerformanceCounter() - start));
  }
  g_bare = Summarise(frames);
}

BENCHMARK(BM_AppLoopFrame)->Iterations(600)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlLoopFrame)->Iterations(600)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string root = bench_boot_in_temp_root("shell-loop", 64u << 20);
  std::filesystem::current_path(root);
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  std::ofstream("game.xml") << kGameConfig;
  GameConfig config;
  if (!ReadGameConfig("game.xml", &config)) return 1;
  CApp app(&config);
  app.SetProcessTable(kEmptyTable);
  app.SetPacing(false);
  if (!app.Start() || !SDL_GL_GetCurrentWindow()) {
    std::fprintf(stderr, "bench-shell-loop: the application does not start in a window\n");
    return 1;
  }
  g_running = &app;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app.Term();
  std::printf("app loop frame: mean %.1f us, p99 %.1f us\n", g_app.mean / 1e3, g_app.p99 / 1e3);
  std::printf("bare SDL frame: mean %.1f us, p99 %.1f us\n", g_bare.mean / 1e3, g_bare.p99 / 1e3);
  if (g_app.mean > 0 && g_bare.mean > 0)
    std::printf("app loop / bare SDL loop: %.2f (mean frame time ratio)\n", g_app.mean / g_bare.mean);
  SDL_Quit();
  bench_shutdown_temp_root(root);
  return 0;
}
