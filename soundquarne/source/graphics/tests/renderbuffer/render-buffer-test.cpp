// The layer render buffer on the recording device: how cells are packed
// and refused, what a cell records, SetFrames over phases, Release, and
// the corners and order of the quad list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/directx.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-table.h"
#include "tl2d-render-buffer.h"

namespace {

// A movie of the given size with frames of nothing.
ngppack::Animation SizedMovie(const std::string &name, int width, int height, int frames) {
  ngppack::Animation animation;
  animation.name = name;
  animation.movie.name = name;
  animation.movie.xmax = width;
  animation.movie.ymax = height;
  for (int f = 0; f < frames; f++) ixaw::add_frame(animation.movie.root, {});
  return animation;
}

constexpr char kBufferTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"12\" path=\"cells.ifs\" stage=\"5\" mode=\"1\"/></packages>";

// Movies of the package "cells" (id 12): with scale 1 and no pads a movie
// of w x h takes a cell of (w + 1) x (h + 1).
class RenderBufferTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ngppack::Package cells = tl2d_test::MakeGraphicsPackage("cells", "cells-bitmap");
    cells.animations = {SizedMovie("a", 31, 15, 1),    SizedMovie("b", 31, 15, 1),
                        SizedMovie("c", 31, 15, 1),    SizedMovie("d", 31, 15, 1),
                        SizedMovie("e", 31, 15, 1),    SizedMovie("tall", 31, 32, 1),
                        SizedMovie("wide", 39, 15, 1), SizedMovie("padded", 40, 20, 1),
                        SizedMovie("anim", 10, 10, 20)};
    Write({cells});
    ASSERT_EQ(ParseGraphicPackageTable(kBufferTable, sizeof kBufferTable - 1), 0);
    ASSERT_NE(Load("cells.ifs", 5), nullptr);
    buffer = std::make_unique<TL2D::CIxaRenderBuffer>();
    ASSERT_TRUE(buffer->CreateForPriority(64, 32, 50));
  }
  void TearDown() override {
    buffer.reset();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  TL2D::CBufferedLayer *Cell(const char *name) {
    return buffer->CreateBufferedLayerSimple(name, 1.0f, 0.0f, 0, 0, 0, 0);
  }
  // The cell's top-left texel.
  static void CellOrigin(const TL2D::CBufferedLayer *cell, int *x, int *y) {
    *x = static_cast<int>(std::lround(cell->cell[0] * 64 - 0.5f));
    *y = static_cast<int>(std::lround(cell->cell[1] * 32 - 0.5f));
  }

  // Made once the engine runs: the band registers its hooks.
  std::unique_ptr<TL2D::CIxaRenderBuffer> buffer;
};

TEST_F(RenderBufferTest, CellsFillColumnsTopToBottomAndAnExactFitIsTaken) {
  const struct {
    const char *name;
    int x, y;
  } placed[] = {{"a", 0, 0}, {"b", 0, 16}, {"c", 32, 0}, {"d", 32, 16}};
  for (const auto &p : placed) {
    SCOPED_TRACE(p.name);
    TL2D::CBufferedLayer *cell = Cell(p.name);
    ASSERT_NE(cell, nullptr);
    int x = -1, y = -1;
    CellOrigin(cell, &x, &y);
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(y, p.y);
    EXPECT_EQ(cell->buffer, buffer.get());
    EXPECT_EQ(buffer->FindBufferedLayer(TL2D::kRenderBufferDefaultPackage, p.name), cell);
  }
  EXPECT_EQ(Cell("e"), nullptr) << "the buffer is full";
  EXPECT_EQ(buffer->GetBufferedLayers().size(), 4u);
}

TEST_F(RenderBufferTest, ACellTallerThanTheTextureNeverFits) {
  int32_t freeBefore = TL2D::CountFreeLayers(TL2D::GetLayerPool());
  EXPECT_EQ(Cell("tall"), nullptr);
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore) << "its layer went back";
  EXPECT_EQ(buffer->FindBufferedLayer(TL2D::kRenderBufferDefaultPackage, "tall"), nullptr);
  EXPECT_EQ(Cell("missing-movie"), nullptr);
}

TEST_F(RenderBufferTest, ARefusedCellLeavesTheCursorWhereItWas) {
  ASSERT_NE(Cell("a"), nullptr);
  EXPECT_EQ(Cell("tall"), nullptr);
  int x = -1, y = -1;
  CellOrigin(Cell("b"), &x, &y);
  EXPECT_EQ(x, 0) << "still the first column";
  EXPECT_EQ(y, 16);
  // A 40-wide cell fits neither the full column nor a new one; the column
  // keeps its width, so the next 32-wide cell starts the second column.
  EXPECT_EQ(Cell("wide"), nullptr);
  CellOrigin(Cell("c"), &x, &y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 0);
}

