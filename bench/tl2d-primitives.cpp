// One frame of the 2D engine on the graphics layer's headless GL executor:
// 4,096 alpha-blended textured quads in 64 texture primitives, a
// 4,096-particle emitter, and 8 layer renderers of 512 x 512 drawn into
// their textures; beside cairo's image backend compositing the same quads
// into a 1080 x 1920 surface. Reports microseconds per frame and the ratio
// of the quad frames. Each GL frame ends with a read of one pixel, so the
// time includes the rasteriser's work.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "tl2d-engine.h"
#include "tl2d-layer.h"
#include "tl2d-memory.h"
#include "tl2d-particle.h"
#include "tl2d-primitive.h"
#include "tl2d-render-target.h"
#include "tl2d-render.h"
#include "tl2d-texture-prim.h"

namespace {

// Draws three kinds of scene with the 2D engine and one with cairo, and prints the time ratio of
// the two quad scenes. An EngineScene sets up the device and engine, one Add method fills it, and
// Frame is then timed repeatedly. QuadCorner and TexelOf supply the same layout and texels to both
// sides, which keeps the quad comparison fair. Engine objects must be gone before the engine is
// terminated, so the scene's destructor empties its containers first.
constexpr int kScreenWidth = 1080, kScreenHeight = 1920;
constexpr int kPrimitives = 64, kQuadsPerPrimitive = 64;
constexpr int kQuadSide = 32, kTextureSide = 64;
constexpr int kParticles = 4096;
constexpr int kRenderers = 8;
constexpr uint32_t kRendererSide = 512;

// A layer object over a primitive's player layer; the primitive frees it.
class PrimitiveLayer : public TL2D::CLayerBase {
 public:
  explicit PrimitiveLayer(uint32_t layerId) { Adopt(static_cast<int32_t>(layerId)); }
  ~PrimitiveLayer() override {
    // This body runs before the base destructor, so the base no longer sees the id of a layer that
    // belongs to the primitive.
    layerId_ = 0;
    rootClip_.Reset();
  }
  void GetSize(int32_t *width, int32_t *height) const override { *width = *height = 0; }
};

// Quad n's top-left corner, spread over the screen in rows.
void QuadCorner(int n, float *x, float *y) {
  // 1080 / 32 gives 33 columns. Rows lie 7 pixels apart while quads are 32 high, so rows overlap
  // and blend. Quad 40 is column 7, row 1, at (224, 7); the last, 4095, is in row 124 at y = 868.
  int columns = kScreenWidth / kQuadSide;
  *x = static_cast<float>((n % columns) * kQuadSide);
  *y = static_cast<float>(((n / columns) * 7) % (kScreenHeight - kQuadSide));
}

// Straight (not premultiplied) ARGB with alpha 192. Coordinates up to 63 keep each channel at 252
// or less, so none spills into its neighbour. Texel (1, 2) is 0xC004080C.
uint32_t TexelOf(int x, int y) {
  return 0xC0000000u | static_cast<uint32_t>((x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4));
}

// The engine on a portrait GL device; one pixel is read at each frame's end.
class EngineScene {
 public:
  // Any early return leaves ready_ false, so callers must test Ready() before adding content or
  // drawing. The allocator is set up before the engine.
  EngineScene() {
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    device_->CreateTexture(kTextureSide, kTextureSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr);
    D3DLOCKED_RECT locked{};
    texture_->LockRect(0, &locked, nullptr, 0);
    // Rows are stepped by Pitch, in bytes, which may be larger than the 256 bytes of texels in a
    // row.
    for (int y = 0; y < kTextureSide; y++)
      for (int x = 0; x < kTextureSide; x++)
        reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] = TexelOf(x, y);
    texture_->UnlockRect(0);
    // GetRenderTargetData needs a source and destination of equal size and format, hence the
    // matching 1 x 1 pair.
    device_->CreateRenderTarget(1, 1, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &probe_, nullptr);
    device_->CreateOffscreenPlainSurface(1, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &probeCopy_, nullptr);
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_);
    ready_ = true;
  }
  // Members would otherwise be destroyed after this body, when the engine is already down. The
  // layer wrappers go before the box primitives whose layers they refer to.
  ~EngineScene() {
    quads_.clear();
    emitter_.reset();
    boxLayers_.clear();
    boxes_.clear();
    if (ready_) {
      back_->Release();
      probeCopy_->Release();
      probe_->Release();
      texture_->Release();
      TL2D::SystemTerminate();
      TL2D::TerminateAllocator();
    }
    if (device_ != nullptr) device_->Release();
  }
  bool Ready() const { return ready_; }

  void AddQuads() {
    const TL2D::QuadColors halfAlpha = {{{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}}};
    for (int p = 0; p < kPrimitives; p++) {
      quads_.push_back(std::make_unique<TL2D::CTexturePrim>());
      quads_.back()->Create(100, kQuadsPerPrimitive);
      for (int q = 0; q < kQuadsPerPrimitive; q++) {
        float x, y;
        // Numbering runs on across primitives: the first quad of primitive 1 is number 64, at
        // (992, 7).
        QuadCorner(p * kQuadsPerPrimitive + q, &x, &y);
        const float r = x + kQuadSide, b = y + kQuadSide;
        // Corners in strip order: top left, top right, bottom left, bottom right.
        const TL2D::QuadPosition position = {{{x, y, 0}, {r, y, 0}, {x, b, 0}, {r, b, 0}}};
        quads_.back()->AddQuad(texture_, TL2D::kQuadKeep | TL2D::kQuadLinear, &position, &halfAlpha, nullptr);
      }
    }
  }
  // Uses the same corners as the quads and creates exactly as many particles as the emitter was
  // built for. The angle velocity gives Update a changing value to work on, while position and
  // alpha just get starting values.
  void AddParticles() {
    emitter_ = std::make_unique<ParticleEmitter::CParticleEmitter>(kParticles);
    emitter_->SetTexture(100, texture_);
    emitter_->AddSourceRect(0, 0, 16, 16, 0, 0);
    for (int n = 0; n < kParticles; n++) {
      ParticleEmitter::CParticle *particle = emitter_->NewParticle(0);
      float x, y;
      QuadCorner(n, &x, &y);
      particle->life = 1 << 30;
      particle->channels[ParticleEmitter::kChannelX].value = x;
      particle->channels[ParticleEmitter::kChannelY].value = y;
      particle->channels[ParticleEmitter::kChannelAngleZ].velocity = 1.0f;
      particle->channels[ParticleEmitter::kChannelAlpha].value = 0.5f;
    }
  }
  // Groups are numbered from 1. A group is created and given its target before the layer is added
  // and the group enabled. Boxes step by 30, less than their side of 64, so neighbours overlap and
  // blend.
  void AddRenderers() {
    for (int g = 1; g <= kRenderers; g++) {
      boxes_.push_back(std::make_unique<TL2D::CBoxFillPrim>());
      boxes_.back()->Create(50, 16);
      for (int i = 0; i < 16; i++) boxes_.back()->AddBox(i * 30, i * 30, 64, 64, {1, 0.5f, 0.25f, 0.5f});
      boxes_.back()->Update();
      TL2D::CreateRenderGroup(g, false);
      TL2D::RenderGroupCreateTarget(g, kRendererSide, kRendererSide, D3DFMT_A8R8G8B8, false);
      boxLayers_.push_back(std::make_unique<PrimitiveLayer>(boxes_.back()->GetLayerId()));
      TL2D::RenderGroupAddLayer(g, boxLayers_.back().get());
      TL2D::RenderGroupSetEnabled(g, true);
    }
  }

  void Frame() {
    if (emitter_ != nullptr) emitter_->Update();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    TL2D::RenderAll();
    const RECT one = {0, 0, 1, 1};
    // Reading the pixel back makes the CPU wait until the frame is drawn. Copying it to the probe
    // first avoids transferring the whole 1080 x 1920 back buffer.
    device_->StretchRect(back_, &one, probe_, nullptr, D3DTEXF_POINT);
    device_->GetRenderTargetData(probe_, probeCopy_);
  }

 private:
  bool ready_ = false;
  IDirect3DDevice9 *device_ = nullptr;
  IDirect3DTexture9 *texture_ = nullptr;
  IDirect3DSurface9 *probe_ = nullptr, *probeCopy_ = nullptr, *back_ = nullptr;
  // The scene owns everything in these containers; entry i of boxLayers_ wraps the layer of entry
  // i of boxes_.
  std::vector<std::unique_ptr<TL2D::CTexturePrim>> quads_;
  std::unique_ptr<ParticleEmitter::CParticleEmitter> emitter_;
  std::vector<std::unique_ptr<TL2D::CBoxFillPrim>> boxes_;
  std::vector<std::unique_ptr<PrimitiveLayer>> boxLayers_;
};

