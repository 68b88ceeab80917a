// The device shared by the loader threads and the rendering thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "d3d9lite/host_device.h"
#include "png_fixture.h"

namespace {

// The member order has to follow the vertex format set in the drawing loop: position with rhw,
// diffuse colour, one pair of texture coordinates.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

// Textures made elsewhere and handed to the rendering thread.
class Handoff {
 public:
  // The caller's reference travels with the pointer. Nothing is added or released here, so whoever
  // takes the texture must release it.
  void Put(IDirect3DTexture9 *texture) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(texture);
  }
  // Returns null at once when the queue is empty, so the drawing loop can drain it each frame
  // without waiting for the loaders.
  IDirect3DTexture9 *Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return nullptr;
    IDirect3DTexture9 *t = queue_.front();
    queue_.pop_front();
    return t;
  }

 private:
  std::mutex mutex_;
  std::deque<IDirect3DTexture9 *> queue_;
};

// Fills a system-memory texture, copies it to a default-pool one and gives both up, forty times. A
// failed assertion only leaves this function; the thread's lambda still counts itself out.
void CreateLockUpdateRelease(IDirect3DDevice9 *device, int seed, Handoff *handoff) {
  for (int i = 0; i < 40; i++) {
    IDirect3DTexture9 *staging = nullptr, *target = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(staging->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // The largest value is 150 + 39 = 189, which fits the byte memset writes. The whole level is
    // locked, so 32 full pitches may be filled.
    memset(locked.pBits, seed + i, 32 * locked.Pitch);
    ASSERT_EQ(staging->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device->UpdateTexture(staging, target), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(target->GetLevelDesc(0, &desc), D3D_OK);
    staging->Release();
    // i = 0, 4, ... 36 are handed over, ten per thread; the other thirty are released on the
    // thread that made them.
    if (i % 4 == 0)
      handoff->Put(target);
    else
      target->Release();
  }
}

// The PNG is encoded once and decoded for every texture. The NONPOW2 sizes keep 108 x 108 instead
// of rounding up to a power of two.
void LoadJackets(IDirect3DDevice9 *device, Handoff *handoff) {
  PngShape shape;
  shape.width = shape.height = 108;
  std::vector<uint8_t> png = MakePng(shape, Gradient(108, 108));
  for (int i = 0; i < 20; i++) {
    IDirect3DTexture9 *jacket = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), D3DX_DEFAULT_NONPOW2,
                                                  D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &jacket),
              D3D_OK);
    handoff->Put(jacket);
  }
}

// Rewrites the very texture the main thread is drawing. It takes no reference, so the caller must
// keep the texture alive until this thread is joined.
void DecodeFrames(IDirect3DTexture9 *frame) {
  for (int i = 0; i < 60; i++) {
    D3DLOCKED_RECT locked;
    HRESULT hr = frame->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
    ASSERT_EQ(hr, D3D_OK);
    // Discarding gives up the old contents, so all 72 rows are written again. Rows are stepped by
    // the pitch, which may exceed the 512 bytes of pixels.
    for (int y = 0; y < 72; y++) memset(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, i, 128 * 4);
    ASSERT_EQ(frame->UnlockRect(0), D3D_OK);
  }
}

