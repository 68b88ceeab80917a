// The play primitives: the render-target bracket, the priority rule and
// the vertex buffer of the pop-up primitive, the beam and digit names, the
// FX beams' strongest request, and the long-note and FX-chip layouts.
#include <gtest/gtest.h>

#include <cstring>

#include "field/field-fixture.h"
#include "ixa-layer.h"
#include "play-field.h"
#include "play-primitives.h"
#include "app-debug-trace.h"
#include "tl2d-layer.h"

namespace {

using field_test::FieldTest;

// Reads the priority back from the player through the primitive's layer id, so the tests see the
// value that took effect and not the one handed to SetPriority.
int16_t PlayerPriority(const TL2D::CPrimitiveBase &p) {
  ixa_layer_info info = {};
  EXPECT_EQ(ixa_layer_get_info((int32_t)p.GetLayerId(), &info), 0);
  return info.priority;
}

using field_Primitives = FieldTest;

TEST_F(field_Primitives, BracketOnAnInactiveRecordDrawsNothingIntoTheTexture) {
  RenderTargetRecord record;
  ASSERT_TRUE(TL2D::RenderTargetCreate(&record.target, 64, 64, 21, 0));
  record.clear = true;
  auto *begin = new TL2D::CRenderTexturePrimBegin(&record);
  auto *end = new TL2D::CRenderTexturePrimEnd(&record);
  begin->Create(10, 0);
  end->Create(10, 1);
  const TL2D::QuadPosition at = {{{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}}};
  for (bool active : {false, true}) {
    // Set again on each pass because the drawn pair leaves it false; one activation lasts for one
    // begin and end.
    record.active = active;
    ASSERT_GE(end->AddQuad(record.target.texture, TL2D::kQuadKeep, &at, nullptr, nullptr), 0);
    // Drops the calls recorded so far, so the counts below cover just the two draws.
    Forget();
    begin->Draw();
    end->Draw();
    EXPECT_EQ(Count("SetRenderTarget"), active ? 2 : 0) << active;
    EXPECT_EQ(Count("Clear"), active ? 1 : 0) << active;
    // The end still shows the texture.
    EXPECT_EQ(Count("DrawPrimitiveUP"), 1) << active;
    EXPECT_FALSE(record.active);
    // Without this the quad of the first pass would still be held when the second adds its own.
    end->ReleaseAllQuads();
  }
  delete end;
  delete begin;
}

TEST_F(field_Primitives, NamesAndPriorities) {
  EXPECT_STREQ(GetBeamName(0), "beam_damage");
  EXPECT_STREQ(GetBeamName(2), "beam_critical");
  EXPECT_STREQ(GetBeamName(3), "");
  EXPECT_STREQ(GetBeamName(-1), "");
  // The last decimal digit picks the name, so 13 gives 3. In the unsigned case below, 4294967295
  // leaves 5.
  EXPECT_STREQ(ScoreDigit_GetName(13), "score_m03");
  EXPECT_STREQ(ScoreDigit_GetNameB(9), "score_mb09");
  // Read as unsigned: -1 is 4294967295.
  EXPECT_STREQ(ScoreDigit_GetName(-1), "score_m05");

  auto *pop = new cPopPrim;
  ASSERT_TRUE(pop->Create());
  // Given values up to 200 reach the player as 210 minus the value (150 gives 60, 0 gives 210),
  // which reverses their order; 201 passes through unchanged.
  const struct {
    int32_t given;
    int16_t player;
  } rows[] = {{150, 60}, {200, 10}, {201, 201}, {0, 210}};
  for (const auto &r : rows) {
    pop->SetPriority(r.given);
    EXPECT_EQ(PlayerPriority(*pop), r.player) << r.given;
  }
  delete pop;
}

TEST_F(field_Primitives, TheFiftyFirstPopUpIsDroppedAndTheRenderStartsOver) {
  auto *pop = new cPopPrim;
  ASSERT_TRUE(pop->Create());
  // AddPop answers the index of the new pop-up, counting from 0, or -1 once kPops are held.
  for (int32_t i = 0; i < cPopPrim::kPops; i++) EXPECT_EQ(pop->AddPop(100, 100, 1, 1), i);
  EXPECT_EQ(pop->AddPop(100, 100, 1, 1), -1);
  std::vector<std::string> trace = ReadDeveloperTrace();
  ASSERT_FALSE(trace.empty());
  // The trace text names Draw, yet it is the refused AddPop that writes it: Draw has not run at
  // this point.
  EXPECT_NE(trace.back().find("cGameGeoTex::cPopPrim::Draw 293, 50"), std::string::npos);
  Forget();
  pop->Draw();
  // All the pop-ups go out in a single draw call, and drawing empties the list, so the next AddPop
  // answers 0 again.
  EXPECT_EQ(Count("DrawPrimitive TRIANGLELIST"), 1);
  EXPECT_EQ(pop->GetCount(), 0);
  // Centred on its x, its foot on its y.
  ASSERT_TRUE(pop->Lock());
  EXPECT_EQ(pop->AddPop(384, 700, 1, 2), 0);
  PlayVertex quad[kVerticesPerQuad];
  IDirect3DVertexBuffer9 *buffer = nullptr;
  UINT offset = 0, stride = 0;
  pop->Unlock();
  pop->Draw();
  // Draw leaves its vertex buffer bound to stream 0, which gives the test a way to the written
  // vertices. GetStreamSource adds a reference, hence the Release below.
  ASSERT_EQ(device()->GetStreamSource(0, &buffer, &offset, &stride), D3D_OK);
  ASSERT_NE(buffer, nullptr);
  void *data = nullptr;
  ASSERT_EQ(buffer->Lock(0, sizeof quad, &data, D3DLOCK_READONLY), D3D_OK);
  std::memcpy(quad, data, sizeof quad);
  buffer->Unlock();
  buffer->Release();
  // For x 384 the quad runs from 84 to 683, and for y 700 from 684 down to 700. Vertex 1 lies on
  // the right edge, vertex 2 on the bottom one.
  EXPECT_FLOAT_EQ(quad[0].x, 384 - 300);
  EXPECT_FLOAT_EQ(quad[1].x, 384 + 299);
  EXPECT_FLOAT_EQ(quad[0].y, 700 - 16);
  EXPECT_FLOAT_EQ(quad[2].y, 700);
  delete pop;
}

TEST_F(field_Primitives, FxBeamsShowTheStrongestRequestOfAFrame) {
  FxBeams beams;
  CreateFxBeams(&beams, 16);
  ASSERT_NE(beams.layers[0], nullptr);
  RequestFxBeam(&beams, 0, 2);
  RequestFxBeam(&beams, 0, 1);
  // The later, weaker request 1 must not replace the 2 already pending.
  EXPECT_EQ(beams.pending[0], 2);
  UpdateFxBeams(&beams);
  EXPECT_EQ(beams.layers[0]->GetCurrentFrame(), beams.frames[2]);
  EXPECT_TRUE(beams.layers[0]->IsVisible());
  // The update consumes the request; otherwise it would be applied again on the next frame.
  EXPECT_EQ(beams.pending[0], kFxBeamNone);
  // The other side had no request: still stopped and hidden at the end.
  EXPECT_EQ(beams.layers[1]->GetCurrentFrame(), beams.frames[3]);
  EXPECT_FALSE(beams.layers[1]->IsVisible());
  // A frame without a request leaves the beam as it was.
  beams.layers[0]->SetFrame(beams.frames[1], true, false);
  UpdateFxBeams(&beams);
  EXPECT_EQ(beams.layers[0]->GetCurrentFrame(), beams.frames[1]);
  // Off is a request of its own and hides the beam, unlike no request at all, which changes
  // nothing.
  RequestFxBeam(&beams, 0, kFxBeamOff);
  UpdateFxBeams(&beams);
  EXPECT_FALSE(beams.layers[0]->IsVisible());
  ReleaseFxBeams(&beams);
}

TEST_F(field_Primitives, LongNoteCapAndBody) {
  const float capHalf = 20;
  cShortLong::Quad q[2];
  // The head below 1498: no cap, the body stops at 1498.
  ASSERT_EQ(cShortLong::Layout(0, 1520, 300, 0, false, capHalf, 10, q), 1);
  EXPECT_EQ(q[0].picture, 1);
  EXPECT_FLOAT_EQ(q[0].bottom, 1498);
  // The top is still measured from the real head, 1520 - 300 = 1220, and not from the clamped
  // bottom.
  EXPECT_FLOAT_EQ(q[0].top, 1220);
  // Shorter than half the cap: the cap alone.
  ASSERT_EQ(cShortLong::Layout(1, 800, 15, 2, false, capHalf, 10, q), 1);
  // Picture 0 is the cap. The length 15 is below capHalf, so the cap is cut to end at 800 - 15 =
  // 785.
  EXPECT_EQ(q[0].picture, 0);
  EXPECT_FLOAT_EQ(q[0].top, 785);
  EXPECT_FLOAT_EQ(q[0].left, 262);
  EXPECT_FLOAT_EQ(q[0].right, 370);
  // A long one: cap and body in the look's picture, narrow lanes inset.
  ASSERT_EQ(cShortLong::Layout(3, 800, 200, 3, true, capHalf, 10, q), 2);
  EXPECT_FLOAT_EQ(q[0].left, 545.5f);
  EXPECT_FLOAT_EQ(q[1].right, 626.5f);
  // The body's picture is the look plus one: look 3 gives 4, as look 0 gave 1 above.
  EXPECT_EQ(q[1].picture, 4);
  // The body starts half a cap above the head, 800 - 20 = 780, and ends at 800 - 200 = 600.
  EXPECT_FLOAT_EQ(q[1].bottom, 780);
  EXPECT_FLOAT_EQ(q[1].top, 600);
  // Two quads or fewer left: the body does not fit and nothing is added.
  EXPECT_EQ(cShortLong::Layout(3, 800, 200, 3, true, capHalf, 2, q), 0);
}

TEST_F(field_Primitives, FxChipSoundPictureFollowsLssType) {
  // Types outside 0 to 5 fall back to "long_short_oto2", not to the picture of type 0.
  EXPECT_STREQ(cLongShortPrim::SoundPictureName(-1), "long_short_oto2");
  EXPECT_STREQ(cLongShortPrim::SoundPictureName(6), "long_short_oto2");
  EXPECT_STREQ(cLongShortPrim::SoundPictureName(0), "long_short_oto");
  EXPECT_STREQ(cLongShortPrim::SoundPictureName(5), "long_short_oto6");
  auto *chips = new cLongShortPrim;
  chips->Create(10, 4);
  ASSERT_TRUE(chips->IsCreated());
  ASSERT_TRUE(chips->Lock());
  // The limit 1536 itself is still accepted; half a unit beyond it, or below 0, the chip is
  // refused with 0.
  EXPECT_EQ(chips->AddChip(0, 1536.0f, 1, 1, true), 1);
  EXPECT_EQ(chips->AddChip(1, 1536.5f, 1, 1, false), 0);
  EXPECT_EQ(chips->AddChip(1, -0.5f, 1, 1, false), 0);
  chips->Unlock();
  delete chips;
}

TEST_F(field_Primitives, ObjectResetGivesTheIdentity) {
  cObjBase object;
  object.px = 3, object.rz = 0.5f, object.sy = 2;
  object.UpdateWorldMatrix();
  // Proves the matrix had moved away from the identity, as the check after Reset would otherwise
  // pass without Reset doing anything.
  EXPECT_NE(object.world._41, 0.0f);
  // Reset has to rebuild the world matrix itself, since no UpdateWorldMatrix follows it here.
  object.Reset();
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(object.world.m[r][c], r == c ? 1.0f : 0.0f);
  cGeoParm a, b;
  a.px = 1, a.sx = 2;
  b.px = 2, b.sx = 3;
  // Combining adds positions (1 + 2 = 3) but multiplies scales (2 * 3 = 6).
  cGeoParm sum = a.Combine(b);
  EXPECT_FLOAT_EQ(sum.px, 3);
  EXPECT_FLOAT_EQ(sum.sx, 6);
}

}  // namespace
