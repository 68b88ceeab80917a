// Whole scenes as the game draws them: the camera's identity warp mesh,
// a lane bed under the play camera with depth, and line and point lists.
#include <algorithm>
#include <cmath>

#include "d3d9lite/known_shaders.h"
#include "gl_fixture.h"
#include "golden.h"

namespace {

// The picture a camera would deliver: slow ramps, so that sampling it
// half a texel off changes nothing visible.
std::vector<uint32_t> CameraPicture(unsigned w, unsigned h) {
  std::vector<uint32_t> texels((size_t)w * h);
  for (unsigned y = 0; y < h; y++)
    for (unsigned x = 0; x < w; x++) {
      // Divides by w - 1 and h - 1, so both sides must be at least 2. At 1280 wide, red rises by
      // one about every five texels.
      uint32_t r = x * 255 / (w - 1), g = y * 255 / (h - 1);
      // The wave stays within 28 to 228, so blue fits its byte without a clamp.
      uint32_t b = (uint32_t)std::lround(128 + 100 * std::sin(x / 97.0) * std::cos(y / 53.0));
      texels[(size_t)y * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  return texels;
}

struct MeshVertex {  // 0x144 padded to the mesh's 32-byte stride
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
  uint32_t pad;
};

class Scenes : public GlDeviceTest {
 protected:
  // The caller releases the buffer, and must bind it with sizeof(T) as the stride.
  template <typename T>
  IDirect3DVertexBuffer9 *VertexBuffer(const std::vector<T> &vertices, DWORD fvf) {
    IDirect3DVertexBuffer9 *vb = nullptr;
    UINT bytes = (UINT)(vertices.size() * sizeof(T));
    EXPECT_EQ(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    void *data = nullptr;
    EXPECT_EQ(vb->Lock(0, bytes, &data, D3DLOCK_DISCARD), D3D_OK);
    memcpy(data, vertices.data(), bytes);
    vb->Unlock();
    return vb;
  }
  // Two bytes per index, to match D3DFMT_INDEX16; the caller releases this buffer as well.
  IDirect3DIndexBuffer9 *IndexBuffer(const std::vector<uint16_t> &indices) {
    IDirect3DIndexBuffer9 *ib = nullptr;
    UINT bytes = (UINT)(indices.size() * 2);
    EXPECT_EQ(device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr),
              D3D_OK);
    void *data = nullptr;
    EXPECT_EQ(ib->Lock(0, bytes, &data, D3DLOCK_DISCARD), D3D_OK);
    memcpy(data, indices.data(), bytes);
    ib->Unlock();
    return ib;
  }
};

// The 33 x 17 grid written for the portrait frame (x = 720 (1 - v),
// y = 1280 u) and turned a quarter into the landscape target, drawn by
// the fixed stages from 32-byte vertices: the picture comes back as it
// was, sampled at each pixel's centre.
TEST_F(Scenes, IdentityWarpMeshReproducesTheCameraPicture) {
  const unsigned w = 1280, h = 720;
  std::vector<MeshVertex> vertices;
  for (unsigned j = 0; j <= 16; j++)
    for (unsigned i = 0; i <= 32; i++) {
      float u = i / 32.0f, v = j / 16.0f;
      // The turn back undoes the portrait layout: i = 16, j = 4 gives u = 0.5, v = 0.25, portrait
      // (540, 640) and so the vertex (640, 180), which is (1280 u, 720 v).
      float portrait_x = 720 * (1 - v), portrait_y = 1280 * u;
      vertices.push_back({portrait_y, 720 - portrait_x, 0, 1, 0xFFFFFFFF, u, v, 0});
    }
  std::vector<uint16_t> indices;
  for (uint16_t j = 0; j < 16; j++)
    for (uint16_t i = 0; i < 32; i++) {
      // Rows are 33 vertices apart, so c lies below a. The first cell gives triangles 0, 1, 33 and
      // 33, 1, 34, which share the edge from b to c.
      uint16_t a = j * 33 + i, b = a + 1, c = a + 33, d = c + 1;
      indices.insert(indices.end(), {a, b, c, c, b, d});
    }
  // The draw call below has these counts written out: 33 * 17 vertices, and 16 * 32 cells of two
  // triangles, which is 1024 triangles or 3072 indices.
  ASSERT_EQ(vertices.size(), 561u);
  ASSERT_EQ(indices.size(), 3072u);

  std::vector<uint32_t> picture = CameraPicture(w, h);
  IDirect3DTexture9 *source = Texture(w, h, picture), *destination = nullptr;
  ASSERT_EQ(device->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &destination,
                                  nullptr),
            D3D_OK);
  IDirect3DVertexBuffer9 *vb = VertexBuffer(vertices, 0x144);
  IDirect3DIndexBuffer9 *ib = IndexBuffer(indices);
  IDirect3DSurface9 *target = nullptr;
  destination->GetSurfaceLevel(0, &target);
  device->SetRenderTarget(0, target);
  // Direct3D 9 wants a depth surface at least as large as the render target; the flat mesh needs
  // none, so it is unbound.
  device->SetDepthStencilSurface(nullptr);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DVIEWPORT9 viewport{0, 0, w, h, 0, 1};
  device->SetViewport(&viewport);
  device->SetTexture(0, source);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  // At one texel per pixel, anisotropic filtering comes down to bilinear, which is why Bilinear
  // can serve as the reference.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 16);
  // Column 0 samples at u = 0, half a texel outside the first centre. Wrapping would blend in the
  // opposite edge, where red is 255 instead of 0.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  // The diffuse colour is white, so modulating leaves the texture's colour as it is.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetStreamSource(0, vb, 0, sizeof(MeshVertex));
  device->SetIndices(ib);
  device->SetFVF(0x144);
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 561, 0, 1024), D3D_OK);

