/*
 * Checks that the layer wrapper passes its settings on to the player and that drawing follows the
 * priorities set through it. Each fixture test starts with one movie layer, changes it through the
 * wrapper and mostly reads the result back from the player by layer or clip id. Two tests add
 * hooks and take them off again before they end. The colour test at the end needs no engine and
 * checks the conversion to and from bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-layer.h"
#include "tl2d-clip-raw.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-render-hooks.h"
#include "tl2d-shape-draw.h"

namespace {

std::vector<std::string> g_layerEvents;

class LayerBaseTest : public tl2d_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_layerEvents.clear();
    layer = MovieLayer();
  }
  // Asks the player for the flags rather than the wrapper. The record starts zeroed, so a failed
  // query reads as no flags.
  uint32_t Flags(const TL2D::CLayerBase &l) {
    ixa_layer_info info = {};
    ixa_layer_get_info(l.GetLayerId(), &info);
    return info.flags;
  }

  tl2d_test::TestLayer *layer = nullptr;
};

// Priorities from 0 to 200 become 210 minus the value, so 150 gives 60; 201 and -1 lie outside and
// pass through unchanged. GetPriority returns the player's number, not the one that was set.
TEST_F(LayerBaseTest, PrioritiesMapToThePlayersOrder) {
  const struct {
    int32_t priority, player;
  } cases[] = {{0, 210}, {200, 10}, {150, 60}, {201, 201}, {-1, -1}};
  for (const auto &c : cases) {
    EXPECT_EQ(TL2D::ToPlayerPriority(c.priority), c.player) << c.priority;
    layer->SetPriority(c.priority);
    EXPECT_EQ(layer->GetPriority(), c.player) << c.priority;
  }
  EXPECT_EQ(TL2D::ToTL2DPriority(60), 150);
}

TEST_F(LayerBaseTest, AlignMovesTheOriginOverTheLayersSize) {
  layer->SetSize(300, 100);
  // An origin that matches none of the expected ones, so the first case shows that SetAlign
  // replaced it.
  layer->SetOrigin(7, 9);
  const struct {
    int32_t horizontal, vertical;
    // For a size of 300 x 100, the code 3 is the middle (150, 50), horizontal 1 and 2 are the left
    // and right edge, vertical 1 and 2 the top and bottom. The row {0, 0} expects the same 0, 100
    // as the row before it.
    float x, y;
  } cases[] = {{3, 3, 150, 50}, {1, 2, 0, 100}, {0, 0, 0, 100}, {2, 1, 300, 0}};
  for (const auto &c : cases) {
    layer->SetAlign(c.horizontal, c.vertical);
    // No case expects -1, so a GetOrigin that wrote nothing would fail.
    float x = -1, y = -1;
    layer->GetOrigin(&x, &y);
    EXPECT_EQ(x, c.x) << c.horizontal << "," << c.vertical;
    EXPECT_EQ(y, c.y) << c.horizontal << "," << c.vertical;
  }
}

TEST_F(LayerBaseTest, FlagsAndModes) {
  layer->SetVisible(true);
  layer->SetLayerBit11(true);
  EXPECT_TRUE(layer->IsVisible());
  // 0x801 is bit 0, the visible flag, together with bit 11.
  EXPECT_EQ(Flags(*layer) & 0x801u, 0x801u);
  // Each mode owns a pair of bits: 0x1100 for A and 0xC000 for B. The mask takes in both, so going
  // from mode 1 to 2 must also clear the bit of mode 1, and mode 0 clears the pair.
  const struct {
    int32_t mode;
    uint32_t a, b;
  } modes[] = {{1, 0x100, 0x8000}, {2, 0x1000, 0x4000}, {0, 0, 0}};
  for (const auto &m : modes) {
    layer->SetLayerModeA(m.mode);
    layer->SetLayerModeB(m.mode);
    EXPECT_EQ(Flags(*layer) & 0x1100u, m.a) << m.mode;
    EXPECT_EQ(Flags(*layer) & 0xC000u, m.b) << m.mode;
  }
  layer->SetLayerModeA(3);  // ignored
  EXPECT_EQ(Flags(*layer) & 0x1100u, 0u);
  layer->SetSubPriority(16);  // ignored
  layer->SetSubPriority(4);
  ixa_layer_info info = {};
  ixa_layer_get_info(layer->GetLayerId(), &info);
  // The sub-priority is what the player calls the layer's group.
  EXPECT_EQ(info.group, 4);
}

TEST_F(LayerBaseTest, ColoursAndScales) {
  layer->SetMultiplyColorPercent(50, 1, 1, 1);
  layer->SetScale(2.0f, 3.0f);
  float scale[2] = {};
  // SetScale acts on the root clip, so it is read from there as two floats; SetLayerScale further
  // down changes the layer's own matrix.
  TL2D::GetClipValueById(layer->GetRootClip()->GetId(), 0x1003, scale);
  EXPECT_EQ(scale[0], 2.0f);
  EXPECT_EQ(scale[1], 3.0f);
  layer->SetLayerScale(2.0f, 4.0f);
  ixa_layer_info info = {};
  ixa_layer_get_info(layer->GetLayerId(), &info);
  EXPECT_EQ(info.matrix[0], 2.0f);
  EXPECT_EQ(info.matrix[3], 4.0f);
  layer->SetPosition(5, 6);
  ixa_layer_get_info(layer->GetLayerId(), &info);
  // Entries 4 and 5 of the matrix hold the position, 0 and 3 the scale.
  EXPECT_EQ(info.matrix[4], 5.0f);
  EXPECT_EQ(info.matrix[5], 6.0f);
}

TEST_F(LayerBaseTest, EffectBlockAndPriorityReset) {
  layer->SetEffectParam(3);
  layer->SetEffectColor(1, 2, 3);
  EXPECT_EQ(layer->GetEffectBlock().index, 3);
  EXPECT_EQ(layer->GetEffectBlock().parameters[2], 3.0f);
  layer->SetEffectPointers(nullptr, layer);
  // Setting the pointers switches the effect to the callback kind, even with a null first pointer,
  // and replaces index 3.
  EXPECT_EQ(layer->GetEffectBlock().index, TL2D::kEffectCallback);
  // Besides setting the priority, 210 - 20 = 190, this takes the layer back to effect 0.
  layer->InitPriority(20);
  EXPECT_EQ(layer->GetEffectBlock().index, 0);
  EXPECT_EQ(layer->GetPriority(), 190);
}

TEST_F(LayerBaseTest, DestroyLeavesALayerThePlayerFreedAlone) {
  int32_t id = layer->GetLayerId();
  // The layer is freed behind the wrapper's back, which keeps the stale id. The second layer is
  // created before Destroy, so a Destroy that acted on that id could be noticed by harm to the
  // other layer or by a logged line.
  TL2D::FreeLayerById(id);
  EXPECT_FALSE(TL2D::IsLayerIdValid(id));
  tl2d_test::TestLayer *other = MovieLayer();
  tl2d_test::LogCapture log;
  layer->Destroy();
  EXPECT_FALSE(layer->IsValid());
  EXPECT_EQ(layer->GetRootClip()->GetId(), TL2D::kNoClip);
  EXPECT_TRUE(TL2D::IsLayerIdValid(other->GetLayerId()));
  EXPECT_TRUE(log.Lines().empty());
}

// A player layer drawn by a function, named by its TL2D priority.
void NoteLayerDrawn(void *user, const TL2D::ShapeDrawCall &) {
  g_layerEvents.push_back("layer " + std::to_string(reinterpret_cast<intptr_t>(user)));
}
void NoteLevelBefore(void *, int32_t level, const TL2D::RenderHookEntry *) {
  if (level == 100) g_layerEvents.push_back("before 100");
}
void NoteLevelAfter(void *, int32_t level, const TL2D::RenderHookEntry *) {
  if (level == 100) g_layerEvents.push_back("after 100");
}

TEST_F(LayerBaseTest, LevelHooksRunBetweenLayersOfTheirPriority) {
  // The fixture's movie layer goes first, leaving the three function layers as the ones under
  // test.
  layer->Destroy();
  std::vector<TL2D::ShapeDrawFunction> blocks;
  // Each layer is given the address of its vector element, so the three pushes must not
  // reallocate.
  blocks.reserve(3);
  tl2d_test::TestLayer drawn[3];
  // Created in an order unlike the drawing order, so creation order alone cannot give the expected
  // list.
  const int32_t priorities[] = {50, 150, 100};
  for (int i = 0; i < 3; i++) {
    drawn[i].Bind(ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeFunction), nullptr));
    drawn[i].SetPriority(priorities[i]);
    blocks.push_back({&NoteLayerDrawn, reinterpret_cast<void *>(static_cast<intptr_t>(priorities[i]))});
    ixa_layer_send_data(drawn[i].GetLayerId(), &blocks.back(), sizeof(blocks.back()));
  }
  TL2D::AddBeforeLevelHook(0, nullptr, &NoteLevelBefore);
  TL2D::AddAfterLevelHook(0, nullptr, &NoteLevelAfter);
  TL2D::DrawGroup(0);
  EXPECT_EQ(g_layerEvents, (std::vector<std::string>{"layer 150", "before 100", "layer 100", "after 100", "layer 50"}));
  TL2D::RemoveBeforeLevelHook(0, nullptr, &NoteLevelBefore);
  TL2D::RemoveAfterLevelHook(0, nullptr, &NoteLevelAfter);
  for (tl2d_test::TestLayer &l : drawn) l.Destroy();
}

TEST_F(LayerBaseTest, AGroupsMarkerLayerCarriesTheGroupInItsKind) {
  // Kept in a variable so that adding and removing pass the same function pointer, which is how a
  // registration is found again.
  TL2D::GroupHook hook = [](void *) {};
  TL2D::AddGroupBeginHook(3, nullptr, hook);
  int32_t marker = TL2D::GetRenderHookMarkerLayer(3);
  ASSERT_GT(marker, 0);
  int32_t kind = 0;
  ASSERT_GE(TL2D::GetClipValueById(ixa_mc_get_id(marker, "/"), 0x101A, &kind), 0);
  // The group sits above the low 11 bits and the marker's own code in them: 3 * 2048 + 11 = 6155.
  EXPECT_EQ(kind, 3 * 2048 + 11);
  EXPECT_TRUE(TL2D::RemoveGroupBeginHook(3, nullptr, hook));
}

TEST(ColorTest, ByteFormsTruncate) {
  TL2D::Color color(1.0f, 0.5f, 0.0f, 1.0f);
  // 0.5 * 255 is 127.5 and is cut to 127, or 0x7F, not rounded to 0x80.
  EXPECT_EQ(color.ToArgb(), 0xFFFF7F00u);
  uint8_t bytes[4];
  color.ToBgra(bytes);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 127);
  EXPECT_EQ(bytes[2], 255);
  TL2D::Color back = TL2D::Color::FromBgra(bytes);
  EXPECT_EQ(back.red, 1.0f);
  // Green adds up to 0.5 + 0.75 = 1.25, and Clamped brings it back to 1. The sum itself may leave
  // the range.
  TL2D::Color sum = (color + TL2D::Color::FromGrey(0.75f)).Clamped();
  EXPECT_EQ(sum.green, 1.0f);
  EXPECT_EQ(TL2D::Color::FromAlpha(0.25f).red, 1.0f);
  EXPECT_EQ(TL2D::Color::QcDefault().ToArgb(), 0xD0000000u);
}

}  // namespace