TEST_F(RenderBufferTest, PadsMarginsAndExtrasShapeTheRectAndTheCell) {
  // Scale 0.5 of 40 x 20 is 20 x 10; pads 2, 3, 4, 5; margins 1, 2; extras 3, 4.
  TL2D::CBufferedLayer *cell =
      buffer->CreateBufferedLayer(12, "padded", 7, 0.5f, 0.5f, 0.25f, 2, 3, 4, 5, 1, 2, 3, 4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->userValue, 7);
  EXPECT_FLOAT_EQ(cell->phase, 0.25f);
  const float rect[4] = {-12, -8, 26, 18};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(cell->rect[i], rect[i]) << i;
  const float texels[4] = {1.5f / 64, 2.5f / 32, 26.0f / 64, 18.0f / 32};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(cell->cell[i], texels[i]) << i;
  // The cell took 1 + 27 + 3 = 31 by 2 + 19 + 4 = 25: the next 32 x 16
  // cell no longer fits below it, but beside it.
  int x = -1, y = -1;
  CellOrigin(Cell("a"), &x, &y);
  EXPECT_EQ(x, 31);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buffer->GetBufferedLayer(12, "padded", 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0), cell);
}

TEST_F(RenderBufferTest, SetFramesShowsSuccessiveFramesByPhase) {
  TL2D::CBufferedLayer *cells[3] = {};
  const char *names[3] = {"anim", "anim-1", "anim-2"};
  for (int i = 0; i < 3; i++) {
    cells[i] = buffer->CreateBufferedLayer(12, "anim", 0, 1, 1, 0.05f * static_cast<float>(i), 0, 0,
                                           0, 0, 0, 0, 0, 0);
    ASSERT_NE(cells[i], nullptr) << names[i];
  }
  const struct {
    float t;
    int frames[3];
  } cases[] = {{0.0f, {0, 1, 2}}, {0.5f, {10, 11, 12}}, {0.95f, {19, 0, 1}}, {2.0f, {0, 1, 2}}};
  for (const auto &c : cases) {
    buffer->SetFrames(c.t);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(cells[i]->layer->GetCurrentFrame(), c.frames[i]) << "t " << c.t << " cell " << i;
  }
}