  // Pixel centre x reads u = x / w: half a texel left of texel x.
  std::vector<uint32_t> expected((size_t)w * h);
  // Pixel (10, 10) is therefore the even mean of texels 9 and 10 in both directions.
  for (unsigned y = 0; y < h; y++)
    for (unsigned x = 0; x < w; x++) expected[(size_t)y * w + x] = Bilinear(picture, w, h, x - 0.5, y - 0.5);
  EXPECT_TRUE(WithinClass(Pixels(target), expected, kClass3D));

  // Unbound first, so that the device does not hold on to the buffers and the texture once they
  // are released below.
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
  device->SetTexture(0, nullptr);
  for (IUnknown *object : {(IUnknown *)target, (IUnknown *)destination, (IUnknown *)source, (IUnknown *)vb,
                           (IUnknown *)ib})
    object->Release();
}

// The play camera: off-centre perspective, radius 60.12 at angle
// 0.720472 above a long lane bed; an upright board in front of the bed
// hides what lies behind it through the depth buffer.
class PlayField : public Scenes {
 protected:
  // Set before SetUp runs; the pixel index and the golden comparison in the test use the same two
  // values.
  PlayField() {
    width = 180;
    height = 320;
  }
};

TEST_F(PlayField, LaneBedUnderThePlayCameraMatchesItsReference) {
  const float t = std::tan(3.14159265f / 4), angle = 0.720472f, radius = 60.12f;
  D3DXMATRIX projection, view, world, wvp, transposed;
  // t is 1, so the window at the near plane spans -2 to 2 across but about -0.70 to 1.30 upwards.
  // The point looked at thus lands near row 209 of 320, not in the middle.
  D3DXMatrixPerspectiveOffCenterLH(&projection, -2 * t, 2 * t, 0.3033854f - t, t + 0.3033854f, 1.0f, 5000.0f);
  // The eye is at about (0, 39.7, -45.2), and `up` is perpendicular to the line of sight.
  D3DXVECTOR3 eye{0, std::sin(angle) * radius, -std::cos(angle) * radius}, at{0, 0, 0},
      up{0, std::cos(angle), std::sin(angle)};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixIdentity(&world);
  D3DXMatrixMultiply(&wvp, &world, &view);
  D3DXMatrixMultiply(&wvp, &wvp, &projection);
  // D3DX matrices multiply row vectors, while the shader takes in each of its first four constants
  // the factors for one output coordinate, so the matrix is uploaded transposed.
  D3DXMatrixTranspose(&transposed, &wvp);

  std::vector<uint32_t> checker(64);
  for (unsigned i = 0; i < 64; i++) checker[i] = ((i / 8 + i % 8) & 1) ? 0xFFE0C040 : 0xFF2040A0;
  IDirect3DTexture9 *texture = Texture(8, 8, checker);
  IDirect3DVertexShader9 *vs = VertexShader(d3d9lite::kVertex2DAsm);
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kBasicPixelAsm);
  ASSERT_TRUE(texture && vs && ps);
  std::vector<Vertex24> bed, board = {{-12, 0, 30, 0xFFFF8080, 0, 1},
                                      {-12, 14, 30, 0xFFFF8080, 0, 0},
                                      {12, 0, 30, 0xFFFF8080, 1, 1},
                                      {12, 14, 30, 0xFFFF8080, 1, 0}};
  for (int k = 0; k <= 16; k++) {  // a strip of 16 segments from under the eye to far ahead
    // z runs from -40 to 280 and v from 0 to 8, one repeat of the checker every 40 units. The 17
    // pairs make 34 vertices, hence 32 triangles in the strip.
    float z = -40 + k * 20.0f, v = k * 0.5f;
    bed.push_back({-20, 0, z, 0xFFFFFFFF, 0, v});
    bed.push_back({20, 0, z, 0xFFFFFFFF, 2, v});
  }
  IDirect3DVertexBuffer9 *vb = VertexBuffer(bed, 0x142);

  const float white[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 0};
  device->SetVertexShader(vs);
  device->SetPixelShader(ps);
  device->SetVertexShaderConstantF(0, &transposed._11, 4);
  device->SetVertexShaderConstantF(4, white, 1);
  device->SetPixelShaderConstantF(0, zero, 1);
  device->SetTexture(0, texture);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // The bed's coordinates go up to 2 and 8, so the checker repeats only with wrapping on.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device->SetFVF(0x142);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0), D3D_OK);
  // The nearer board is drawn first on purpose: the bed's pixels behind it must then fail the
  // depth test. In the other order the board would cover them even without one.
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, board.data(), sizeof(Vertex24)), D3D_OK);
  // DrawPrimitiveUP clears stream 0 when it returns, so the bed's buffer is bound only after the
  // board is drawn.
  device->SetStreamSource(0, vb, 0, sizeof(Vertex24));
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, (UINT)bed.size() - 2), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  uint32_t board_centre = px[155 * width + 90];  // red-tinted, in front of the bed
  // On the bed red exceeds green by at most 32 (0xE0 against 0xC0), so a margin of 40 tells the
  // board from it. The board's tint halves green: an even blend of both squares gives red 128 and
  // green 64.
  EXPECT_GT((board_centre >> 16 & 0xFF), (board_centre >> 8 & 0xFF) + 40) << std::hex << board_centre;
  EXPECT_TRUE(MatchesGolden("lane_bed", px, width, height, kClass3D));

  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetTexture(0, nullptr);
  for (IUnknown *object : {(IUnknown *)vb, (IUnknown *)vs, (IUnknown *)ps, (IUnknown *)texture}) object->Release();
}