// The template argument is the Add method that fills the scene, so the three benchmarks share one
// body. The scene is built afresh on each call, outside the timed loop.
template <void (EngineScene::*Add)()>
void BM_Tl2dFrame(benchmark::State &state) {
  EngineScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no headless GL device");
    return;
  }
  (scene.*Add)();
  scene.Frame();  // the rasteriser compiles each new state combination once
  for (auto _ : state) scene.Frame();
}
// The explicit names are the ones print_ratios looks up; the template's own name would not match.
BENCHMARK(BM_Tl2dFrame<&EngineScene::AddQuads>)->Name("BM_Tl2dQuads")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tl2dFrame<&EngineScene::AddParticles>)->Name("BM_Tl2dParticles")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tl2dFrame<&EngineScene::AddRenderers>)->Name("BM_Tl2dRenderers")->Unit(benchmark::kMicrosecond);

void BM_CairoQuads(benchmark::State &state) {
  cairo_surface_t *screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenWidth, kScreenHeight);
  cairo_surface_t *texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTextureSide, kTextureSide);
  // cairo requires a flush before its pixels are touched directly, and the mark_dirty call after
  // the writes.
  cairo_surface_flush(texture);
  auto *texels = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(texture));
  // The stride is in bytes; dividing by 4 lets it index 32-bit texels.
  int stride = cairo_image_surface_get_stride(texture) / 4;
  for (int y = 0; y < kTextureSide; y++)
    for (int x = 0; x < kTextureSide; x++) {
      // Premultiplied, as cairo keeps its pixels.
      uint32_t t = TexelOf(x, y), a = t >> 24;
      // Texel (1, 2), with alpha 192, goes from 4, 8, 12 to 3, 6, 9, rounding down.
      uint32_t r = ((t >> 16) & 0xFF) * a / 255, g = ((t >> 8) & 0xFF) * a / 255, b = (t & 0xFF) * a / 255;
      texels[y * stride + x] = a << 24 | r << 16 | g << 8 | b;
    }
  cairo_surface_mark_dirty(texture);
  cairo_t *cr = cairo_create(screen);
  // 32 / 64 = 0.5, so the whole texture fits one quad.
  const double scale = static_cast<double>(kQuadSide) / kTextureSide;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int n = 0; n < kPrimitives * kQuadsPerPrimitive; n++) {
      float x, y;
      QuadCorner(n, &x, &y);
      // Without the save and restore, translations and scales would pile up from quad to quad.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, texture, 0, 0);
      // The filter belongs to the source pattern, and setting a source surface makes a new one, so
      // it has to be set again for each quad.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      // The same half alpha as the engine's quad colours, multiplied with the texel's own alpha.
      cairo_paint_with_alpha(cr, 0.5);
      cairo_restore(cr);
    }
    cairo_surface_flush(screen);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(screen));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(texture);
  cairo_surface_destroy(screen);
}
BENCHMARK(BM_CairoQuads)->Unit(benchmark::kMicrosecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_Tl2dQuads");
  double cairo = bench_ratio_reporter::time_of(times, "BM_CairoQuads");
  // Both times must be positive, which also keeps the division off zero when a benchmark has no
  // result.
  if (ours > 0 && cairo > 0)
    std::printf("4096 blended textured quads, engine on headless GL / cairo image: %.2f (time ratio)\n", ours / cairo);
  for (const char *name : {"BM_Tl2dQuads", "BM_Tl2dParticles", "BM_Tl2dRenderers", "BM_CairoQuads"}) {
    double t = bench_ratio_reporter::time_of(times, name);
    // The "us" holds because all four benchmarks are registered with kMicrosecond.
    if (t > 0) std::printf("%s: %.0f us per frame\n", name, t);
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
