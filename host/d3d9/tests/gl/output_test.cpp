// Stencil masks, depth, buffers with padded strides and linear stretches
// on the back buffer with its automatic depth-stencil surface.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "d3d9lite/known_shaders.h"
#include "gl_fixture.h"

namespace {

// Draws quads and buffers on the back buffer, reads its pixels back and compares them with values
// worked out from the geometry and the states in force. The base fixture's set-up leaves culling
// off, the 0x144 vertex format selected, depth at 1 and stencil at 0, and its rectangle helper
// draws with whatever states the test has set. The derived mask fixture counts nesting levels in
// the stencil buffer: a level is begun, drawn inside and ended, inner levels before outer ones.
// States stay set from one draw to the next within a test, so the order of the calls is part of
// what is tested.
class Output : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(0x144);
    // Depth 1 lets a first LESSEQUAL draw pass anywhere, and stencil 0 is the count the mask
    // levels start from. The clear colour has alpha 0, yet untouched pixels are expected to read
    // back as 0xFF000000.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1, 0), D3D_OK);
  }

  // A pretransformed rectangle [l, r) x [t, b) in pixels at depth z.
  void Rect(float l, float t, float r, float b, D3DCOLOR colour, float z = 0) {
    // D3D9 puts pixel centres on whole coordinates, so the half-pixel shift moves the edges
    // between pixels: l = 0 and r = 32 become -0.5 and 31.5 and cover columns 0 to 31, with no
    // centre on an edge.
    Vertex28 quad[4] = {{l - 0.5f, t - 0.5f, z, 1, colour, 0, 0}, {r - 0.5f, t - 0.5f, z, 1, colour, 0, 0},
                        {l - 0.5f, b - 0.5f, z, 1, colour, 0, 0}, {r - 0.5f, b - 0.5f, z, 1, colour, 0, 0}};
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
  }
};

