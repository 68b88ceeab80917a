// Draw checks, stream 0, constants, state blocks and scenes.
#include <cstring>

#include "device_fixture.h"

namespace {

using Draws = DeviceTest;

// Position with rhw takes 16 bytes, the diffuse colour 4 and one pair of texture coordinates 8: 28
// in all. The value is 0x144, which the table of strides below uses as a number.
constexpr DWORD kFvf28 = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Makes a buffer for `count` vertices of 28 bytes and leaves its contents unwritten. The caller
// owns the one reference; if creation fails, the test is marked failed and null comes back.
IDirect3DVertexBuffer9 *MakeVertices(IDirect3DDevice9 *device, UINT count) {
  IDirect3DVertexBuffer9 *vb = nullptr;
  EXPECT_EQ(device->CreateVertexBuffer(count * 28, D3DUSAGE_WRITEONLY, kFvf28, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
  return vb;
}

TEST_F(Draws, UserPointerDrawUnsetsStreamZero) {
  IDirect3DVertexBuffer9 *vb = MakeVertices(device, 4);
  device->SetFVF(kFvf28);
  ASSERT_EQ(device->SetStreamSource(0, vb, 0, 28), D3D_OK);
  Vertex28 quad[4] = {};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 28), D3D_OK);
  // The outputs start as values the device must overwrite, so a getter that leaves them alone does
  // not pass.
  IDirect3DVertexBuffer9 *bound = vb;
  UINT offset = 1, stride = 1;
  ASSERT_EQ(device->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
  EXPECT_EQ(bound, nullptr);
  EXPECT_EQ(stride, 0u);
  // With stream 0 empty, a draw from buffers has nothing to read and is refused until a source is
  // set again.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  vb->Release();
}

// A vertex format, a stride, and what a one-triangle draw with them must return.
struct StrideCase {
  DWORD fvf;
  UINT stride;
  HRESULT expected;
};

TEST_F(Draws, StridesBelowTheVertexSizeAreRefused) {
  // The size follows from the format bits. 0x142 has a position of 12 bytes, a colour of 4 and
  // coordinates of 8, so 24 is the least stride; 0x144 needs 28, 0x44 needs 20 and 0x42 needs 16.
  // A larger stride is fine, as 32 for 0x144 shows. Format 0 has no position and cannot be drawn.
  const StrideCase cases[] = {
      {0x142, 24, D3D_OK}, {0x142, 20, D3DERR_INVALIDCALL}, {0x144, 28, D3D_OK}, {0x144, 32, D3D_OK},
      {0x144, 24, D3DERR_INVALIDCALL}, {0x44, 20, D3D_OK}, {0x42, 16, D3D_OK}, {0x42, 12, D3DERR_INVALIDCALL},
      {0, 28, D3DERR_INVALIDCALL},
  };
  // Room for the three vertices of one triangle at the largest stride in the table, so no accepted
  // draw reads past the end.
  std::vector<uint8_t> vertices(3 * 32);
  for (const StrideCase &c : cases) {
    device->SetFVF(c.fvf);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices.data(), c.stride), c.expected)
        << "fvf " << c.fvf << " stride " << c.stride;
  }
  // 0x152 is 0x142 with the bit for a normal added, which this device does not take.
  EXPECT_EQ(device->SetFVF(0x152), D3DERR_INVALIDCALL);
  device->SetFVF(0x142);
  // A draw of zero primitives is an error, not an empty success, and so is a primitive type
  // outside the enumeration.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices.data(), 24), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitiveUP((D3DPRIMITIVETYPE)9, 1, vertices.data(), 24), D3DERR_INVALIDCALL);
}

