/*
 * Runs the texture primitive and the other custom layer kinds through the engine's own render pass
 * and checks them from two sides. Vertices and flags are read back through GetQuad, and what was
 * really drawn is counted in the text lines that the device records during TL2D::RenderAll.
 * TakeDrawLines empties that record, so each count belongs to the renders since the last take. A
 * primitive needs Create, which fixes its number of quads, before anything can be added, and a
 * render pass frees the quads that aren't marked to be kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ixa-layer.h"
#include "ixa-utils.h"
#include "quad/play-engine-stand-ins.h"
#include "tl2d-running-engine-fixture.h"
#include "tl2d-primitive.h"
#include "tl2d-shape-draw.h"
#include "tl2d-texture-prim.h"
#include "tl2d-texture.h"

namespace {

// The base SetUp has to run first because it provides the device, and the texture is released
// before the base takes the engine down. Clearing the lines drops what creating the texture
// recorded.
class TexturePrimTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    ASSERT_EQ(device->CreateTexture(256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                    nullptr),
              D3D_OK);
    lines.clear();
  }
  void TearDown() override {
    if (texture != nullptr) texture->Release();
    RunningEngineTest::TearDown();
  }

  // A package holding a 256 x 256 texture drawn as game texture `handle`
  // and an image on it from u 0.25 to 0.75, v 0 to 0.5.
  void AddImagePackage(uint32_t handle) {
    int32_t package = ixau_package_new("quads");
    ASSERT_GT(package, 0);
    int32_t id = ixau_texture_add(package, handle, 256, 256, 0, 0, "sheet");
    ASSERT_GT(id, 0);
    // Image edges count 512 to a full texture side, whatever its size in texels: 128 / 512 = 0.25
    // and 384 / 512 = 0.75. On this 256-texel sheet the image is thus 128 texels wide and high.
    ASSERT_GT(ixau_image_add(package, id, 128, 384, 0, 256, "chip"), 0);
  }

  IDirect3DTexture9 *texture = nullptr;
};

int CountPrefix(const std::vector<std::string> &draws, const std::string &prefix) {
  int n = 0;
  // rfind from position 0 can match only at the start of the line, and the comparison adds 1 or 0.
  for (const std::string &line : draws) n += line.rfind(prefix, 0) == 0;
  return n;
}

// The 24 bytes are three floats of position, a colour and two floats of texture coordinates, which
// is what FVF 0x142 declares. The recorded line goes on after this text, so it is compared as a
// prefix.
const char kQuadDraw[] = "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 24 fvf 0x142";

TEST_F(TexturePrimTest, QuadsAreFreeAfterOneDrawUnlessKept) {
  TL2D::CTexturePrim prim;
  prim.Create(100, 3);
  EXPECT_EQ(prim.AddQuad(texture, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(prim.AddQuad(texture, TL2D::kQuadKeep, nullptr, nullptr, nullptr), 1);
  int32_t hidden = prim.AddQuad(texture, TL2D::kQuadHidden, nullptr, nullptr, nullptr);
  EXPECT_EQ(hidden, 2);
  // All three slots are taken, the hidden quad's included, so a fourth is refused with -1.
  EXPECT_EQ(prim.AddQuad(texture, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(prim.CountUsedQuads(), 3);

  TL2D::RenderAll();
  EXPECT_EQ(CountPrefix(TakeDrawLines(), kQuadDraw), 2);
  // Only the kept quad is left. The hidden one wasn't drawn, but the pass freed it all the same,
  // so a quad meant to be shown later needs kQuadKeep too.
  EXPECT_EQ(prim.CountUsedQuads(), 1);
  EXPECT_EQ(prim.FirstFreeQuad(), 0);

  TL2D::RenderAll();
  EXPECT_EQ(CountPrefix(TakeDrawLines(), kQuadDraw), 1);
  EXPECT_EQ(prim.ReleaseAllQuads(), 1);
  EXPECT_EQ(prim.CountFreeQuads(), 3);
  TL2D::RenderAll();
  EXPECT_EQ(CountPrefix(TakeDrawLines(), kQuadDraw), 0);
}

TEST_F(TexturePrimTest, QuadsFillFromTheTextureAndTheirTexels) {
  TL2D::CTexturePrim prim;
  prim.Create(0, 2);
  // With no rectangles or colours given, the quad takes the texture's full 256 x 128 size, the
  // whole of its coordinates and opaque white.
  ASSERT_EQ(prim.AddQuad(texture, 0x123u | TL2D::kQuadInUse, nullptr, nullptr, nullptr), 0);
  const TL2D::TextureQuad *quad = prim.GetQuad(0);
  EXPECT_EQ(quad->vertices[3].x, 256.0f);
  EXPECT_EQ(quad->vertices[3].y, 128.0f);
  EXPECT_EQ(quad->vertices[3].u, 1.0f);
  EXPECT_EQ(quad->vertices[2].color, 0xFFFFFFFFu);
  EXPECT_EQ(quad->flags, 0x123u | TL2D::kQuadInUse);

  const TL2D::QuadTexels half = {0, 0, 128, 0, 0, 64, 128, 64};
  // Texels are divided by the texture's size, 128 / 256 and 64 / 128, both 0.5. The corners run
  // top left, top right, bottom left, bottom right, as the strip needs, so vertex 3 is the far
  // corner.
  prim.SetUV(0, half);
  EXPECT_EQ(quad->vertices[3].u, 0.5f);
  EXPECT_EQ(quad->vertices[3].v, 0.5f);
  EXPECT_EQ(quad->vertices[1].v, 0.0f);

  // Flag setters keep the quad's own bits; indexes past the array do nothing.
  prim.SetFlags(0, TL2D::kQuadLinear);
  EXPECT_EQ(quad->flags, TL2D::kQuadInUse | TL2D::kQuadLinear);
  // The by-handle bit is filtered out while 0x1 gets through, so callers can't switch how a quad
  // finds its texture with this setter.
  prim.AddFlags(0, TL2D::kQuadTextureById | 0x1u);
  EXPECT_EQ(quad->flags & TL2D::kQuadTextureById, 0u);
  prim.SetQuadVisible(0, false);
  prim.ClearLinear(0);
  EXPECT_EQ(quad->flags, TL2D::kQuadInUse | TL2D::kQuadHidden | 0x1u);
  // Create made two quads, so 2 is the first index past the end.
  prim.SetFlags(2, 0);
  prim.ReleaseQuad(-1);
  EXPECT_EQ(prim.GetQuad(2), nullptr);
}

TEST_F(TexturePrimTest, ImagesStartAtTheirBiasedTexelAndDrawByTheirHandle) {
  // Registered first because the package stores the handle, and unregistered only after the
  // render, which looks the texture up by it.
  int32_t game = TL2D::RegisterGameTexture(texture);
  ASSERT_GE(game, TL2D::kGameTextureIdBase);
  AddImagePackage(static_cast<uint32_t>(game));
  TL2D::CTexturePrim prim;
  prim.Create(0, 2);
  int32_t index = prim.AddImage("chip", nullptr);
  ASSERT_EQ(index, 0);
  const TL2D::TextureQuad *quad = prim.GetQuad(index);
  EXPECT_EQ(quad->flags, TL2D::kQuadInUse | TL2D::kQuadLinear | TL2D::kQuadTextureById);
  EXPECT_EQ(quad->handle, static_cast<uint64_t>(game));
  // 256 x 0.25 + 0.2 = 64.2: texel 64.
  EXPECT_EQ(quad->vertices[0].u, 0.25f);
  EXPECT_EQ(quad->vertices[3].u, 0.75f);
  EXPECT_EQ(quad->vertices[3].v, 0.5f);
  EXPECT_EQ(quad->vertices[3].x, 128.0f);
  EXPECT_EQ(quad->vertices[3].y, 128.0f);
  EXPECT_EQ(prim.AddImage("no such image", nullptr), -1);
  // The failed lookup above took no slot.
  EXPECT_EQ(prim.CountUsedQuads(), 1);

  TL2D::RenderAll();
  std::vector<std::string> draws = TakeDrawLines();
  ASSERT_EQ(CountPrefix(draws, kQuadDraw), 1);
  EXPECT_EQ(draws[0].find("tex null"), std::string::npos) << draws[0];
  EXPECT_TRUE(TL2D::UnregisterGameTexture(game));
}

TEST_F(TexturePrimTest, ThePlayEnginesPrimitiveMovesByItsOrigin) {
  ASSERT_TRUE(TL2D::IsPcNumberAboveOne());
  std::unique_ptr<TL2D::CTexturePrim> prim(TL2D::CreateTexturePrim());
  ASSERT_NE(dynamic_cast<KMD::CTexturePrimNew *>(prim.get()), nullptr);
  prim->Create(0, 12);
  ASSERT_EQ(prim->AddQuad(texture, 0, nullptr, nullptr, nullptr), 0);
  // The last two numbers are the right and bottom edges, not a size: 30 becomes 30.5. Each
  // coordinate is moved by half a pixel.
  prim->SetPositionRect(0, 10, 20, 30, 40);
  const TL2D::TextureQuad *quad = prim->GetQuad(0);
  EXPECT_EQ(quad->vertices[0].x, 10.5f);
  EXPECT_EQ(quad->vertices[0].y, 20.5f);
  EXPECT_EQ(quad->vertices[3].x, 30.5f);
  EXPECT_EQ(quad->vertices[0].z, 0.0f);

  prim->TranslateXY(5.0f, -5.0f, 1.0f);
  // Translations add up: 10.5 + 5 + 1 = 16.5. The reset below takes back the whole sum, depth
  // included.
  prim->TranslateXY(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(quad->vertices[0].x, 16.5f);
  EXPECT_EQ(quad->vertices[0].y, 15.5f);
  prim->ResetTranslation();
  EXPECT_EQ(quad->vertices[0].x, 10.5f);
  EXPECT_EQ(quad->vertices[0].z, 0.0f);

  // The engine-level image helpers draw through the play engine's primitive.
  AddImagePackage(0);
  // Without a global primitive there is nothing to add to, and the helper answers -1.
  EXPECT_EQ(TL2D::AddGlobalImage("chip", 100.0f, 50.0f, {1, 1, 1, 1}), -1);
  // Set for this one call and cleared at once, so the global doesn't outlive the primitive owned
  // by this test.
  TL2D::GlobalTexturePrim = prim.get();
  int32_t index = TL2D::AddGlobalImage("chip", 100.0f, 50.0f, {1.0f, 0.0f, 0.0f, 1.0f});
  TL2D::GlobalTexturePrim = nullptr;
  ASSERT_EQ(index, 1);
  quad = prim->GetQuad(index);
  EXPECT_EQ(quad->vertices[3].x, 100.0f + 128.0f + 0.5f);
  EXPECT_EQ(quad->vertices[3].y, 50.0f + 128.0f + 0.5f);
  // Red, green, blue and alpha floats are packed as ARGB bytes, 1.0 giving 0xFF.
  EXPECT_EQ(quad->vertices[1].color, 0xFFFF0000u);
  // A handle of 0 binds nothing.
  TL2D::RenderAll();
  EXPECT_EQ(CountPrefix(TakeDrawLines(), kQuadDraw), 2);
}

// A custom layer of kind 4 or 5 that notes its phases.
struct SelfDrawing : TL2D::ISelfDrawing {
  void BeginDraw(TL2D::CDirectX *, IDirect3DDevice9 *, const TL2D::ShapeDrawCall &) override {
    phases += "b";
  }
  void Draw() override { phases += "d"; }
  void EndDraw() override { phases += "e"; }
  std::string phases;
};

// Keeps the first id of the call it was drawn with. The initial 0 stays if the layer is never
// reached.
struct CountingRenderPrim : TL2D::CRenderPrim {
  void Draw(const TL2D::ShapeDrawCall &call) override { shape = call.ids[0]; }
  uint32_t shape = 0;
};

TEST_F(TexturePrimTest, EveryCustomKindDrawsThroughDrawShape) {
  const TL2D::PrimitiveColor white = {1, 1, 1, 1};
  TL2D::CLinePrim lineList;
  lineList.Create(0, 1);
  lineList.AddLine(0, 0, 5, 5, white);
  lineList.Update();
  TL2D::CBoxFillPrim boxes;
  boxes.Create(0, 2);
  boxes.AddBox(0, 0, 5, 5, white);
  boxes.AddBox(5, 5, 5, 5, white);
  boxes.Update();
  TL2D::CTexturePrim quads;
  quads.Create(0, 1);
  quads.AddQuad(texture, 0, nullptr, nullptr, nullptr);
  CountingRenderPrim custom;
  custom.Create(0);

  SelfDrawing self;
  TL2D::ISelfDrawing *selfPointer = &self;
  int32_t selfLayer = ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeSelfDrawing), nullptr);
  // The layer is sent the pointer's own bytes, not the object, so `self` has to live until the
  // layer is released.
  ixa_layer_send_data(selfLayer, &selfPointer, sizeof(selfPointer));
  int calls = 0;
  TL2D::ShapeDrawFunction function = {[](void *user, const TL2D::ShapeDrawCall &) {
                                        ++*static_cast<int *>(user);
                                      },
                                      &calls};
  int32_t functionLayer = ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeFunction), nullptr);
  ixa_layer_send_data(functionLayer, &function, sizeof(function));

  TL2D::RenderAll();
  std::vector<std::string> draws = TakeDrawLines();
  EXPECT_EQ(CountPrefix(draws, "DrawPrimitiveUP LINELIST 1 vertices 2 stride 20 fvf 0x44"), 1);
  // Both boxes share one draw call: two triangles each, 2 x 6 = 12 vertices. FVF 0x44 is an
  // already transformed position and a colour, 16 + 4 = 20 bytes.
  EXPECT_EQ(CountPrefix(draws, "DrawPrimitiveUP TRIANGLELIST 4 vertices 12 stride 20 fvf 0x44"), 1);
  EXPECT_EQ(CountPrefix(draws, kQuadDraw), 1);
  EXPECT_EQ(custom.shape, static_cast<uint32_t>(TL2D::kPrimitiveLayerRender));
  EXPECT_EQ(self.phases, "bde");
  EXPECT_EQ(calls, 1);
  // These two layers were created by hand and refer to locals of this test, so they are released
  // before those locals go out of scope.
  ixa_layer_control(IXA_RELEASE_ONE, selfLayer, 0);
  ixa_layer_control(IXA_RELEASE_ONE, functionLayer, 0);
}

}  // namespace