// Two mask levels: the first writes 1 over the left half, the second
// increments where the first is set within the top half; drawing with
// EQUAL 2 colours only the top-left quarter.
TEST_F(Output, NestedStencilMasksClipExactly) {
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  // With colour writes off the two mask quads change nothing but the stencil.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  device->SetRenderState(D3DRS_STENCILREF, 1);
  Rect(0, 0, 32, 96, 0xFFFFFFFF);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
  // The quad spans the full width, but EQUAL 1 passes only in the left half, so the top-left
  // quarter goes from 1 to 2 while the top-right stays 0.
  Rect(0, 0, 64, 48, 0xFFFFFFFF);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  device->SetRenderState(D3DRS_STENCILREF, 2);
  // Covers the whole target on purpose: the shape that appears comes from the stencil test alone.
  Rect(0, 0, 64, 96, 0xFFFF0000);
  std::vector<uint32_t> px = BackBufferPixels();
  for (UINT y = 0; y < height; y++)
    for (UINT x = 0; x < width; x++)
      ASSERT_EQ(px[y * width + x], x < 32 && y < 48 ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
}

// The engine's mask calls, step for step, on a 64 x 64 screen: begin,
// draw and end at levels 1 and 2, the end quad drawn through the shared
// vertex shader in the 0x42 format.
class EngineMasks : public Output {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the height is in place before any
  // set-up code runs.
  EngineMasks() { height = 64; }
  void SetUp() override {
    Output::SetUp();
    vs = VertexShader(d3d9lite::kVertex2DAsm);
    ASSERT_NE(vs, nullptr);
    // Four rows, one per register. Taken as dot products with (x, y, z, 1) they map x = 0..64 to
    // -1..1 and y = 0..64 to 1..-1, so y runs downwards as on the screen; z = 0 lands at 0.5.
    const float projection[16] = {2 / 64.0f, 0, 0, -1, 0, -2 / 64.0f, 0, 1, 0, 0, -0.5f, 0.5f, 0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    device->SetVertexShaderConstantF(0, projection, 4);
    device->SetVertexShaderConstantF(4, white, 1);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);  // the engine's default
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILMASK, 0xFF);
    device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFF);
    FullScissor();
  }
  void TearDown() override {
    device->SetVertexShader(nullptr);
    // gtest calls TearDown even after a fatal failure in SetUp, so the pointer can still be null
    // here. The shader is unbound first and released before the base tear-down.
    if (vs) vs->Release();
    Output::TearDown();
  }
  // The scissor test stays enabled throughout, so a rectangle of the whole screen stands for no
  // clipping.
  void FullScissor() {
    RECT all{0, 0, 64, 64};
    device->SetScissorRect(&all);
  }
  // Opens a mask: what is drawn next raises the stencil only where it equals level - 1, so level 2
  // can grow only inside level 1. Overlapping mask shapes count once, because a pixel already
  // raised to the level no longer passes the test. Colour stays off until Inside is called.
  void Begin(DWORD level, const RECT &r) {
    device->SetScissorRect(&r);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, level - 1);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
  }
  // Limits drawing to pixels whose count is exactly `level` and leaves the count alone. It also
  // serves to go back to an outer level once an inner one has ended.
  void Inside(DWORD level, const RECT &r) {
    device->SetScissorRect(&r);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, level);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  }
  // Takes the level away by drawing over the whole rectangle: pixels that equal `level` drop by
  // one, the rest fail the test. The rectangle has to cover all that was raised since Begin, or
  // some pixels would keep their count.
  void End(DWORD level, const RECT &r) {
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, level);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT);
    // Both operations stay on SELECTARG2 after End returns; a later draw that wants the texture
    // stage to modulate has to set it again.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // These corners have no half-pixel shift: left = 8 falls on the centre of column 8 and right =
    // 56 on that of column 56, and the top-left fill rule keeps columns 8 to 55, the same as the
    // scissor rectangle.
    struct {
      float x, y, z;
      D3DCOLOR c;
    } quad[4] = {{(float)r.left, (float)r.top, 0, 0xFFFFFFFF}, {(float)r.right, (float)r.top, 0, 0xFFFFFFFF},
                 {(float)r.left, (float)r.bottom, 0, 0xFFFFFFFF}, {(float)r.right, (float)r.bottom, 0, 0xFFFFFFFF}};
    device->SetVertexShader(vs);
    device->SetFVF(0x42);
    // The stride of 16 is three floats and one colour, with no padding.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 16), D3D_OK);
    // Rect sets neither shader nor format, so both have to be put back before it can draw again.
    device->SetVertexShader(nullptr);
    device->SetFVF(0x144);
    // Only the outermost level restores colour writes and turns the stencil test off. After an
    // inner End colour is still masked, and the caller has to call Inside for the enclosing level
    // before drawing.
    if (level == 1) {
      device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
      device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    }
    FullScissor();
  }
  IDirect3DVertexShader9 *vs = nullptr;
};

TEST_F(EngineMasks, NestedLevelsClipExactlyAndUnwindToZero) {
  const RECT area{8, 8, 56, 56};
  Begin(1, area);
  // Mask 1 becomes columns 8 to 39 and rows 8 to 55, the only pixels with stencil 1.
  Rect(8, 8, 40, 56, 0xFFFFFFFF);
  Inside(1, area);
  Rect(0, 0, 64, 64, 0xFFFF0000);
  Begin(2, area);
  // Crosses the whole width, yet only rows 8 to 31 of mask 1 rise to 2.
  Rect(0, 8, 64, 32, 0xFFFFFFFF);
  Inside(2, area);
  Rect(0, 0, 64, 64, 0xFF00FF00);
  End(2, area);
  // The inner pixels are back at 1 by now, so this level again covers all of mask 1.
  Inside(1, area);
  Rect(0, 40, 64, 64, 0xFF0000FF);
  End(1, area);
  std::vector<uint32_t> px = BackBufferPixels();
  for (UINT y = 0; y < 64; y++)
    for (UINT x = 0; x < 64; x++) {
      uint32_t expected = 0xFF000000u;
      // Inside mask 1, green fills rows 8 to 31, red is left in rows 32 to 39 and blue covers rows
      // 40 to 55; the rest keeps the clear colour.
      if (x >= 8 && x < 40 && y >= 8 && y < 56) expected = y < 32 ? 0xFF00FF00u : y < 40 ? 0xFFFF0000u : 0xFF0000FFu;
      ASSERT_EQ(px[y * 64 + x], expected) << x << "," << y;
    }
  // Every level ended: the stencil is 0 everywhere again.
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  // The white quad passes only where the count is 0, so a pixel left at a higher level would show
  // its old colour. The pass operation is still DECRSAT, which leaves 0 at 0.
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  device->SetRenderState(D3DRS_STENCILREF, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Rect(0, 0, 64, 64, 0xFFFFFFFF);
  px = BackBufferPixels();
  for (size_t i = 0; i < px.size(); i++) ASSERT_EQ(px[i], 0xFFFFFFFFu) << i % 64 << "," << i / 64;
}

TEST_F(Output, NoDepthSurfaceMeansNoStencilClipping) {
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  // NEVER would reject the whole quad if the stencil test ran, so green pixels prove that it did
  // not.
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NEVER);
  ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
  Rect(0, 0, 64, 96, 0xFF00FF00);
  std::vector<uint32_t> px = BackBufferPixels();
  EXPECT_EQ(px[0], 0xFF00FF00u);
  EXPECT_EQ(px.back(), 0xFF00FF00u);
}

