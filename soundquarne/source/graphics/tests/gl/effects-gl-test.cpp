// A band mask, a render intercept and particles in one frame on the
// headless GL executor against a reference picture, and the off-screen
// target drawn back turned a quarter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "read_target.h"
#include "tl2d-band-target.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-particle.h"
#include "tl2d-primitive.h"
#include "tl2d-render-intercept.h"
#include "tl2d-render-texture.h"
#include "tl2d-texture-prim.h"

namespace {

constexpr UINT kEffectsScreen = 256;
constexpr uint32_t kEffectsBackground = 0xFF202020u;

// Pixels lie row after row without padding. Nothing checks the range, so x and y must stay from 0
// to 255.
uint32_t At(const std::vector<uint32_t> &frame, int x, int y) {
  return frame[static_cast<size_t>(y) * kEffectsScreen + static_cast<size_t>(x)];
}

class EffectsGlTest : public tl2d_test::GlEngineTest {
 protected:
  EffectsGlTest() : GlEngineTest(kEffectsScreen) {}

  // 4 x 4 opaque white.
  IDirect3DTexture9 *White() {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(
        device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are Pitch bytes apart, which may be more than the 16 bytes of four texels, so the row
    // is found in bytes before the cast.
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 4; x++)
        reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
            0xFFFFFFFFu;
    texture->UnlockRect(0);
    // The caller takes over the reference and has to release it.
    return texture;
  }
};

TEST_F(EffectsGlTest, AMaskAnInterceptAndParticlesMatchTheirReference) {
  // The band 60..69 shows only inside the triangle over its box's corner.
  TL2D::CBoxFillPrim masked;
  masked.Create(65, 1);
  masked.AddBox(8, 8, 112, 112, {1, 0, 0, 1});
  masked.Update();
  TL2D::CPriorityRangeMask mask;
  // The upper bound is exclusive: 60 and 70 cover 60 to 69, and the box at 65 falls inside.
  ASSERT_TRUE(mask.CreateMask(kEffectsScreen, kEffectsScreen, 60, 70));
  // The slanted edge runs where x + y is 128. The point 20, 20 sums to 40 and shows, while 100,
  // 100 sums to 200 and is cut although the box covers it.
  mask.AddTriangle(8, 8, 120, 8, 8, 120);

  // The box at 95 is captured and shown again, twice its size, lower down.
  TL2D::CBoxFillPrim captured;
  captured.Create(95, 2);
  captured.AddBox(136, 8, 32, 32, {0, 1, 0, 1});
  captured.AddBox(144, 16, 16, 16, {1, 1, 1, 1});
  captured.Update();
  TL2D::CRenderIntercept intercept;
  ASSERT_TRUE(intercept.Setup());
  intercept.clearColor = 0xFF000080u;
  // Corners go top left, top right, bottom left, bottom right, both here and in the texels. The 32
  // pixel source becomes 64 pixels, so the white box, 8 pixels in from the green one's corner,
  // lands 16 in and covers 152 to 184. That is why 168, 168 is white and 140, 140 green.
  const TL2D::QuadPosition shown = {{{136, 136, 0}, {200, 136, 0}, {136, 200, 0}, {200, 200, 0}}};
  const TL2D::QuadTexels part = {136, 8, 168, 8, 136, 40, 168, 40};
  intercept.display->SetPriority(20);
  ASSERT_GE(intercept.display->AddQuad(intercept.texture, TL2D::kQuadKeep, &shown, nullptr, &part),
            0);
  intercept.Activate();

  // Three overlapping particles, the newest in front.
  IDirect3DTexture9 *white = White();
  ParticleEmitter::CParticleEmitter emitter(8);
  emitter.SetTexture(40, white);
  emitter.AddSourceRect(0, 0, 4, 4, 0, 0);
  const float colors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; i++) {
    ParticleEmitter::CParticle *particle = emitter.NewParticle(0);
    // Four texels at scale 6 make 24 pixels around the centre. With centres at 40, 56 and 72 the
    // particles span 28 to 52, 44 to 68 and 60 to 84, so x 50 lies in the first two and x 66 in
    // the last two.
    particle->channels[ParticleEmitter::kChannelX].value = 40.0f + 16.0f * i;
    particle->channels[ParticleEmitter::kChannelY].value = 200.0f;
    particle->channels[ParticleEmitter::kChannelScaleX].value = 6.0f;
    particle->channels[ParticleEmitter::kChannelScaleY].value = 6.0f;
    particle->channels[ParticleEmitter::kChannelRed].value = colors[i][0];
    particle->channels[ParticleEmitter::kChannelGreen].value = colors[i][1];
    particle->channels[ParticleEmitter::kChannelBlue].value = colors[i][2];
  }

