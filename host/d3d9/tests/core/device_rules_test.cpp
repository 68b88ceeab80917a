// Creation rules, defaults, references and the resets the device makes.
#include <cstring>

#include "device_fixture.h"

namespace {

// One row of the table below: a format, and whether the device takes it as a render target.
struct TargetCase {
  D3DFORMAT format;
  bool accepted;
};

// GoogleTest finds this by name when it prints a parameter; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const TargetCase &c, std::ostream *os) { *os << "format " << c.format; }

class TargetFormats : public DeviceTest, public ::testing::WithParamInterface<TargetCase> {};

// A render-target texture and a standalone render target must give the same verdict for a format.
// On refusal the output pointer must stay null, which also lets the releases at the end be
// conditional.
TEST_P(TargetFormats, OnlyColourFormatsTheDeviceRendersTo) {
  const TargetCase &c = GetParam();
  IDirect3DTexture9 *texture = nullptr;
  UINT side = 64;
  HRESULT hr = device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, c.format, D3DPOOL_DEFAULT, &texture, nullptr);
  EXPECT_EQ(hr, c.accepted ? D3D_OK : D3DERR_INVALIDCALL);
  EXPECT_EQ(texture != nullptr, c.accepted);
  IDirect3DSurface9 *surface = nullptr;
  EXPECT_EQ(device->CreateRenderTarget(side, side, c.format, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr),
            c.accepted ? D3D_OK : D3DERR_INVALIDCALL);
  if (texture) texture->Release();
  if (surface) surface->Release();
}

// The accepted rows are 32-bit and 16-bit colour formats. The refused ones include alpha-only,
// luminance, compressed and depth formats, and also A4R4G4B4, which is a colour format but not one
// the device renders to.
INSTANTIATE_TEST_SUITE_P(Table, TargetFormats,
                         ::testing::Values(TargetCase{D3DFMT_A8R8G8B8, true}, TargetCase{D3DFMT_X8R8G8B8, true},
                                           TargetCase{D3DFMT_R5G6B5, true}, TargetCase{D3DFMT_A1R5G5B5, true},
                                           TargetCase{D3DFMT_A8, false}, TargetCase{D3DFMT_A8L8, false},
                                           TargetCase{D3DFMT_A4R4G4B4, false}, TargetCase{D3DFMT_DXT1, false},
                                           TargetCase{D3DFMT_DXT5, false}, TargetCase{D3DFMT_D24S8, false}));

using Creation = DeviceTest;

