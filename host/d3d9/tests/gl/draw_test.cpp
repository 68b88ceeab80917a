// Draws through the base shaders, the pretransformed path and the fixed
// stages, against pixels the tests compute.
#include <cmath>

#include "d3d9lite/known_shaders.h"
#include "gl_fixture.h"

namespace {

// Supplies the state and the full-target quads for the draw cases. FullQuad needs SetProjection
// and a vertex shader first, while FullQuadPretransformed gives pixel positions directly. Both
// cover the same pixels with the same texture coordinates, so one picture can be compared with the
// other.
class Draws : public GlDeviceTest {
 protected:
  // The engine's projection: right-handed orthographic over the target,
  // left 0, top 0, near -1, far 1, stored transposed in c0..c3.
  void SetProjection() {
    float w = (float)width, h = (float)height;
    // Each group of four is one output component's row. With w = 64, x = 0 maps to -1 and x = 64
    // to 1. The negative y scale puts y = 0 at the top, and z = 0 lands at depth 0.5.
    const float c[16] = {2 / w, 0, 0, -1, 0, -2 / h, 0, 1, 0, 0, -0.5f, 0.5f, 0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    ASSERT_EQ(device->SetVertexShaderConstantF(0, c, 4), D3D_OK);
    ASSERT_EQ(device->SetVertexShaderConstantF(4, white, 1), D3D_OK);
  }

  // Both filters are set because a blended read of neighbouring texels would break the exact
  // comparisons, whether the texture is enlarged or reduced.
  void Point(DWORD sampler) {
    device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }

  // A quad over the whole target with pixel edges at -0.5, as the engine draws.
  void FullQuad(D3DCOLOR colour = 0xFFFFFFFF) {
    // Direct3D 9 has pixel centres at whole coordinates, so edges at -0.5 and 63.5 cover pixels 0
    // to 63 exactly. The texture coordinate at pixel x is then (x + 0.5) / 64, well inside a texel
    // rather than on its border.
    float r = width - 0.5f, b = height - 0.5f;
    Vertex24 quad[4] = {{-0.5f, -0.5f, 0, colour, 0, 0}, {r, -0.5f, 0, colour, 1, 0},
                        {-0.5f, b, 0, colour, 0, 1}, {r, b, 0, colour, 1, 1}};
    ASSERT_EQ(device->SetFVF(0x142), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex24)), D3D_OK);
  }

  void FullQuadPretransformed(D3DCOLOR colour = 0xFFFFFFFF) {
    float r = width - 0.5f, b = height - 0.5f;
    Vertex28 quad[4] = {{-0.5f, -0.5f, 0, 1, colour, 0, 0}, {r, -0.5f, 0, 1, colour, 1, 0},
                        {-0.5f, b, 0, 1, colour, 0, 1}, {r, b, 0, 1, colour, 1, 1}};
    // This format marks positions as already transformed, so the draw bypasses the vertex shader
    // and its constants even while a shader is still set.
    ASSERT_EQ(device->SetFVF(0x144), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
  }

  static std::vector<uint32_t> Checker() {
    std::vector<uint32_t> texels(16);
    // The largest factor, 15, keeps each channel below 256, and green, i * 11, differs for every
    // texel. Odd texels also get the top bit of red: texel 3 is 0xFFAD2115.
    for (unsigned i = 0; i < 16; i++) texels[i] = 0xFF000000u | (i * 0x0F0B07u) | ((i & 1) ? 0x800000u : 0);
    return texels;
  }
};

TEST_F(Draws, PointCheckerThroughBaseShadersReproducesTexels) {
  IDirect3DVertexShader9 *vs = VertexShader(d3d9lite::kVertex2DAsm);
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kBasicPixelAsm);
  IDirect3DTexture9 *texture = Texture(4, 4, Checker());
  ASSERT_TRUE(vs && ps && texture);
  device->SetVertexShader(vs);
  device->SetPixelShader(ps);
  device->SetTexture(0, texture);
  Point(0);
  SetProjection();
  // No texel is magenta, so a pixel the quad misses cannot pass for a drawn one.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF, 1, 0), D3D_OK);
  FullQuad();
  std::vector<uint32_t> shaded = BackBufferPixels();
  std::vector<uint32_t> texels = Checker();
  // One texel covers 16 x 24 pixels: pixel (20, 30) falls in column 1, row 1, and must show texel
  // 5.
  for (UINT y = 0; y < height; y++)
    for (UINT x = 0; x < width; x++)
      ASSERT_EQ(shaded[y * width + x], texels[(y / (height / 4)) * 4 + x / (width / 4)]) << x << "," << y;

  // Clearing again removes the first picture and its depth, so the second quad has to produce
  // every pixel itself.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF, 1, 0), D3D_OK);
  FullQuadPretransformed();
  EXPECT_EQ(BackBufferPixels(), shaded);
  for (IUnknown *object : {(IUnknown *)vs, (IUnknown *)ps, (IUnknown *)texture}) object->Release();
}

// Positions without a vertex shader go through world, view and
// projection, as the device utilities draw them.
TEST_F(Draws, FixedFunctionPositionsGoThroughTheTransforms) {
  D3DXMATRIX world, view, projection;
  // The shift moves the quad's edges from -0.5 and 19.5 to 3.5 and 23.5 across, and from -0.5 and
  // 29.5 to 7.5 and 37.5 down. That covers x 4 to 23 and y 8 to 37, the bounds tested below.
  D3DXMatrixTranslation(&world, 4, 8, 0);
  D3DXMatrixIdentity(&view);
  // Bottom is the height and top is 0, so y grows downwards as in pixel coordinates.
  D3DXMatrixOrthoOffCenterLH(&projection, 0, (float)width, (float)height, 0, 0, 1);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  // Without culling, the strip's winding after the y flip cannot remove the quad.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
  struct {
    float x, y, z;
    D3DCOLOR c;
  } quad[4] = {{-0.5f, -0.5f, 0.5f, 0xFF30C060}, {19.5f, -0.5f, 0.5f, 0xFF30C060}, {-0.5f, 29.5f, 0.5f, 0xFF30C060},
               {19.5f, 29.5f, 0.5f, 0xFF30C060}};
  ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  for (UINT y = 0; y < height; y++)
    for (UINT x = 0; x < width; x++) {
      bool inside = x >= 4 && x < 24 && y >= 8 && y < 38;
      ASSERT_EQ(px[y * width + x], inside ? 0xFF30C060u : 0xFF000000u) << x << "," << y;
    }
}

}  // namespace
