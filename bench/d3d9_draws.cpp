// Two-triangle draws that each change texture, blend or scissor: through
// the graphics layer's GL executor, and as a plain GL 3.3 loop of the same
// calls in the same context. Reports draws per second of both and their
// ratio, with and without the allocator tuning. The first pass over the
// state combinations is discarded: the rasteriser compiles each new
// combination once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench-gl.h"
#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"

namespace {

constexpr UINT kSide = 256;
constexpr int kTextures = 3;

struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

const Vertex kQuad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0}, {kSide - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                         {-0.5f, kSide - 0.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                         {kSide - 0.5f, kSide - 0.5f, 0, 1, 0xFFFFFFFF, 1, 1}};

struct LayerScene {
  IDirect3DDevice9 *device = nullptr;
  IDirect3DTexture9 *textures[kTextures] = {};
  IDirect3DSurface9 *back = nullptr, *copy = nullptr;

  explicit LayerScene(bool tune) {
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = config.back_buffer_height = kSide;
    config.tune_allocator = tune;
    if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return;
    for (int i = 0; i < kTextures; i++) {
      device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i], nullptr);
      D3DLOCKED_RECT locked{};
      textures[i]->LockRect(0, &locked, nullptr, 0);
      for (int p = 0; p < 64 * 64; p++) ((uint32_t *)locked.pBits)[p] = 0x80000000u | (uint32_t)(p * (i + 1) * 977);
      textures[i]->UnlockRect(0);
    }
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);  // as the engine draws, and as the plain loop does
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(kSide, kSide, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
  }
  ~LayerScene() {
    if (!device) return;
    for (IDirect3DTexture9 *t : textures) t->Release();
    copy->Release();
    back->Release();
    device->Release();
  }

  // Draw i changes one of texture, blend and scissor.
  void Draw(int i) {
    switch (i % 3) {
      case 0: device->SetTexture(0, textures[(i / 3) % kTextures]); break;
      case 1: device->SetRenderState(D3DRS_ALPHABLENDENABLE, (i / 3) & 1); break;
      default: {
        RECT r{0, 0, (LONG)(kSide - (i / 3) % 8), (LONG)kSide};
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
        device->SetScissorRect(&r);
      }
    }
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, sizeof(Vertex));
  }
  // Waits for the drawing through a read-back.
  void Finish() { device->GetRenderTargetData(back, copy); }
};

const char kVertexSource[] = R"(#version 330 core
layout(location = 0) in vec4 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_tex;
out vec4 v_col;
out vec2 v_tex;
void main() {
  v_col = a_col;
  v_tex = a_tex;
  gl_Position = vec4((a_pos.xy + 0.5) * 2.0 / 256.0 - 1.0, a_pos.z, 1.0);
}
)";
const char kPixelSource[] = R"(#version 330 core
in vec4 v_col;
in vec2 v_tex;
out vec4 o_col;
uniform sampler2D s0;
void main() { o_col = texture(s0, v_tex) * v_col; }
)";

// The same draws as plain GL in the layer's context, into its own FBO.
struct PlainScene {
  GLuint program = 0, vao = 0, vbo = 0, fbo = 0, colour = 0, textures[kTextures] = {};

  PlainScene() {
    program = bench_gl_program(kVertexSource, kPixelSource);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenTextures(kTextures, textures);
    std::vector<uint32_t> pixels(64 * 64);
    for (int i = 0; i < kTextures; i++) {
      for (int p = 0; p < 64 * 64; p++) pixels[p] = 0x80000000u | (uint32_t)(p * (i + 1) * 977);
      glBindTexture(GL_TEXTURE_2D, textures[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  }
  ~PlainScene() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    glDeleteTextures(kTextures, textures);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }

  void Draw(int i) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kSide, kSide);
    glUseProgram(program);
    glBindVertexArray(vao);
    switch (i % 3) {
      case 0: glBindTexture(GL_TEXTURE_2D, textures[(i / 3) % kTextures]); break;
      case 1:
        if ((i / 3) & 1) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
      default:
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, (GLsizei)(kSide - (i / 3) % 8), kSide);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof kQuad, kQuad);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (const void *)16);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void *)20);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Finish() { glFinish(); }
};

constexpr int kBatch = 240;  // a multiple of every state cycle

template <class Scene>
double Batch(Scene &scene) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kBatch; i++) scene.Draw(i);
  scene.Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both loops run in one device's context, batch by batch; the reported
// time is the layer's. Arg 0 leaves the allocator alone; those runs come
// first, as tuning cannot be undone in a process.
void BM_Draws(benchmark::State &state) {
  LayerScene layer(state.range(0) != 0);
  if (!layer.device) {
    state.SkipWithError("no GL device");
    return;
  }
  PlainScene plain;
  Batch(layer);  // first pass: state combinations compile
  Batch(plain);
  double layer_seconds = 0, plain_seconds = 0;
  for (auto _ : state) {
    double t = Batch(layer);
    layer_seconds += t;
    plain_seconds += Batch(plain);
    state.SetIterationTime(t);
  }
  double draws = (double)kBatch * (double)state.iterations();
  state.counters["layer_draws_per_s"] = draws / layer_seconds;
  state.counters["plain_draws_per_s"] = draws / plain_seconds;
  state.counters["x_plain"] = layer_seconds / plain_seconds;
}

}  // namespace

BENCHMARK(BM_Draws)->ArgName("mallopt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