TEST_F(Creation, RefusesWhatDirect3DRefuses) {
  IDirect3DTexture9 *t = nullptr;
  // Each row breaks one rule in an otherwise plain request: zero width, a side above 8192, six
  // levels where 16 x 16 has five (16, 8, 4, 2, 1), a render target or a dynamic texture in the
  // managed pool, automatic mipmaps in system memory, an unknown format, and the scratch pool.
  struct {
    UINT w, h, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
  } bad[] = {
      {0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {8193, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {16, 16, 6, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {16, 16, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM},
      {16, 16, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED},
      {16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH},
  };
  for (const auto &b : bad) {
    EXPECT_EQ(device->CreateTexture(b.w, b.h, b.levels, b.usage, b.format, b.pool, &t, nullptr), D3DERR_INVALIDCALL)
        << b.w << "x" << b.h << " levels " << b.levels << " usage " << b.usage << " pool " << b.pool;
    // The pointer is shared by the rows, so one creation that wrongly wrote to it would show here.
    EXPECT_EQ(t, nullptr);
  }
}

TEST_F(Creation, FullChainAndAutomaticMipmapsShowTheirLevels) {
  // Zero levels asks for the full chain. Sides halve and round down: 300, 150, 75, 37, 18, 9, 4,
  // 2, 1, which makes nine levels, with level 8 one pixel wide.
  IDirect3DTexture9 *chain = MakeTexture(300, 300, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
  EXPECT_EQ(chain->GetLevelCount(), 9u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(chain->GetLevelDesc(8, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1u);
  ASSERT_EQ(chain->GetLevelDesc(1, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 150u);
  IDirect3DTexture9 *autogen =
      MakeTexture(256, 128, D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, 0);
  // Also created with zero levels, but automatic mipmaps show just the top one. The levels below
  // belong to the device, so asking for level 1 fails.
  EXPECT_EQ(autogen->GetLevelCount(), 1u);
  IDirect3DSurface9 *level = nullptr;
  EXPECT_EQ(autogen->GetSurfaceLevel(1, &level), D3DERR_INVALIDCALL);
  chain->Release();
  autogen->Release();
}

TEST_F(Creation, FreeTextureMemoryIsBudgetMinusLiveDefaultPoolBytes) {
  UINT before = device->GetAvailableTextureMem();
  IDirect3DTexture9 *managed = MakeTexture(256, 256, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  // Managed textures do not count against the budget.
  EXPECT_EQ(device->GetAvailableTextureMem(), before);
  IDirect3DTexture9 *target = MakeTexture(256, 256, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
  // One level of 256 x 256 pixels at four bytes takes 262144 bytes, and the release below must
  // give back exactly that amount.
  EXPECT_EQ(device->GetAvailableTextureMem(), before - 256 * 256 * 4);
  target->Release();
  EXPECT_EQ(device->GetAvailableTextureMem(), before);
  IDirect3DTexture9 *huge = nullptr;
  // 8192 is still an allowed side, so the request passes the size check and fails on memory
  // instead: 8192 * 8192 * 4 is 256 MiB. That is why the error differs from the one for 8193, and
  // the failed creation must leave the budget as it was.
  EXPECT_EQ(device->CreateTexture(8192, 8192, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &huge, nullptr),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(device->GetAvailableTextureMem(), before);
  managed->Release();
}

TEST_F(Creation, InjectedFailureHitsTheNthCreationOfItsKind) {
  // The 2 counts creations of textures from here on. The vertex buffer made in between does not
  // count, so the second texture fails, and the third succeeds because the failure strikes once.
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 2);
  IDirect3DTexture9 *first = MakeTexture(4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DVertexBuffer9 *vb = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
  IDirect3DTexture9 *second = nullptr;
  EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &second, nullptr), E_OUTOFMEMORY);
  IDirect3DTexture9 *third = MakeTexture(4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  first->Release();
  third->Release();
  vb->Release();
}

TEST_F(Creation, CapsCarryTheColourWriteBit) {
  D3DCAPS9 caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  // 0x80 is D3DPMISCCAPS_COLORWRITEENABLE, which tells a program that it may mask colour channels.
  EXPECT_EQ(caps.PrimitiveMiscCaps & 0x80, 0x80u);
  EXPECT_NE(caps.DevCaps2 & D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES, 0u);
}

using Defaults = DeviceTest;

TEST_F(Defaults, StatesStartAsDirect3DDocumentsThem) {
  // Render states travel as DWORDs, floats included: the fog end of 0x3f800000 is the bit pattern
  // of 1.0f.
  struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } expected[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},          {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_CULLMODE, D3DCULL_CCW},        {D3DRS_LIGHTING, TRUE},
      {D3DRS_ALPHABLENDENABLE, FALSE},      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},     {D3DRS_BLENDOP, D3DBLENDOP_ADD},
      {D3DRS_COLORWRITEENABLE, 0xf},        {D3DRS_STENCILMASK, 0xffffffff},
      {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},   {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_SCISSORTESTENABLE, FALSE},     {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
      {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},  {D3DRS_FOGEND, 0x3f800000},
  };
  for (const auto &e : expected) {
    // Starts from a value that no row expects, so a getter that reports success without writing is
    // caught.
    DWORD value = 0xdeadbeef;
    ASSERT_EQ(device->GetRenderState(e.state, &value), D3D_OK) << e.state;
    EXPECT_EQ(value, e.value) << "render state " << e.state;
  }
  DWORD value;
  device->GetSamplerState(7, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, (DWORD)D3DTADDRESS_WRAP);
  device->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, (DWORD)D3DTEXF_POINT);
  // Stage 0 starts out modulating and stage 1 disabled, so by default just one texture stage takes
  // part.
  device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, (DWORD)D3DTOP_MODULATE);
  device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, (DWORD)D3DTOP_DISABLE);
  // Each stage starts with the coordinate set of its own number; stage 3 stands in for the rule,
  // as a default of zero would pass unnoticed on stage 0.
  device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, 3u);
  D3DVIEWPORT9 vp;
  device->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 1080u);
  EXPECT_EQ(vp.Height, 1920u);
  IDirect3DSurface9 *depth = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  D3DSURFACE_DESC desc;
  depth->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  depth->Release();
  // 3 is not a render state of Direct3D 9, and the getter refuses it rather than returning some
  // value.
  EXPECT_EQ(device->GetRenderState((D3DRENDERSTATETYPE)3, &value), D3DERR_INVALIDCALL);
}

using References = DeviceTest;

TEST_F(References, GettersCarryAReferenceAndLevelsKeepTheirTexture) {
  IDirect3DTexture9 *texture = MakeTexture(64, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
  IDirect3DSurface9 *level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // The texture's public count falls to zero although a level is still held, because the level
  // counts its own references. The level in turn keeps the texture in memory.
  EXPECT_EQ(texture->Release(), 0u);
  // Taken while the test still holds the level, so the later comparison shows whether the binding
  // alone keeps the same objects alive.
  long alive = d3d9lite::LiveObjectCount();
  ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
  IDirect3DSurface9 *again = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &again), D3D_OK);
  EXPECT_EQ(again, level);
  // The getter added one reference to the test's own, so releasing it leaves 1 and the next
  // release leaves 0. The device's binding does not appear in these counts.
  EXPECT_EQ(again->Release(), 1u);
  EXPECT_EQ(level->Release(), 0u);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), alive) << "the bound level keeps its texture";
  IDirect3DSurface9 *back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device->SetRenderTarget(0, back);
  back->Release();
  // Binding the back buffer drops the last hold on the level, and the level and its texture go
  // with it.
  EXPECT_LT(d3d9lite::LiveObjectCount(), alive);
}