TEST_F(RenderBufferTest, ReleaseReturnsTheLayersAndEveryCell) {
  int32_t freeBefore = TL2D::CountFreeLayers(TL2D::GetLayerPool());
  ASSERT_NE(Cell("a"), nullptr);
  ASSERT_NE(Cell("b"), nullptr);
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore - 2);
  buffer->Release();
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore);
  EXPECT_TRUE(buffer->GetBufferedLayers().empty());
  EXPECT_EQ(buffer->FindBufferedLayer(12, "a"), nullptr);
  EXPECT_NE(buffer->GetTexture(), nullptr) << "the texture stays";
  // The cells are free again: packing starts over.
  int x = -1, y = -1;
  CellOrigin(Cell("c"), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// The band's Create releases the old texture even though the buffer's
// Release keeps it: the fixture's live-object check shows a leak.
TEST_F(RenderBufferTest, CreatingAgainReplacesTheTextureAndFreesTheCells) {
  ASSERT_NE(Cell("a"), nullptr);
  long liveBefore = d3d9lite::LiveObjectCount();
  ASSERT_TRUE(buffer->CreateForPriority(64, 32, 60));
  EXPECT_EQ(d3d9lite::LiveObjectCount(), liveBefore);
  EXPECT_TRUE(buffer->GetBufferedLayers().empty());
  int x = -1, y = -1;
  CellOrigin(Cell("b"), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(RenderBufferTest, WithoutATextureNothingIsCreated) {
  TL2D::CIxaRenderBuffer empty;
  EXPECT_EQ(empty.CreateBufferedLayerSimple("a", 1, 0, 0, 0, 0, 0), nullptr);
  EXPECT_FALSE(empty.CreateForPriority(0, 32, 50));
}

TEST_F(RenderBufferTest, QuadCornersFollowTheRectIn2DAnd3D) {
  TL2D::CBufferedLayer *cell = buffer->CreateBufferedLayerSimple("a", 1, 0, 0, 0, 0, 0);
  ASSERT_NE(cell, nullptr);
  // The rect of 31 x 15 without pads is (-15, -7, 31, 15).
  TL2D::CBufferedLayerQuadList list;
  list.Setup(buffer.get());
  EXPECT_EQ(list.Priority(), 20);
  EXPECT_EQ(list.Enabled(), 1);
  list.AddQuad2D(cell, 3, 2, 1, 90, 100, 50, 0xFF00FF00u);
  list.AddQuad3D(cell, 1, 1, 1, 0, 0, 0, 10, 20, 5);
  list.AddQuad3D(cell, 1, 1, 2, 90, 0, 0, 0, 0, 0);
  const float expected[3][4][3] = {
      // 90 degrees: x' = 2 y + 100, y' = -x + 50.
      {{86, 65, 0}, {86, 34, 0}, {116, 65, 0}, {116, 34, 0}},
      {{-5, 13, 5}, {26, 13, 5}, {-5, 28, 5}, {26, 28, 5}},
      // Angle x alone at 90 degrees: x' = cos(90) x = 0, y' = y, z' = Sz sin(90) x.
      {{0, -7, -30}, {0, -7, 32}, {0, 8, -30}, {0, 8, 32}}};
  const std::vector<TL2D::BufferedQuad> &quads = list.GetQuads();
  ASSERT_EQ(quads.size(), 3u);
  for (int q = 0; q < 3; q++)
    for (int i = 0; i < 4; i++)
      for (int axis = 0; axis < 3; axis++)
        EXPECT_NEAR(quads[q].corners[i][axis], expected[q][i][axis], 1e-4)
            << q << " " << i << " " << axis;
  EXPECT_EQ(quads[0].key, 3);
  EXPECT_EQ(quads[0].color, 0xFF00FF00u);
  EXPECT_EQ(quads[1].key, 0);
  EXPECT_EQ(quads[1].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(quads[0].tu0, cell->cell[0]);
  EXPECT_FLOAT_EQ(quads[0].tv1, cell->cell[1] + cell->cell[3]);
}

// A list set up with a matrix draws through it; one without, through the
// screen's pixels.
TEST_F(RenderBufferTest, AListWithAMatrixDrawsThroughIt) {
  TL2D::CBufferedLayer *cell = Cell("a");
  ASSERT_NE(cell, nullptr);
  D3DXMATRIX matrix;
  D3DXMatrixScaling(&matrix, 2, 3, 4);
  matrix.m[3][0] = 5;
  TL2D::CBufferedLayerQuadList list;
  list.Setup(buffer.get(), matrix);
  ASSERT_NE(list.GetMatrix(), nullptr);
  list.AddQuad2D(cell, 0, 1, 1, 0, 10, 10, 0xFFFFFFFFu);
  TL2D::RenderAll();
  // The list draws last; the device keeps the projection it uploaded,
  // transposed for the vertex constants: row r of the matrix is column r.
  float uploaded[16] = {};
  ASSERT_EQ(TL2D::GetDirectX()->device->GetVertexShaderConstantF(0, uploaded, 4), D3D_OK);
  EXPECT_FLOAT_EQ(uploaded[0], 2);
  EXPECT_FLOAT_EQ(uploaded[5], 3);
  EXPECT_FLOAT_EQ(uploaded[10], 4);
  EXPECT_FLOAT_EQ(uploaded[3], 5);
  list.Setup(buffer.get());
  EXPECT_EQ(list.GetMatrix(), nullptr);
}

TEST_F(RenderBufferTest, TheListDrawsItsQuadsInOneStripOnceAfterItsPriority) {
  TL2D::CBufferedLayer *cell = Cell("a");
  ASSERT_NE(cell, nullptr);
  TL2D::CBufferedLayerQuadList list;
  list.AddQuad2D(cell, 0, 1, 1, 0, 10, 10, 0xFFFFFFFFu);
  TL2D::RenderAll();
  EXPECT_EQ(list.GetQuads().size(), 1u) << "not drawn before Setup";
  list.Setup(buffer.get());
  list.SetScissor(true, 1, 2, 30, 40);
  list.AddQuad2D(cell, 1, 1, 1, 0, 30, 10, 0xFFFFFFFFu);
  lines.clear();
  TL2D::RenderAll();
  EXPECT_TRUE(list.GetQuads().empty()) << "quads live for one frame";
  EXPECT_EQ(TakeCount("DrawPrimitiveUP TRIANGLESTRIP 8"), 1);
  bool enabled = false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  list.GetScissor(&enabled, &x, &y, &w, &h);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(w, 30);
}

}  // namespace