TEST_F(Draws, BufferDrawsStayInsideTheirBuffers) {
  IDirect3DVertexBuffer9 *vb = MakeVertices(device, 6);
  IDirect3DIndexBuffer9 *ib = nullptr;
  // Twelve bytes hold exactly the six 16-bit indices of two triangles.
  ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr), D3D_OK);
  uint16_t *indices = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, (void **)&indices, 0), D3D_OK);
  const uint16_t table[6] = {0, 1, 2, 2, 1, 3};
  memcpy(indices, table, sizeof table);
  ib->Unlock();
  device->SetFVF(kFvf28);
  device->SetStreamSource(0, vb, 0, 28);
  device->SetIndices(ib);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  // Two triangles need six vertices, so starting at 1 would read vertex 6 of a buffer whose last
  // is 5.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  // The arguments after the type are the base vertex, the lowest index, the number of vertices,
  // the first index and the primitive count. Three vertices from 0 allow indices 0 to 2, while the
  // table goes up to 3.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 2), D3DERR_INVALIDCALL)
      << "index 3 lies outside the declared vertex range";
  // The base is added to each index: 3 + 3 = 6, one past the last vertex.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 3, 0, 4, 0, 2), D3DERR_INVALIDCALL)
      << "base 3 reads past the six vertices";
  // Starting at index 3, two triangles would need indices 3 to 8, and the buffer ends at 5.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL)
      << "indices run past the index buffer";
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  // A bound buffer needs a stride above zero, and stream 0 is the one stream the device has.
  // Unbinding with a null buffer below does take a zero stride.
  EXPECT_EQ(device->SetStreamSource(0, vb, 0, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetStreamSource(1, vb, 0, 28), D3DERR_INVALIDCALL);
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
  vb->Release();
  ib->Release();
}

TEST_F(Draws, DrawsSeeTheLastUnlock) {
  IDirect3DVertexBuffer9 *vb = MakeVertices(device, 3);
  device->SetFVF(kFvf28);
  device->SetStreamSource(0, vb, 0, 28);
  // Draws one triangle and returns the tail of its trace line from the word "digest". The first
  // Take() empties the trace, and cutting the line leaves out whatever else it says, so two
  // results differ when the vertex bytes do.
  auto digest = [&] {
    Take();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    std::string line = Take().back();
    return line.substr(line.find("digest"));
  };
  std::string empty = digest();
  void *data = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  // Writes the first of the three vertices. The pointer leads to the lock's staging copy, so the
  // draw in the next step still digests the old bytes, and the unlock is what makes them count.
  memset(data, 0x5a, 28);
  EXPECT_EQ(digest(), empty) << "a draw while locked sees the bytes of the last unlock";
  vb->Unlock();
  EXPECT_NE(digest(), empty);
  device->SetStreamSource(0, nullptr, 0, 0);
  vb->Release();
}

TEST_F(Draws, ConstantsPersistAcrossShaderChangesAndStayInRange) {
  const float c4[4] = {0.5f, 0.25f, 1, 1};
  ASSERT_EQ(device->SetVertexShaderConstantF(4, c4, 1), D3D_OK);
  // Constants belong to the device and not to a shader, so setting both shaders to null must leave
  // register 4 as it was.
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  float back[4] = {};
  ASSERT_EQ(device->GetVertexShaderConstantF(4, back, 1), D3D_OK);
  EXPECT_EQ(memcmp(back, c4, sizeof c4), 0);
  float eight[32] = {};
  EXPECT_EQ(device->SetPixelShaderConstantF(0, eight, 8), D3D_OK);
  // Pixel constants end at register 31 and vertex constants at 255. Three from 30 would reach 32,
  // and two from 255 would reach 256; both calls are refused whole.
  EXPECT_EQ(device->SetPixelShaderConstantF(30, eight, 3), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetVertexShaderConstantF(255, eight, 2), D3DERR_INVALIDCALL);
}