struct LineVertex {  // 0x44: pretransformed, diffuse
  float x, y, z, rhw;
  D3DCOLOR color;
};

// Custom-layer lines (20-byte vertices), a strip and points, by GL's
// rasterisation rules.
TEST_F(Scenes, LinesAndPointsMatchTheirReference) {
  std::vector<LineVertex> lines = {
      {2, 4, 0, 1, 0xFFFF0000},  {60, 4, 0, 1, 0xFFFF0000},  {6, 8, 0, 1, 0xFF00FF00},  {6, 90, 0, 1, 0xFF00FF00},
      {10, 10, 0, 1, 0xFF4080FF}, {58, 80, 0, 1, 0xFFFFFF00}, {58, 12, 0, 1, 0xFFFFFFFF}, {12, 60, 0, 1, 0xFF808080}};
  std::vector<LineVertex> strip = {{20, 88, 0, 1, 0xFFFF00FF}, {40, 70, 0, 1, 0xFF00FFFF}, {60, 92, 0, 1, 0xFFFF8000}};
  std::vector<LineVertex> points;
  // The largest factor, 11, gives 0xE7 in each channel, so nothing carries into the next. Points
  // stand five columns apart on rows 30, 37 and 44.
  for (int i = 0; i < 12; i++) points.push_back({4.0f + i * 5, 30.0f + (i % 3) * 7, 0, 1, 0xFF000000u | i * 0x151515u});
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF101010, 1, 0), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 4, lines.data(), sizeof(LineVertex)), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINESTRIP, 2, strip.data(), sizeof(LineVertex)), D3D_OK);
  // Drawn last, so the points lie over any line they meet.
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, (UINT)points.size(), points.data(), sizeof(LineVertex)),
            D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  // The horizontal line lies on row 4 from column 2 on, whatever the tie rules.
  EXPECT_EQ(px[4 * width + 30], 0xFFFF0000u);
  // The first point, i = 0, is pure black and so differs from the 0xFF101010 ground.
  EXPECT_EQ(px[30 * width + 4], 0xFF000000u);
  EXPECT_TRUE(MatchesGolden("lines_points", px, width, height, kClass3D));
}

}  // namespace