TEST(SharedDevice, LoadersAndDecoderRunWhileTheMainThreadDraws) {
  // Atomic because the trace callback may run on whichever thread calls the device.
  std::atomic<long> lines{0};
  d3d9lite::DeviceConfig config;
  config.trace = [&](const std::string &) { lines.fetch_add(1); };
  IDirect3DDevice9 *device = nullptr;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  IDirect3DTexture9 *frame = nullptr;
  ASSERT_EQ(device->CreateTexture(128, 72, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &frame, nullptr),
            D3D_OK);
  Handoff handoff;
  // Must equal the number of threads started below, 4 + 1 + 1: a higher count would keep the
  // drawing loop running for ever, a lower one could end it early.
  std::atomic<int> running{6};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&, t] {
      CreateLockUpdateRelease(device, t * 50, &handoff);
      running.fetch_sub(1);
    });
  threads.emplace_back([&] {
    LoadJackets(device, &handoff);
    running.fetch_sub(1);
  });
  threads.emplace_back([&] {
    DecodeFrames(frame);
    running.fetch_sub(1);
  });

  std::vector<IDirect3DTexture9 *> shown;
  const Vertex quad[4] = {{0, 0, 0, 1, 0xffffffff, 0, 0}, {64, 0, 0, 1, 0xffffffff, 1, 0},
                          {0, 64, 0, 1, 0xffffffff, 0, 1}, {64, 64, 0, 1, 0xffffffff, 1, 1}};
  int frames = 0;
  // Ten frames at least, even if the workers finish first.
  while (running.load() > 0 || frames < 10) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, frame), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    while (IDirect3DTexture9 *t = handoff.Take()) shown.push_back(t);
    // Textures stay in the list once taken, so each frame draws all that have arrived so far, up
    // to sixty.
    for (IDirect3DTexture9 *t : shown) {
      ASSERT_EQ(device->SetTexture(0, t), D3D_OK);
      ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    }
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    frames++;
    std::this_thread::yield();
  }
  // A worker can put its last texture after the loop's final drain and before it counts itself
  // out, so the queue is emptied once more after the joins.
  for (std::thread &t : threads) t.join();
  while (IDirect3DTexture9 *t = handoff.Take()) shown.push_back(t);
  EXPECT_EQ(shown.size(), 4u * 10u + 20u);
  // Unbinds the last texture drawn before the references go; the device's own count must then fall
  // to zero.
  device->SetTexture(0, nullptr);
  for (IDirect3DTexture9 *t : shown) t->Release();
  frame->Release();
  EXPECT_GT(lines.load(), 0);
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

// Off the rendering thread, measuring text, fetching a level, reading state and releasing work,
// while drawing and setting state are refused.
TEST(SharedDevice, OtherThreadsMayNotRenderAndAreNotedOnce) {
  std::vector<std::string> lines;
  d3d9lite::DeviceConfig config;
  config.trace = [&](const std::string &line) { lines.push_back(line); };
  IDirect3DDevice9 *device = nullptr;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  ID3DXFont *font = nullptr;
  ASSERT_EQ(D3DXCreateFontA(device, 16, 0, 400, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "any", &font), D3D_OK);
  std::thread other([&] {
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT only fills in the rectangle and returns the text height, so nothing is drawn.
    EXPECT_GT(font->DrawTextA(nullptr, "measure", -1, &rect, DT_CALCRECT, 0), 0) << "measuring is CPU work";
    EXPECT_GT(rect.right, 0);
    EXPECT_EQ(font->DrawTextA(nullptr, "draw", -1, &rect, 0, 0), 0) << "drawing belongs to the rendering thread";
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3DERR_INVALIDCALL);
    // The same refusal again, so that the count after the join can tell one note from one per
    // call.
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    uint8_t v[3 * 28] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 28), D3DERR_INVALIDCALL);
    IDirect3DSurface9 *level = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    EXPECT_EQ(device->ColorFill(level, nullptr, 0), D3DERR_INVALIDCALL);
    level->Release();
    DWORD value = 0;
    EXPECT_EQ(device->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    // The refused calls asked for 0, so the old value shows they changed nothing.
    EXPECT_EQ(value, (DWORD)D3DZB_TRUE);
    // This is the texture's last reference, given up away from the rendering thread, so the main
    // thread does not release it again.
    EXPECT_EQ(texture->Release(), 0u) << "any thread may release";
  });
  // The trace lines are read only after the other thread has ended.
  other.join();
  font->Release();
  int refusals = 0;
  for (const std::string &line : lines) refusals += line == "Refused SetRenderState: not the rendering thread";
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

}  // namespace
