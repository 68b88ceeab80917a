// Loader threads create, fill, update and release textures while the
// rendering thread draws them with GL; the last picture must be right.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"
#include "gl/read_target.h"

namespace {

// Three loader threads make textures on one shared device while the main thread keeps drawing, and
// the final back buffer is compared pixel by pixel. Load fills a system-memory texture, copies it
// into a default-pool one with UpdateTexture and publishes that in Slots under the mutex.
// DrawFrame takes its own reference under the same mutex, so a loader can drop the slot's
// reference in the middle of a draw. The last comparison needs one more frame after the join,
// because only then are the slots sure to hold the last round.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

constexpr int kLoaders = 3;
constexpr int kRounds = 30;

// The newest texture of each loader, replaced as loaders make more.
struct Slots {
  // Guards pointer and colour as a pair; a non-null pointer owns one reference, handed over by
  // Load.
  std::mutex mutex;
  IDirect3DTexture9 *texture[kLoaders] = {};
  D3DCOLOR colour[kLoaders] = {};
};

D3DCOLOR ColourOf(int loader, int round) {
  // Loader 1 in round 29 gives 0xFF6EE810: red 40 + 70 = 110, green 29 * 8 = 232. The largest red
  // is 180, so no channel spills into the next.
  return 0xFF000000u | (uint32_t)(40 + loader * 70) << 16 | (uint32_t)(round * 8) << 8 | 0x10;
}

void Load(IDirect3DDevice9 *device, int loader, Slots *slots) {
  for (int round = 0; round < kRounds; round++) {
    IDirect3DTexture9 *staging = nullptr, *texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(staging->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) ((uint32_t *)((uint8_t *)locked.pBits + y * locked.Pitch))[x] = ColourOf(loader, round);
    ASSERT_EQ(staging->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device->UpdateTexture(staging, texture), D3D_OK);
    staging->Release();
    IDirect3DTexture9 *old = nullptr;
    {
      std::lock_guard<std::mutex> lock(slots->mutex);
      old = slots->texture[loader];
      slots->texture[loader] = texture;
      slots->colour[loader] = ColourOf(loader, round);
    }
    if (old) old->Release();  // possibly while the rendering thread draws it
  }
}

// Draws each loader's newest texture into its own column.
void DrawFrame(IDirect3DDevice9 *device, Slots *slots, D3DCOLOR expected[kLoaders]) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
  for (int i = 0; i < kLoaders; i++) {
    IDirect3DTexture9 *texture = nullptr;
    {
      std::lock_guard<std::mutex> lock(slots->mutex);
      texture = slots->texture[i];
      // The reference must be taken inside the lock; after it, a loader may swap the slot and
      // release the old texture before the draw.
      if (texture) texture->AddRef();
      expected[i] = slots->colour[i];
    }
    if (!texture) continue;
    // Direct3D 9 puts pixel centres at whole coordinates, hence the half: for i = 1 the quad spans
    // 15.5 to 31.5 and fills columns 16 to 31.
    float l = i * 16 - 0.5f, r = l + 16;
    Vertex quad[4] = {{l, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0}, {r, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                      {l, 15.5f, 0, 1, 0xFFFFFFFF, 0, 1}, {r, 15.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    device->SetTexture(0, texture);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    device->SetTexture(0, nullptr);
    texture->Release();
  }
}

TEST(GlLoaders, TexturesMadeOnOtherThreadsDrawRight) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = 48;
  config.back_buffer_height = 16;
  IDirect3DDevice9 *device = nullptr;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetFVF(0x144);
  Slots slots;
  std::atomic<int> running{kLoaders};
  std::vector<std::thread> loaders;
  for (int i = 0; i < kLoaders; i++)
    loaders.emplace_back([&, i] {
      Load(device, i, &slots);
      // A failed ASSERT_EQ returns from Load only, so the count still drops and the draw loop
      // ends.
      running--;
    });
  D3DCOLOR expected[kLoaders] = {};
  while (running.load() > 0) DrawFrame(device, &slots, expected);
  for (std::thread &t : loaders) t.join();
  DrawFrame(device, &slots, expected);

  std::vector<uint32_t> px = ReadBackBuffer(device);
  ASSERT_EQ(px.size(), 48u * 16u);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 48; x++) EXPECT_EQ(px[y * 48 + x], expected[x / 16]) << x << "," << y;
  for (IDirect3DTexture9 *t : slots.texture) t->Release();
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

}  // namespace