TEST_F(References, ReleasedButBoundTextureStillDraws) {
  IDirect3DTexture9 *texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  // The public count is zero from here, and the binding to stage 0 is what keeps the texture alive
  // for the draw.
  EXPECT_EQ(texture->Release(), 0u);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  Vertex28 quad[4] = {};
  Take();
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
  std::vector<std::string> trace = Take();
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(trace.back().find("tex 0:#"), std::string::npos) << trace.back();
  IDirect3DBaseTexture9 *bound = nullptr;
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  // GetTexture raises the public count from 0 to 1, and this release takes it back. The object
  // survives until the binding is cleared.
  EXPECT_EQ(bound->Release(), 0u);
  device->SetTexture(0, nullptr);
}

TEST_F(References, ReleasingBelowZeroIsRefused) {
  IDirect3DTexture9 *texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  device->SetTexture(0, texture);
  EXPECT_EQ(texture->Release(), 0u);
  // The count stays at zero instead of wrapping round, and the binding's hold is untouched, so
  // clearing the stage below still works on a live object.
  EXPECT_EQ(texture->Release(), 0u) << "a second release of a bound texture must not free it";
  device->SetTexture(0, nullptr);
}

TEST_F(References, DeviceOutlivesItsResources) {
  IDirect3DTexture9 *texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  device->SetTexture(0, texture);
  // The texture keeps the device in memory after its public count reaches zero. GetDevice must
  // therefore still return a usable device, with a fresh reference that the next release gives
  // back.
  EXPECT_EQ(device->Release(), 0u);
  IDirect3DDevice9 *owner = nullptr;
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner->Release(), 0u);
  EXPECT_EQ(texture->Release(), 0u);
  // The test has given up the fixture's reference, so the pointer must not be used or released
  // again.
  device = nullptr;
}