// A draw in between without depth keeps the depth written before it.
TEST_F(Output, NearerSurfacesHideFartherOnes) {
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  Rect(0, 0, 40, 96, 0xFFFF0000, 0.25f);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // With depth off the quad at 1.0 neither loses to the red one at 0.25 nor overwrites its depth.
  Rect(0, 90, 64, 96, 0xFF00FF00, 1.0f);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Columns 20 to 39 overlap the red quad, where 0.75 fails against 0.25; from column 40 on it
  // meets the cleared depth of 1 and passes.
  Rect(20, 0, 64, 96, 0xFF0000FF, 0.75f);
  std::vector<uint32_t> px = BackBufferPixels();
  EXPECT_EQ(px[10], 0xFFFF0000u);
  EXPECT_EQ(px[30], 0xFFFF0000u);
  EXPECT_EQ(px[50], 0xFF0000FFu);
  EXPECT_EQ(px[92 * 64 + 10], 0xFF00FF00u);  // drawn over without a depth test
}

// Vertices padded to 32 bytes in a buffer, drawn through 16-bit indices
// with a base vertex, give the picture the same quad gives from memory.
TEST_F(Output, IndexedBufferDrawsMatchUserMemoryDraws) {
  // 28 bytes of vertex and 4 of padding: a draw that took the stride from the vertex format would
  // read the second vertex from the wrong place.
  struct Padded {
    Vertex28 v;
    uint32_t pad;
  };
  const Vertex28 corners[4] = {{9.5f, 9.5f, 0, 1, 0xFFFF0000, 0, 0}, {49.5f, 9.5f, 0, 1, 0xFF00FF00, 1, 0},
                               {9.5f, 79.5f, 0, 1, 0xFF0000FF, 0, 1}, {49.5f, 79.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(Vertex28)), D3D_OK);
  std::vector<uint32_t> expected = BackBufferPixels();
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);

  IDirect3DVertexBuffer9 *vb = nullptr;
  IDirect3DIndexBuffer9 *ib = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(Padded), D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_MANAGED, &vb, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
            D3D_OK);
  Padded *v = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, (void **)&v, 0), D3D_OK);
  // The skipped vertices are all zero, so a draw that ignored the base vertex would not give the
  // expected quad.
  memset(v, 0, 6 * sizeof(Padded));
  for (int i = 0; i < 4; i++) v[2 + i].v = corners[i];  // two leading vertices skipped by the base
  vb->Unlock();
  uint16_t *idx = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, (void **)&idx, 0), D3D_OK);
  // The same two triangles as the strip, sharing the edge from corner 1 to corner 2.
  const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
  memcpy(idx, list, sizeof list);
  ib->Unlock();
  device->SetStreamSource(0, vb, 0, sizeof(Padded));
  device->SetIndices(ib);
  // Base vertex 2, lowest index 0, four vertices, first index 0, two triangles: index 3 reads
  // v[5].
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 2), D3D_OK);
  std::vector<uint32_t> drawn = BackBufferPixels();
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); i++) differing += drawn[i] != expected[i];
  // Allows one pixel in a hundred: at most 61 of 64 x 96 = 6144.
  EXPECT_LE(differing * 100, drawn.size()) << differing << " pixels differ";  // the diagonal may split differently
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
  vb->Release();
  ib->Release();
}

