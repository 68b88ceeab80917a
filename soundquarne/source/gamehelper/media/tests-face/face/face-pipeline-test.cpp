// The whole pipeline on the recording device, which does not rasterise
// draws: a hook at the end of the faces' draw group fills the target with
// a gradient face (blue and green count the column, red marks the top ten
// rows), so the print image shows how the face was turned.
#include <filesystem>

#include "face/face-fixture.h"
#include "gamehelper-card-face.h"
#include "gamehelper-printed-cards.h"
#include "tl2d-render-hooks.h"
#include "tl2d-texture.h"

namespace face_test {
namespace {

constexpr int32_t kTopBand = 10;

void FillGradient(void *) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  IDirect3DSurface9 *target = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
  for (LONG x = 0; x < kCardFaceWidth; x++) {
    RECT top = {x, 0, x + 1, kTopBand}, rest = {x, kTopBand, x + 1, kCardFaceHeight};
    device->ColorFill(target, &top, D3DCOLOR_XRGB(0x80, x >> 8, x & 0xff));
    device->ColorFill(target, &rest, D3DCOLOR_XRGB(0, x >> 8, x & 0xff));
  }
  target->Release();
}

class FacePipelineTest : public FaceTest {
 protected:
  void SetUp() override {
    FaceTest::SetUp();
    TL2D::AddGroupEndHook(kFaceDrawGroup, nullptr, FillGradient);
  }
  void TearDown() override {
    TL2D::RemoveGroupEndHook(kFaceDrawGroup, nullptr, FillGradient);
    FaceTest::TearDown();
  }
};

TEST_F(FacePipelineTest, OutputRowsAreTheFacesColumnsTopFirst) {
  RealGeneratorSlot *slot = FillSlot(1);
  ASSERT_TRUE(RenderRealGeneratorFaceImage(slot));
  EXPECT_EQ(slot->render_stage, 3);
  EXPECT_EQ(slot->state, kSlotQueued);
  ASSERT_NE(slot->print_image.image, nullptr);
  const uint8_t *image = slot->print_image.image.get();
  struct Pixel {
    int32_t row, column;
  } pixels[] = {{0, 0}, {0, 9}, {0, 10}, {0, 1071}, {300, 5}, {711, 500}};
  for (const Pixel &p : pixels) {
    const uint8_t *bgr = image + ((size_t)p.row * kCardFaceHeight + (size_t)p.column) * 3;
    EXPECT_EQ(bgr[0], p.row & 0xff) << p.row << "," << p.column;
    EXPECT_EQ(bgr[1], p.row >> 8) << p.row << "," << p.column;
    EXPECT_EQ(bgr[2], p.column < kTopBand ? 0x80 : 0) << p.row << "," << p.column;
  }
  // The texts' glyphs were drawn with the face.
  int32_t glyph_draws = 0;
  for (const std::string &line : trace_)
    glyph_draws += line.rfind("DrawPrimitiveUP ", 0) == 0 && line.find("stride 24") != std::string::npos;
  EXPECT_GT(glyph_draws, 0);
  // The face is gone but for its image; the target went after the save.
  const CardFace *face = Face(slot);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->face_layer, nullptr);
  EXPECT_EQ(face->face_package, nullptr);
  EXPECT_EQ(face->target, nullptr);
}

TEST_F(FacePipelineTest, EveryFaceKindRendersItsImage) {
  for (int32_t card : {2, 4, 10, 11, 12}) {
    SCOPED_TRACE(card);
    // The result face's illustration and the course faces' picture package.
    PrintOptions options{};
    options.option_int[card == 10 ? 7 : 0] = card == 11 ? 853 : card == 12 ? 854 : card;
    RealGeneratorSlot *slot = FillSlot(card, options);
    EXPECT_TRUE(RenderRealGeneratorFaceImage(slot));
    EXPECT_EQ(slot->render_stage, 3);
    EXPECT_NE(slot->print_image.image, nullptr);
  }
}

TEST_F(FacePipelineTest, AMissingLayoutOrCardFailsTheSlotBeforeItPrints) {
  struct Case {
    const char *why;
    int32_t card;
  } cases[] = {{"version 4 has no collection_frame3", 20}, {"no such card", 999}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    RealGeneratorSlot *slot = FillSlot(c.card);
    slot->card = GetGeneratorCardInfo(c.card);
    EXPECT_FALSE(RenderRealGeneratorFaceImage(slot));
    EXPECT_EQ(slot->state, kSlotFailed);
    EXPECT_EQ(slot->print_image.image, nullptr);
    const CardFace *face = Face(slot);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->face_layer, nullptr);
    EXPECT_EQ(face->target, nullptr);
  }
}

TEST_F(FacePipelineTest, AMaskedFinishWritesItsMaskOrFailsTheSlot) {
  std::string folder = root_ + "/masks";
  std::filesystem::create_directories(folder);
  struct Case {
    std::string folder;
    bool rendered;
  } cases[] = {{folder, true}, {root_ + "/no-such-folder", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.folder);
    SetOvercoatMaskFolder(c.folder.c_str());
    RealGeneratorSlot *slot = FillSlot(2);
    slot->print_image.overcoat_type = 9;
    slot->print_image.overcoat_param = 0.5f;
    slot->print_image.mask_number = 23;
    EXPECT_EQ(RenderRealGeneratorFaceImage(slot), c.rendered);
    EXPECT_EQ(slot->state, c.rendered ? kSlotQueued : kSlotFailed);
    EXPECT_EQ(slot->print_image.image != nullptr, c.rendered);
  }
  SetOvercoatMaskFolder(nullptr);
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(folder + "/kmat_30.raw", error), (uintmax_t)kOvercoatMaskBytes);
}

TEST_F(FacePipelineTest, TheSlotsRenderThroughTheInstalledFaces) {
  RealGeneratorSlot *slot = FillSlot(2);
  slot->render_stage = 1;
  RenderRealGeneratorFacesOf(slot->kind);
  EXPECT_EQ(slot->render_stage, 3);
  EXPECT_NE(GetCardFaceFontSet()->set, nullptr);  // made with the first slot
}

}  // namespace
}  // namespace face_test