// Public count of an object, read without changing it.
ULONG CountOf(IUnknown *object) {
  // AddRef comes first so that the count cannot touch zero on the way: a count of 1 goes to 2, and
  // Release returns 1.
  object->AddRef();
  return object->Release();
}

TEST_F(References, RenderTargetPassLeavesEveryCountAsItFoundIt) {
  IDirect3DTexture9 *texture = MakeTexture(256, 256, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
  IDirect3DSurface9 *back = nullptr, *depth = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device->GetDepthStencilSurface(&depth);
  // Counts are taken after the getters above, so they include the references this test holds until
  // its end.
  ULONG back_count = CountOf(back), depth_count = CountOf(depth), texture_count = CountOf(texture);
  long alive = d3d9lite::LiveObjectCount();
  // Three passes, so a reference lost or leaked in each pass would add up.
  for (int pass = 0; pass < 3; pass++) {
    // Begin: keep the target, depth surface, viewport and scissor; draw into the texture.
    IDirect3DSurface9 *saved_target = nullptr, *saved_depth = nullptr, *level = nullptr;
    D3DVIEWPORT9 saved_viewport;
    RECT saved_scissor;
    ASSERT_EQ(device->GetRenderTarget(0, &saved_target), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&saved_depth), D3D_OK);
    device->GetViewport(&saved_viewport);
    device->GetScissorRect(&saved_scissor);
    texture->GetSurfaceLevel(0, &level);
    device->SetRenderTarget(0, level);
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
    // End: put everything back and let go of what was taken.
    device->SetRenderTarget(0, saved_target);
    device->SetDepthStencilSurface(saved_depth);
    // These two come after the target, because binding a target resets both viewport and scissor
    // and would undo them.
    device->SetViewport(&saved_viewport);
    device->SetScissorRect(&saved_scissor);
    level->Release();
    saved_target->Release();
    saved_depth->Release();
  }
  EXPECT_EQ(CountOf(back), back_count);
  EXPECT_EQ(CountOf(depth), depth_count);
  EXPECT_EQ(CountOf(texture), texture_count);
  // Public counts do not show what the device holds internally; the number of live objects does.
  EXPECT_EQ(d3d9lite::LiveObjectCount(), alive);
  back->Release();
  depth->Release();
  texture->Release();
}

using Resets = DeviceTest;

TEST_F(Resets, NewTargetResetsViewportAndScissor) {
  IDirect3DTexture9 *texture = MakeTexture(300, 200, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  // Both the viewport and the scissor are made smaller than the new target, so values left over
  // from before could not pass for a reset.
  D3DVIEWPORT9 small{10, 10, 100, 100, 0, 1};
  ASSERT_EQ(device->SetViewport(&small), D3D_OK);
  RECT scissor{5, 5, 50, 50};
  device->SetScissorRect(&scissor);
  ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
  D3DVIEWPORT9 vp;
  device->GetViewport(&vp);
  EXPECT_EQ(vp.X, 0u);
  EXPECT_EQ(vp.Width, 300u);
  EXPECT_EQ(vp.Height, 200u);
  RECT now;
  device->GetScissorRect(&now);
  EXPECT_EQ(now.right, 300);
  EXPECT_EQ(now.bottom, 200);
  // One pixel wider than the 300 of the bound target. A viewport must fit inside the target and is
  // refused, not trimmed.
  D3DVIEWPORT9 too_big{0, 0, 301, 200, 0, 1};
  EXPECT_EQ(device->SetViewport(&too_big), D3DERR_INVALIDCALL);
  IDirect3DSurface9 *back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device->SetRenderTarget(0, back);
  // Target 0 cannot be unbound, and the device has no target 1, so even a valid surface is refused
  // there.
  EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderTarget(1, back), D3DERR_INVALIDCALL);
  back->Release();
  level->Release();
  texture->Release();
}

}  // namespace
