// The distortion corrector's mesh and its draw on the recording device.
#include <gtest/gtest.h>

#include "camera-fixture.h"

namespace media_test {

namespace {

using namespace PlayVideo;

// Checks the correction mesh first as plain data, then as a draw. The table test needs no device:
// it turns each vertex to landscape, compares its position with its texture coordinates and checks
// the index list for coverage and winding. The corrector test puts chosen states on the device,
// runs one correction between two textures, counts the recorded calls and reads the states back to
// compare them.
TEST(DistortionTableTest, TheIdentityWarpTurnedIntoTheLandscapeTarget) {
  const DistortionVertex entry = {360, 812.5f, 0, 1, 0xFFFFFFFFu, 0.5f, 0.5f, 0};
  const DistortionVertex turned = ToLandscape(entry);
  EXPECT_FLOAT_EQ(turned.x, 812.5f);
  EXPECT_FLOAT_EQ(turned.y, 360.0f);
  // Every grid point lands where its texture coordinates are in the
  // 1280 x 720 target; all 561 vertices are used, in one winding.
  std::vector<int> used(kMeshVertices, 0);
  for (uint32_t k = 0; k < kMeshTriangles * 3; k++) used[DistortionIndices()[k]]++;
  for (uint32_t k = 0; k < kMeshVertices; k++) {
    const DistortionVertex v = ToLandscape(DistortionTable()[k]);
    EXPECT_NEAR(v.x, 1280 * v.u, 0.01) << k;
    EXPECT_NEAR(v.y, 720 * v.v, 0.01) << k;
    EXPECT_GT(used[k], 0) << k;
  }
  const uint16_t *indices = DistortionIndices();
  for (uint32_t t = 0; t < kMeshTriangles; t++) {
    const DistortionVertex a = ToLandscape(DistortionTable()[indices[3 * t]]);
    const DistortionVertex b = ToLandscape(DistortionTable()[indices[3 * t + 1]]);
    const DistortionVertex c = ToLandscape(DistortionTable()[indices[3 * t + 2]]);
    // This is twice the triangle's signed area. With y pointing down, (0,0), (1,0), (0,1) gives 1,
    // a clockwise turn on screen. Requiring more than 0 also rules out triangles with no area.
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(cross, 0) << t;
  }
}

class DistortionCorrectorTest : public CameraTest {};

TEST_F(DistortionCorrectorTest, CorrectLeavesTheDeviceAsItWas) {
  CameraDistortionCorrectorImpl corrector(device);
  const DistortionMesh &mesh = corrector.GetMesh();
  ASSERT_NE(mesh.vertexBuffer, nullptr);
  ASSERT_NE(mesh.indexBuffer, nullptr);
  EXPECT_EQ(mesh.vertexCount, 561u);
  EXPECT_EQ(mesh.primitiveCount, 1024u);

  IDirect3DTexture9 *source = nullptr, *destination = nullptr;
  ASSERT_EQ(device->CreateTexture(1280, 720, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &source, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateTexture(1280, 720, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &destination,
                                  nullptr),
            D3D_OK);
  // Blending on and an additive colour stage differ from Direct3D's defaults, so a corrector that
  // reset the states to defaults, instead of restoring them, would fail here.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  IDirect3DSurface9 *targetBefore = nullptr, *depthBefore = nullptr;
  // Each Get call adds a reference, even when it returns the same surface again, so all four
  // pointers are released at the end.
  device->GetRenderTarget(0, &targetBefore);
  device->GetDepthStencilSurface(&depthBefore);
  D3DVIEWPORT9 viewportBefore = {};
  device->GetViewport(&viewportBefore);
  TakeCount("");

  corrector.Correct(source, destination);
  int draws = 0, scenes = 0;
  for (const std::string &line : lines) {
    draws += line.find("DrawIndexedPrimitive") != std::string::npos;
    scenes += line.find("BeginScene") != std::string::npos;
  }
  EXPECT_EQ(draws, 1);
  // Correct opens no scene of its own. Direct3D 9 scenes do not nest, so a caller can use it
  // inside a scene that is already open.
  EXPECT_EQ(scenes, 0);

  IDirect3DSurface9 *targetAfter = nullptr, *depthAfter = nullptr;
  device->GetRenderTarget(0, &targetAfter);
  device->GetDepthStencilSurface(&depthAfter);
  EXPECT_EQ(targetAfter, targetBefore);
  EXPECT_EQ(depthAfter, depthBefore);
  DWORD value = 0;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(TRUE));
  device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
  device->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
  device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));
  IDirect3DBaseTexture9 *bound = nullptr;
  device->GetTexture(0, &bound);
  // The test bound no texture to stage 0, so null is the earlier state. A source left bound would
  // also keep a reference on the device.
  EXPECT_EQ(bound, nullptr);
  D3DVIEWPORT9 viewportAfter = {};
  device->GetViewport(&viewportAfter);
  EXPECT_EQ(viewportAfter.Width, viewportBefore.Width);
  EXPECT_EQ(viewportAfter.Height, viewportBefore.Height);
  // The guard is for a device without a depth surface, where the pointers stay null.
  for (IDirect3DSurface9 *s : {targetBefore, depthBefore, targetAfter, depthAfter})
    if (s != nullptr) s->Release();
  source->Release();
  destination->Release();
}

}  // namespace

}  // namespace media_test
