// A frame of the 2D engine (Period, then RenderAll) over a graphics package
// the package writer makes: 64 and 256 movie layers of a textured 64 x 64
// clip, and 4,096 sprites drawn with DrawSprite, on the recording and the
// GL executors. The rival is a plain GL 3.3 loop drawing the same number
// of alpha-blended textured quads in the same context; the ratio is the
// engine's GL frame time over the loop's. The first frame of each case is
// discarded: the rasteriser compiles each new state combination once.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-gl.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "kzm-vfs.h"
#include "ngppack.h"
#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-memory.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-sprite.h"

namespace {

constexpr UINT kWidth = 1080, kHeight = 1920;
constexpr int kQuadSide = 64;
constexpr int kSprites = 4096;

const char kDescription[] = R"(<ngppack><package name="frame" image="frame.ifs">
<texturelist compress="none"><texture name="frame-tex" format="argb8888" mag_filter="linear"
  min_filter="linear" wrap_s="clamp" wrap_t="clamp" size="64 64">
  <image name="tile" uvrect="0 64 0 64" seed="11"/>
</texture></texturelist>
<animation name="quad"><movie name="quad" bounds="0 64 0 64" frame_rate="60"><timeline>
<frame><bitmap id="1" width="64" height="64" image="tile"/><place depth="1" id="1"/></frame>
<frame/>
</timeline></movie></animation></package></ngppack>
)";

// The package in a host folder mounted at "/data".
struct PackageFolder {
  std::string root;
  bool ready = false;

  PackageFolder() {
    char pattern[] = "/tmp/bench-tl2d-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    std::ofstream(root + "/frame.xml") << kDescription;
    ngppack::Set set;
    std::string error;
    if (!ngppack::ReadDescriptionFile(root + "/frame.xml", &set, &error) ||
        !ngppack::WriteSet(set, root + "/graphics", true, &error)) {
      std::fprintf(stderr, "bench-tl2d-frame: %s\n", error.c_str());
      return;
    }
    ready = kzm_fs_mount("/data", root.c_str(), "fs", "posix=1") > 0;
  }
  ~PackageFolder() {
    kzm_fs_umount("/data");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

// The engine on a device of one executor with the package loaded.
struct Engine {
  IDirect3DDevice9 *device = nullptr;
  TL2D::PackageSlot *slot = nullptr;
  IDirect3DSurface9 *back = nullptr, *copy = nullptr;

  explicit Engine(d3d9lite::ExecutorKind executor) {
    d3d9lite::DeviceConfig config;
    config.executor = executor;
    config.back_buffer_width = kWidth;
    config.back_buffer_height = kHeight;
    if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return;
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    TL2D::SystemInitialize(device);
    slot = TL2D::GetPackageSlotTable()->LoadByName(nullptr, "frame.ifs", 0, false);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                        nullptr);
  }
  ~Engine() {
    if (!device) return;
    copy->Release();
    back->Release();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    device->Release();
  }

  void AddLayers(int count) {
    for (int i = 0; i < count; i++) {
      TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, "quad", 100, 1);
      if (!layer) return;
      layer->SetPosition((float)((i * 37) % (kWidth - kQuadSide)), (float)((i * 53) % (kHeight - kQuadSide)));
      layer->Play(true);
    }
  }

  // One frame; the sprites are drawn again each frame, as scenes do.
  void Frame(int sprites) {
    TL2D::Period(1.0f / 60.0f);
    for (int i = 0; i < sprites; i++)
      TL2D::DrawSprite(TL2D::GetSpritePools(), "tile", (i * 37) % (kWidth - kQuadSide),
                       (i * 53) % (kHeight - kQuadSide), 0.5f, 50, 0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1, 0);
    device->BeginScene();
    TL2D::RenderAll();
    device->EndScene();
    device->GetRenderTargetData(back, copy);  // waits for the drawing
  }
};

void Skip(benchmark::State &state, const char *why) { state.SkipWithError(why); }

// Arg 0: layers; arg 1: sprites.
void RunEngine(benchmark::State &state, d3d9lite::ExecutorKind executor) {
  PackageFolder folder;
  if (!folder.ready) return Skip(state, "the package was not made");
  Engine engine(executor);
  if (!engine.device || !engine.slot) return Skip(state, "no device or package");
  engine.AddLayers((int)state.range(0));
  int sprites = (int)state.range(1);
  engine.Frame(sprites);  // first frame discarded
  for (auto _ : state) engine.Frame(sprites);
  state.SetItemsProcessed(state.iterations());
}

void BM_EngineRecording(benchmark::State &state) { RunEngine(state, d3d9lite::ExecutorKind::Recording); }
void BM_EngineGl(benchmark::State &state) { RunEngine(state, d3d9lite::ExecutorKind::Gl); }

// The loop runs in a GL device's context, which the engine does not use.
void BM_PlainGl(benchmark::State &state) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = kWidth;
  config.back_buffer_height = kHeight;
  IDirect3DDevice9 *device = nullptr;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return Skip(state, "no GL device");
  {
    bench_gl_quads loop(kWidth, kHeight, kQuadSide);
    int quads = (int)(state.range(0) + state.range(1));
    loop.Frame(quads);
    for (auto _ : state) loop.Frame(quads);
  }
  device->Release();
  state.SetItemsProcessed(state.iterations());
}

void Cases(benchmark::internal::Benchmark *b) {
  b->Args({64, 0})->Args({256, 0})->Args({0, kSprites})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EngineRecording)->Apply(Cases);
BENCHMARK(BM_EngineGl)->Apply(Cases);
BENCHMARK(BM_PlainGl)->Apply(Cases);

void print_ratios(const bench_ratio_reporter::times &times) {
  for (const char *args : {"64/0", "256/0", "0/4096"}) {
    double engine = bench_ratio_reporter::time_of(times, std::string("BM_EngineGl/") + args);
    double plain = bench_ratio_reporter::time_of(times, std::string("BM_PlainGl/") + args);
    if (engine > 0 && plain > 0)
      std::printf("frame %s (layers/sprites), engine on GL / plain GL loop: %.2f (time ratio)\n", args,
                  engine / plain);
  }
}

}  // namespace

int main(int argc, char **argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bench_boot_mini(256u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
