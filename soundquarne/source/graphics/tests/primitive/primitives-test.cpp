/*
 * Checks the line, box and filled-box lists and the custom render primitive, each of which draws
 * through a layer of its own. Create makes the layer and sets the capacity, the Add calls append
 * records until the list is full, and Update commits them for the next render. The tests look at
 * the records, the layer's info, captured log warnings and the device's recorded draw lines.
 * Layers belong to the engine, so the tests also destroy primitives after it has stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ixa-layer.h"
#include "tl2d-common.h"
#include "tl2d-running-engine-fixture.h"
#include "tl2d-fixture.h"
#include "tl2d-primitive.h"

namespace {

const TL2D::PrimitiveColor kRed = {1.0f, 0.0f, 0.0f, 1.0f};
const TL2D::PrimitiveColor kGreen = {0.0f, 1.0f, 0.0f, 1.0f};
const TL2D::PrimitiveColor kBlue = {0.0f, 0.0f, 1.0f, 1.0f};
const TL2D::PrimitiveColor kGrey = {0.5f, 0.5f, 0.5f, 0.5f};

class PrimitivesTest : public tl2d_test::RunningEngineTest {
 protected:
  // Asks the layer system itself, so a test sees what reached the layer and not what the primitive
  // remembers.
  ixa_layer_info Info(const TL2D::CPrimitiveBase &primitive) {
    ixa_layer_info info = {};
    EXPECT_GE(ixa_layer_get_info(static_cast<int32_t>(primitive.GetLayerId()), &info), 0);
    return info;
  }
};

// Records a draw_shape call back to it.
class NotingRenderPrim : public TL2D::CRenderPrim {
 public:
  // Keeps only the first id, enough to tell which layer render kind made the call.
  void Draw(const TL2D::ShapeDrawCall &call) override { shapes.push_back(call.ids[0]); }
  std::vector<uint32_t> shapes;
};

struct PriorityCase {
  int32_t priority;
  int16_t player;
};

// Priorities 0 to 200 are turned round as 210 - p: 200 gives 10 and 0 gives 210. Values outside
// that range, here 201 and -1, pass unchanged.
TEST_F(PrimitivesTest, CreateMapsPrioritiesAndMarksTheLayer) {
  const PriorityCase cases[] = {{200, 10}, {0, 210}, {201, 201}, {-1, -1}};
  for (const PriorityCase &c : cases) {
    TL2D::CLinePrim lines;
    lines.Create(c.priority, 4);
    ASSERT_TRUE(lines.IsValid());
    ixa_layer_info info = Info(lines);
    EXPECT_EQ(info.priority, c.player) << c.priority;
    EXPECT_EQ(info.flags & 0x1800u, 0x1000u) << c.priority;
  }
}

TEST_F(PrimitivesTest, LineListRefusesPastItsCapacityUntilCleared) {
  TL2D::CLinePrim lines;
  lines.Create(100, 2);
  tl2d_test::LogCapture log;
  lines.AddLine(0, 0, 10, 10, kRed);
  lines.AddLine(0, 0, 10, 10, kRed, kGreen);
  // The third line meets a capacity of 2: it is dropped with one warning and the stored two stay.
  lines.AddLine(0, 0, 10, 10, kRed);
  EXPECT_EQ(lines.GetCount(), 2);
  EXPECT_EQ(log.Count("W:TL2D: LinePrimの登録可能数を超えています。"), 1);
  // The second colour belongs to the line's far end.
  EXPECT_EQ(lines.GetRecords()[1].ends[1].color, 0xFF00FF00u);
  lines.Clear();
  lines.AddLine(1, 2, 3, 4, kBlue);
  lines.AddLine(1, 2, 3, 4, kBlue);
  EXPECT_EQ(lines.GetCount(), 2);
  // Still the one warning from before, since Clear made room for both new lines.
  EXPECT_EQ(log.Count("LinePrimの登録可能数を超えています。"), 1);
}

TEST_F(PrimitivesTest, BoxListHoldsFourLinesABoxAndRefusesLineByLine) {
  TL2D::CBoxPrim boxes;
  boxes.Create(100, 3);
  // Capacity counts lines, not boxes: 3 * 4 = 12.
  EXPECT_EQ(boxes.GetCapacity(), 12);
  tl2d_test::LogCapture log;
  for (int i = 0; i < 3; i++) boxes.AddBox(10, 20, 30, 40, kRed);
  EXPECT_EQ(log.Count("LinePrimの登録可能数を超えています。"), 0);
  boxes.AddBox(0, 0, 1, 1, kRed);
  EXPECT_EQ(boxes.GetCount(), 12);
  // Each of the fourth box's lines is refused, and warned about, by itself.
  EXPECT_EQ(log.Count("W:TL2D: LinePrimの登録可能数を超えています。"), 4);

  // Four colours: top TL to TR, right TR to BR, bottom BR to BL, left BL to TL.
  boxes.Clear();
  boxes.AddBox(10, 20, 30, 40, kRed, kGreen, kBlue, kGrey);
  struct End {
    float x, y;
    uint32_t color;
  };
  // The colour arguments run down the left side and then down the right: top left, bottom left,
  // top right, bottom right. Grey's 0.5 packs to 7F in all four components.
  const uint32_t tl = 0xFFFF0000u, bl = 0xFF00FF00u, tr = 0xFF0000FFu, br = 0x7F7F7F7Fu;
  // The box is given as position and size, so the right edge is 10 + 30 = 40 and the bottom 20 +
  // 40 = 60.
  const End expected[8] = {{10, 20, tl}, {40, 20, tr}, {40, 20, tr}, {40, 60, br},
                           {40, 60, br}, {10, 60, bl}, {10, 60, bl}, {10, 20, tl}};
  for (int i = 0; i < 8; i++) {
    const TL2D::ScreenVertex &v = boxes.GetRecords()[i / 2].ends[i % 2];
    EXPECT_EQ(v.x, expected[i].x) << i;
    EXPECT_EQ(v.y, expected[i].y) << i;
    EXPECT_EQ(v.color, expected[i].color) << i;
  }
}

TEST_F(PrimitivesTest, BoxFillWritesTwoTrianglesInCornerOrder) {
  TL2D::CBoxFillPrim fill;
  fill.Create(50, 1);
  fill.AddBox(10, 20, 30, 40, kRed, kGreen, kBlue, kGrey);
  ASSERT_EQ(fill.GetCount(), 1);
  struct Vertex {
    float x, y;
    uint32_t color;
  };
  const uint32_t tl = 0xFFFF0000u, bl = 0xFF00FF00u, tr = 0xFF0000FFu, br = 0x7F7F7F7Fu;
  // Both triangles share the edge from top right to bottom left, and both run clockwise on the
  // screen.
  const Vertex expected[6] = {{10, 20, tl}, {40, 20, tr}, {10, 60, bl},
                              {10, 60, bl}, {40, 20, tr}, {40, 60, br}};
  for (int i = 0; i < 6; i++) {
    const TL2D::ScreenVertex &v = fill.GetRecords()[0].vertices[i];
    EXPECT_EQ(v.x, expected[i].x) << i;
    EXPECT_EQ(v.y, expected[i].y) << i;
    EXPECT_EQ(v.z, 0.0f) << i;
    EXPECT_EQ(v.rhw, 1.0f) << i;
    EXPECT_EQ(v.color, expected[i].color) << i;
  }
  tl2d_test::LogCapture log;
  // The only place is taken by the box, so a quad counts against the same capacity.
  fill.AddQuad(0, 0, 1, 0, 1, 1, 0, 1, kRed);
  EXPECT_EQ(log.Count("W:TL2D: BoxFillPrimの登録可能数を超えています。"), 1);
}

// Components are scaled by 255 and cut off: 0.999 gives 254.7 and so FE. Nothing is clamped as in
// the particle vertices: the huge red value ends as 00, not FF.
TEST_F(PrimitivesTest, ColoursPackByTruncation) {
  EXPECT_EQ(TL2D::PackColor({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
  EXPECT_EQ(TL2D::PackColor({0.999f, 0.0f, 0.0f, 0.0f}), 0x00FE0000u);
  EXPECT_EQ(TL2D::PackColor({1e30f, 0.0f, 0.0f, 1.0f}), 0xFF000000u);
}

TEST_F(PrimitivesTest, CommittedListsDrawThroughTheirLayers) {
  TL2D::CLinePrim lines;
  TL2D::CBoxFillPrim fill;
  NotingRenderPrim custom;
  lines.Create(10, 4);
  fill.Create(20, 4);
  custom.Create(30);
  lines.AddLine(0, 0, 10, 0, kRed);
  lines.AddLine(0, 5, 10, 5, kGreen);
  fill.AddBox(0, 0, 4, 4, kBlue);
  // Commits the two lines and the box; the render below draws this state.
  lines.Update();
  fill.Update();
  // Records added after the last Update wait for the next.
  lines.AddLine(0, 9, 10, 9, kGreen);
  TL2D::RenderAll();
  std::vector<std::string> draws = TakeDrawLines();
  // The custom primitive sends nothing to the device itself, so only the fill and the lines
  // appear.
  ASSERT_EQ(draws.size(), 2u);
  // Priority 30 lies behind 20, which lies behind 10.
  EXPECT_EQ(draws[0].rfind("DrawPrimitiveUP TRIANGLELIST 2 vertices 6 stride 20 fvf 0x44", 0), 0u);
  EXPECT_EQ(draws[1].rfind("DrawPrimitiveUP LINELIST 2 vertices 4 stride 20 fvf 0x44", 0), 0u);
  EXPECT_EQ(custom.shapes, (std::vector<uint32_t>{TL2D::kPrimitiveLayerRender}));

  lines.SetVisible(false);
  custom.SetVisible(false);
  TL2D::RenderAll();
  // Only the fill is still visible, and the custom primitive's Draw was not called again.
  EXPECT_EQ(TakeDrawLines().size(), 1u);
  EXPECT_EQ(custom.shapes.size(), 1u);
}

// One setter call and the flag bits expected under the mask afterwards.
struct ModeCase {
  void (TL2D::CPrimitiveBase::*set)(int32_t);
  int32_t mode;
  uint32_t mask, bits;
};

// The cases share one layer, so a mode must also clear what the one before it set: A mode 2 leaves
// 0x1000 without the 0x100 of mode 1. An unknown mode acts like 0 and clears both bits.
TEST_F(PrimitivesTest, LayerModesSetTheirFlagsAndIgnoreOtherModes) {
  using P = TL2D::CPrimitiveBase;
  const ModeCase cases[] = {
      {&P::SetLayerModeA, 1, 0x1100u, 0x100u},  {&P::SetLayerModeA, 2, 0x1100u, 0x1000u},
      {&P::SetLayerModeA, 0, 0x1100u, 0u},      {&P::SetLayerModeA, 3, 0x1100u, 0u},
      {&P::SetLayerModeB, 1, 0xC000u, 0x8000u}, {&P::SetLayerModeB, 2, 0xC000u, 0x4000u},
      {&P::SetLayerModeB, 0, 0xC000u, 0u},      {&P::SetLayerModeB, 7, 0xC000u, 0u},
  };
  TL2D::CBoxFillPrim fill;
  fill.Create(100, 1);
  for (const ModeCase &c : cases) {
    (fill.*c.set)(c.mode);
    EXPECT_EQ(Info(fill).flags & c.mask, c.bits) << c.mode;
  }
  fill.SetLayerBit11(true);
  EXPECT_EQ(Info(fill).flags & 0x800u, 0x800u);
  fill.SetSubPriority(3);
  EXPECT_EQ(Info(fill).group, 3);
}

// Kinds outside 1 to 4 fall back to code 0.
TEST_F(PrimitivesTest, BlendKindsMapToTheRenderCallbacksCodes) {
  const int32_t codes[][2] = {{1, 8}, {2, 9}, {3, 3}, {4, 13}, {0, 0}, {5, 0}, {-1, 0}};
  for (const auto &c : codes) EXPECT_EQ(TL2D::PrimitiveBlendCode(c[0]), c[1]) << c[0];
}

TEST_F(PrimitivesTest, DestroyTwiceAndAfterShutdownOnlyClearsFields) {
  TL2D::CLinePrim lines;
  lines.Create(0, 1);
  // Read before Destroy, which clears the field, so the layer system can be asked about the old
  // id.
  int32_t layer = static_cast<int32_t>(lines.GetLayerId());
  lines.Destroy();
  EXPECT_FALSE(lines.IsValid());
  ixa_layer_info info;
  EXPECT_LT(ixa_layer_get_info(layer, &info), 0);
  lines.Destroy();
  EXPECT_FALSE(lines.IsValid());

  // The list is made once: created again, it gets a new layer and keeps
  // no records of the old size.
  lines.Create(0, 3);
  EXPECT_TRUE(lines.IsValid());
  EXPECT_EQ(lines.GetCapacity(), 3);

  std::unique_ptr<TL2D::CBoxFillPrim> fill(new TL2D::CBoxFillPrim);
  fill->Create(0, 2);
  // The fill still holds its layer here, so its destructor has to manage without a running engine.
  StopEngine();
  EXPECT_FALSE(TL2D::IsLibraryRunning());
  fill.reset();
  lines.Destroy();
  EXPECT_FALSE(lines.IsValid());
}

TEST_F(PrimitivesTest, RefusedRecordsLeaveAnEmptyList) {
  TL2D::CBoxPrim boxes;
  // Four lines a box would be 0x40000000 * 4 = 2^32, beyond 32 bits. The list gets no room at all,
  // not a wrapped size.
  boxes.Create(0, 0x40000000);  // more lines than a count can hold
  EXPECT_EQ(boxes.GetCapacity(), 0);
  tl2d_test::LogCapture log;
  boxes.AddBox(0, 0, 1, 1, kRed);
  EXPECT_EQ(log.Count("LinePrimの登録可能数を超えています。"), 4);
  TL2D::CBoxFillPrim fill;
  fill.Create(0, -1);
  EXPECT_EQ(fill.GetCapacity(), 0);
  // Committing a list without records must be harmless to call.
  fill.Update();
}

}  // namespace