  device->Clear(0, nullptr, D3DCLEAR_TARGET, kEffectsBackground, 1.0f, 0);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  ASSERT_EQ(frame.size(), static_cast<size_t>(kEffectsScreen * kEffectsScreen));

  EXPECT_EQ(At(frame, 20, 20), 0xFFFF0000u) << "inside the mask";
  EXPECT_EQ(At(frame, 100, 100), kEffectsBackground) << "the band outside the mask";
  EXPECT_EQ(At(frame, 150, 12), kEffectsBackground) << "the captured band is not on screen";
  EXPECT_EQ(At(frame, 140, 140), 0xFF00FF00u);
  EXPECT_EQ(At(frame, 168, 168), 0xFFFFFFFFu);
  EXPECT_EQ(At(frame, 50, 200), 0xFF00FF00u) << "the second particle covers the first";
  EXPECT_EQ(At(frame, 66, 200), 0xFF0000FFu);
  EXPECT_TRUE(MatchesGolden("tl2d_effects", frame, kEffectsScreen, kEffectsScreen, kClass2D));
  white->Release();
  masked.Destroy();
  captured.Destroy();
}

TEST_F(EffectsGlTest, TheOffscreenTargetComesBackTurnedAQuarter) {
  TL2D::OffscreenTarget target;
  TL2D::OffscreenTarget_Create(&target, device, kEffectsScreen, kEffectsScreen);
  // The creating call's result is not looked at, so the surface shows whether it worked.
  ASSERT_NE(target.surface, nullptr);
  // What is drawn from here to BeginScreen goes into the target; after that, Draw puts the
  // target's picture on the screen.
  TL2D::OffscreenTarget_BeginOffscreen(&target);
  // Half the width and half the height of a 1080 x 1920 picture, so one quarter turns red and the
  // other samples below must be black.
  const RECT topLeft = {0, 0, 540, 960};
  ASSERT_EQ(device->ColorFill(target.surface, &topLeft, 0xFFFF0000u), D3D_OK);
  TL2D::OffscreenTarget_BeginScreen(&target);
  TL2D::OffscreenTarget_Draw(&target);
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  // Turned by a quarter clockwise, the picture's top-left lands top right.
  EXPECT_EQ(At(frame, 192, 64), 0xFFFF0000u);
  EXPECT_EQ(At(frame, 64, 64), 0xFF000000u);
  EXPECT_EQ(At(frame, 192, 192), 0xFF000000u);

  // The other turn brings the picture's top left to the bottom left. The target still holds its
  // picture, so only the screen part is repeated.
  TL2D::OffscreenTarget_ToggleRotation(&target);
  TL2D::OffscreenTarget_BeginScreen(&target);
  TL2D::OffscreenTarget_Draw(&target);
  frame = ReadBackBuffer(device);
  EXPECT_EQ(At(frame, 64, 192), 0xFFFF0000u);
  EXPECT_EQ(At(frame, 192, 64), 0xFF000000u);
  TL2D::OffscreenTarget_Release(&target);
}

}  // namespace