TEST_F(Draws, StateBlockRestoresEverythingButTheTargets) {
  IDirect3DTexture9 *source = MakeTexture(32, 32, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DTexture9 *dest = MakeTexture(64, 32, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetFVF(0x142);
  D3DVIEWPORT9 vp{0, 0, 540, 960, 0, 1};
  device->SetViewport(&vp);
  const float c4[4] = {1, 2, 3, 4};
  device->SetVertexShaderConstantF(4, c4, 1);

  // The corrector's sequence: save targets and a block, draw, restore.
  IDirect3DSurface9 *saved_target = nullptr, *saved_depth = nullptr, *level = nullptr;
  device->GetRenderTarget(0, &saved_target);
  device->GetDepthStencilSurface(&saved_depth);
  IDirect3DStateBlock9 *block = nullptr;
  // The block takes its copy of the state here, before the changes below. Everything set above
  // must therefore return with Apply, and the texture stage, empty at this point, must end up
  // empty again.
  ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
  long alive = d3d9lite::LiveObjectCount();
  dest->GetSurfaceLevel(0, &level);
  device->SetRenderTarget(0, level);
  device->SetDepthStencilSurface(nullptr);
  for (D3DRENDERSTATETYPE s : {D3DRS_ALPHABLENDENABLE, D3DRS_ZENABLE, D3DRS_SCISSORTESTENABLE, D3DRS_ALPHATESTENABLE,
                               D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_STENCILENABLE})
    device->SetRenderState(s, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTexture(0, source);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetFVF(kFvf28);
  Vertex28 quad[4] = {};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 28), D3D_OK);
  // The targets go back first and the block second. Binding a target resets the viewport to its
  // full size, so in the other order the saved 540 x 960 would be lost.
  device->SetRenderTarget(0, saved_target);
  device->SetDepthStencilSurface(saved_depth);
  ASSERT_EQ(block->Apply(), D3D_OK);
  block->Release();
  saved_target->Release();
  saved_depth->Release();
  level->Release();

  DWORD value;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, (DWORD)TRUE);
  device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, (DWORD)D3DCULL_CCW);
  device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, (DWORD)D3DTEXF_LINEAR);
  device->GetFVF(&value);
  EXPECT_EQ(value, 0x142u);
  D3DVIEWPORT9 now;
  device->GetViewport(&now);
  EXPECT_EQ(now.Width, 540u) << "the block's viewport wins over the target's reset";
  IDirect3DBaseTexture9 *bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  float back[4];
  device->GetVertexShaderConstantF(4, back, 1);
  EXPECT_EQ(back[3], 4.0f);
  // The count was taken with the block alive, and the block is gone by now, so a larger number
  // would mean that the sequence left objects behind.
  EXPECT_LE(d3d9lite::LiveObjectCount(), alive);
  source->Release();
  dest->Release();
  EXPECT_EQ(device->CreateStateBlock(D3DSBT_PIXELSTATE, &block), D3DERR_INVALIDCALL);
}

TEST_F(Draws, CapturedObjectsOutliveTheirPublicCount) {
  IDirect3DTexture9 *texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  device->SetTexture(0, texture);
  IDirect3DStateBlock9 *block = nullptr;
  ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
  // With the stage cleared and the test's reference released, the block is what still holds the
  // texture. Apply can then bind it again, and the getter must return the same object.
  device->SetTexture(0, nullptr);
  EXPECT_EQ(texture->Release(), 0u);
  block->Apply();
  IDirect3DBaseTexture9 *bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, texture);
  bound->Release();
  block->Release();
  // The block and the getter's reference are gone, so clearing the stage drops the last hold on
  // the texture.
  device->SetTexture(0, nullptr);
}

TEST_F(Draws, ScenesDoNotNestAndDrawsRunOutsideThem) {
  EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  // Present is refused inside a scene and works once the scene has ended.
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  device->SetFVF(0x44);
  uint8_t lines[2 * 20] = {};
  // No scene is open here, and the draw must still succeed. Two vertices of 20 bytes make the one
  // line.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, lines, 20), D3D_OK);
}

}  // namespace