// Vertex buffers live in GL: a draw from a later vertex sees them, a
// change by a later unlock reaches the next draw, and a released buffer
// leaves no GL buffer behind.
TEST_F(Output, VertexBufferChangesReachLaterDrawsAndGoWithTheBuffer) {
  auto live_buffers = [] {
    size_t live = 0;
    // Counts buffer names below 1000 that GL knows as buffers. The total means little by itself;
    // the test compares two counts taken the same way.
    for (GLuint name = 1; name < 1000; name++) live += glIsBuffer(name) == GL_TRUE;
    return live;
  };
  // Without this draw the streaming buffer would first appear after the baseline count and look
  // like a leak.
  Rect(0, 0, 1, 1, 0xFF000000);  // the streaming buffer exists from here on
  size_t before = live_buffers();
  IDirect3DVertexBuffer9 *vb = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(Vertex28), D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_MANAGED, &vb, nullptr),
            D3D_OK);
  // Writes two full-height quads: vertices 0 to 3 are the white left half, 4 to 7 the right half
  // in the given colour. White must not appear on screen, since the draws start at vertex 4.
  auto fill = [&](D3DCOLOR colour) {
    Vertex28 *v = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, (void **)&v, 0), D3D_OK);
    for (int q = 0; q < 2; q++) {
      float l = q ? 32.0f : 0.0f;
      D3DCOLOR c = q ? colour : 0xFFFFFFFF;
      v[q * 4 + 0] = {l - 0.5f, -0.5f, 0, 1, c, 0, 0};
      v[q * 4 + 1] = {l + 31.5f, -0.5f, 0, 1, c, 0, 0};
      v[q * 4 + 2] = {l - 0.5f, 95.5f, 0, 1, c, 0, 0};
      v[q * 4 + 3] = {l + 31.5f, 95.5f, 0, 1, c, 0, 0};
    }
    vb->Unlock();
  };
  fill(0xFFFF0000);
  device->SetStreamSource(0, vb, 0, sizeof(Vertex28));
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  EXPECT_EQ(px[10 * 64 + 10], 0xFF000000u);
  EXPECT_EQ(px[10 * 64 + 40], 0xFFFF0000u);
  fill(0xFF0000FF);
  // The buffer is not bound again after the refill, so the draw has to pick up the new contents
  // through the existing binding.
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  px = BackBufferPixels();
  EXPECT_EQ(px[10 * 64 + 40], 0xFF0000FFu);
  EXPECT_GT(live_buffers(), before);
  device->SetStreamSource(0, nullptr, 0, 0);
  vb->Release();
  // One more draw separates the release from the count, so the check covers the state after that
  // draw, not directly after Release.
  Rect(0, 0, 1, 1, 0xFF000000);
  EXPECT_EQ(live_buffers(), before);
}

TEST_F(Output, LinearStretchBlendsNeighbours) {
  IDirect3DTexture9 *source = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 1, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &source, nullptr),
            D3D_OK);
  IDirect3DSurface9 *level = nullptr, *back = nullptr;
  source->GetSurfaceLevel(0, &level);
  RECT left{0, 0, 1, 1}, right{1, 0, 2, 1};
  // One-texel rectangles give the two texels opposite ends of the range.
  ASSERT_EQ(device->ColorFill(level, &left, 0xFF000000), D3D_OK);
  ASSERT_EQ(device->ColorFill(level, &right, 0xFFFFFFFF), D3D_OK);
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  RECT to{0, 0, 8, 1};
  ASSERT_EQ(device->StretchRect(level, nullptr, back, &to, D3DTEXF_LINEAR), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  // Edges keep the end texels; the middle ramps up without going back.
  EXPECT_LE(px[0] & 0xFF, 4u);
  EXPECT_GE(px[7] & 0xFF, 251u);
  for (int x = 1; x < 8; x++) EXPECT_GE(px[x] & 0xFF, px[x - 1] & 0xFF) << x;
  // Pixel 4 samples at (4 + 0.5) / 4 - 0.5 = 0.625 between the texels, about 159 of 255, and pixel
  // 3 at 0.375, about 96; the bounds leave room around both.
  EXPECT_GT(px[4] & 0xFF, 64u);
  EXPECT_LT(px[3] & 0xFF, 192u);
  back->Release();
  level->Release();
  source->Release();
}

}  // namespace
