// A headless GL device per case and a way to read any target's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/d3dx9.h"
#include "d3d9lite/host_device.h"
#include "read_target.h"

// Paints `rect` of `dest` with `colour` through the helper library's
// surface copy, from a system-memory surface.
inline void PaintThroughHelperLibraryOf(IDirect3DDevice9 *device, IDirect3DSurface9 *dest, const RECT &rect,
                                        D3DCOLOR colour) {
  // The rectangle is half-open, so the differences are its size in pixels, and the plain surface
  // is made to match it.
  UINT w = (UINT)(rect.right - rect.left), h = (UINT)(rect.bottom - rect.top);
  IDirect3DSurface9 *plain = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(w, h, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(plain->LockRect(&locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < h; y++)
    for (UINT x = 0; x < w; x++) ((uint32_t *)((uint8_t *)locked.pBits + (size_t)y * locked.Pitch))[x] = colour;
  plain->UnlockRect();
  // With no filter nothing is scaled, and equal sizes map each source pixel to one destination
  // pixel. A failure here is only recorded, so the surface is still released.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(dest, nullptr, &rect, plain, nullptr, nullptr, D3DX_FILTER_NONE, 0), D3D_OK);
  plain->Release();
}

// Holds one device for one case. SetUp copies the size, scale and drawing mode into the config, so
// a derived fixture has to change those fields in its constructor; later changes do not reach the
// device. Tests must release whatever they get from the helpers before TearDown counts live
// objects.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A leftover from an earlier case is caught here, before it can be blamed on this one.
    ASSERT_EQ(d3d9lite::LiveObjectCount(), 0);
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = width;
    config.back_buffer_height = height;
    config.render_scale = render_scale;
    config.drawing = drawing;
    // The callback keeps a pointer to the fixture. TearDown releases the device while the
    // fixture's members still exist.
    config.trace = [this](const std::string &line) { lines.push_back(line); };
    HRESULT hr = d3d9lite::CreateDevice(config, &device);
    // When creation fails, the last trace line, if there is one, becomes the failure message.
    ASSERT_EQ(hr, D3D_OK) << (lines.empty() ? std::string() : lines.back());
  }
  void TearDown() override {
    // The device is null when SetUp failed. Otherwise the returned count must be 0, so a test that
    // keeps a device reference fails here.
    if (device) {
      EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  }

  std::vector<uint32_t> Pixels(IDirect3DSurface9 *target) { return ReadTarget(device, target); }
  std::vector<uint32_t> BackBufferPixels() { return ReadBackBuffer(device); }

  // Shader of a known text: assembly when `entry` is null, else HLSL.
  IDirect3DPixelShader9 *PixelShader(const char *text, const char *entry = nullptr) {
    // The profile matters only for HLSL; Build ignores it when the entry is null.
    ID3DXBuffer *code = Build(text, entry, "ps_2_b");
    IDirect3DPixelShader9 *ps = nullptr;
    // A failed build has already recorded its failure and leaves the code null. The caller then
    // gets a null shader and has to check for it.
    if (code) {
      EXPECT_EQ(device->CreatePixelShader((const DWORD *)code->GetBufferPointer(), &ps), D3D_OK);
      code->Release();
    }
    return ps;
  }
  IDirect3DVertexShader9 *VertexShader(const char *text) {
    ID3DXBuffer *code = Build(text, nullptr, nullptr);
    IDirect3DVertexShader9 *vs = nullptr;
    if (code) {
      EXPECT_EQ(device->CreateVertexShader((const DWORD *)code->GetBufferPointer(), &vs), D3D_OK);
      code->Release();
    }
    return vs;
  }

  // A managed A8R8G8B8 texture holding `texels` (w x h, 0xAARRGGBB).
  IDirect3DTexture9 *Texture(UINT w, UINT h, const std::vector<uint32_t> &texels, D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    // An empty vector asks for a texture without contents.
    if (!texture || texels.empty()) return texture;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Each row copies w * 4 bytes, so the format must have 32 bits per pixel and the vector must
    // hold w * h words. Rows are placed by Pitch, which can be wider than the data.
    for (UINT y = 0; y < h; y++)
      memcpy((uint8_t *)locked.pBits + (size_t)y * locked.Pitch, &texels[(size_t)y * w], (size_t)w * 4);
    texture->UnlockRect(0);
    return texture;
  }

  // A default-pool texture given `texels` through a system-memory copy.
  template <typename T>
  IDirect3DTexture9 *DefaultTexture(UINT w, UINT h, D3DFORMAT format, const std::vector<T> &texels) {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    if (texture) Update(texture, w, h, format, texels);
    return texture;
  }
  // Direct3D 9 does not let an ordinary default-pool texture be locked, so the texels go into a
  // system-memory twin of the same size and format, and UpdateTexture moves them across. T must be
  // as large as one pixel of the format: 16 pixels of uint16_t make a 32-byte row.
  template <typename T>
  void Update(IDirect3DTexture9 *texture, UINT w, UINT h, D3DFORMAT format, const std::vector<T> &texels) {
    IDirect3DTexture9 *system = nullptr;
    ASSERT_EQ(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(system->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < h; y++)
      memcpy((uint8_t *)locked.pBits + (size_t)y * locked.Pitch, &texels[(size_t)y * w], w * sizeof(T));
    system->UnlockRect(0);
    EXPECT_EQ(device->UpdateTexture(system, texture), D3D_OK);
    system->Release();
  }

  void PaintThroughHelperLibrary(IDirect3DSurface9 *dest, const RECT &rect, D3DCOLOR colour) {
    PaintThroughHelperLibraryOf(device, dest, rect, colour);
  }

  // Width and height differ so that swapped axes show. Both divide by 4, which gives a 4 x 4
  // texture whole blocks of pixels.
  UINT width = 64, height = 96;
  float render_scale = 1.0f;
  d3d9lite::FrameDrawing drawing = d3d9lite::FrameDrawing::Every;
  IDirect3DDevice9 *device = nullptr;
  std::vector<std::string> lines;

 private:
  // Chooses the HLSL compiler when there is an entry name and the assembler otherwise. The caller
  // owns the returned buffer.
  static ID3DXBuffer *Build(const char *text, const char *entry, const char *profile) {
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    HRESULT hr = entry ? D3DXCompileShader(text, (UINT)strlen(text), nullptr, nullptr, entry, profile, 0, &code,
                                           &errors, nullptr)
                       : D3DXAssembleShader(text, (UINT)strlen(text), nullptr, nullptr, 0, &code, &errors);
    EXPECT_EQ(hr, D3D_OK);
    // Messages can accompany a success as warnings, so their release does not depend on the
    // result.
    if (errors) errors->Release();
    return code;
  }
};

// Vertex formats the game draws with.
struct Vertex24 {  // 0x142: position, colour, texcoord
  // The members take 12, 4 and 8 bytes in the order the vertex format reads them. The draws pass
  // sizeof as the stride, so an added or reordered member would shift everything after it.
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
struct Vertex28 {  // 0x144: pretransformed
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
