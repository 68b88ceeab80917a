/*
 * Sets properties through one handle and reads them back by id from the individual instances,
 * which shows that a handle's change reaches all three boxes. Raw functions taking an id serve
 * both to read the stored values and to set a single clip behind the handle's back. The fixture
 * collects the three ids before each test, and the tests count on that number for their log
 * messages too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tl2d-clip-raw.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-movie-clip.h"

namespace {

// Property code of the changed mark, read as one byte: 1 after a change through a handle.
constexpr uint32_t kChanged = 0x101E;

class ClipPropertiesTest : public tl2d_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    layer = MovieLayer();
    box = TL2D::CreateMovieClip(layer, "box");
    ASSERT_NE(box, nullptr);
    for (ixa_mc_id id = box->GetId(); id >= 0; id = TL2D::NextInstanceId(id)) boxes.push_back(id);
    ASSERT_EQ(boxes.size(), 3u);
  }

  tl2d_test::TestLayer *layer = nullptr;
  TL2D::CMovieClip *box = nullptr;
  std::vector<ixa_mc_id> boxes;
};

TEST_F(ClipPropertiesTest, ChangesReachEveryInstanceAndMarkIt) {
  box->SetVisible(false);
  box->SetPosition(4.0f, 6.0f);  // the player holds a scripted pivot until marked
  for (ixa_mc_id id : boxes) {
    uint8_t visible = 1, changed = 0;
    ASSERT_GE(TL2D::GetClipValueById(id, 0x1007, &visible), 0);
    ASSERT_GE(TL2D::GetClipValueById(id, kChanged, &changed), 0);
    EXPECT_EQ(visible, 0) << id;
    EXPECT_EQ(changed, 1) << id;
    float x = 0, y = 0;
    ASSERT_GE(TL2D::GetPivotById(id, &x, &y), 0);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 6.0f);
  }
  EXPECT_FALSE(box->IsVisible());
  // The raw functions set one clip and leave it unmarked.
  ASSERT_GE(TL2D::SetPivotById(boxes[1], 1.0f, 2.0f), 0);
  // Starts at 1 so that the 0 expected below must have been written by the read.
  uint8_t changed = 1;
  TL2D::GetClipValueById(boxes[1], kChanged, &changed);
  EXPECT_EQ(changed, 0);
  // The handle reads the first instance, which still has 4; only the second was moved to 1, 2.
  EXPECT_EQ(box->GetOriginX(), 4);
}

TEST_F(ClipPropertiesTest, BlendModesMapToThePlayersCodes) {
  // Modes outside the mapped range, here 7 and -1, are stored as code 0.
  const struct {
    int32_t mode, code;
  } sets[] = {{0, 0}, {1, 8}, {2, 9}, {3, 3}, {4, 13}, {7, 0}, {-1, 0}};
  for (const auto &c : sets) {
    box->SetBlendMode(c.mode);
    int32_t code = -1;
    TL2D::GetClipValueById(boxes[2], 0x1006, &code);
    EXPECT_EQ(code, c.code) << c.mode;
  }
  const struct {
    // Reading is not a plain inverse: both 9 and 70 give mode 2, although setting mode 2 stores 9.
    // A code without a mode, such as 5, reads as 0.
    int32_t code, mode;
  } reads[] = {{8, 1}, {9, 2}, {70, 2}, {3, 3}, {13, 4}, {0, 0}, {5, 0}};
  for (const auto &c : reads) {
    TL2D::SetBlendCodeById(box->GetId(), c.code);
    EXPECT_EQ(box->GetBlendMode(), c.mode) << c.code;
  }
}

TEST_F(ClipPropertiesTest, ColoursTakeAlphaFirstAndKeepItLast) {
  box->SetColor(1.0f, 1.0f, 0.5f, 0.0f);
  TL2D::Color color;
  ASSERT_GE(box->GetColorRecord(&color), 0);
  EXPECT_EQ(color.red, 1.0f);
  EXPECT_EQ(color.green, 0.5f);
  EXPECT_EQ(color.blue, 0.0f);
  EXPECT_EQ(color.alpha, 1.0f);
  // Green 0.5 becomes 127.5 of 255 and is cut to 0x7F, not rounded up to 0x80.
  EXPECT_EQ(color.ToArgb(), 0xFFFF7F00u);
  box->SetColorPercent(50, 1, 1, 1);
  float rgba[4] = {};
  TL2D::GetClipValueById(boxes[1], 0x1004, rgba);
  EXPECT_EQ(rgba[3], 0.5f);
  EXPECT_EQ(box->GetAlphaPercent(), 50);
  // Unlike SetColor, this constructor takes red first, so 0.25 lands at index 0.
  box->SetAddColor(TL2D::Color(0.25f, 0, 0, 0));
  TL2D::GetClipValueById(boxes[2], 0x1005, rgba);
  EXPECT_EQ(rgba[0], 0.25f);
}

TEST_F(ClipPropertiesTest, PositionsRound) {
  // 10.6 tells rounding from truncation, which would give 10 for both.
  ASSERT_GE(TL2D::SetPivotPositionById(box->GetId(), 10.4f, 10.6f), 0);
  int32_t x = 0, y = 0;
  box->GetPosition(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 11);
  TL2D::Point corners[4];
  TL2D::CMovieClip cleared;
  EXPECT_FALSE(cleared.GetBounds(corners));
}

TEST_F(ClipPropertiesTest, TexturesOfNoPackageAreReportedPerInstance) {
  tl2d_test::LogCapture log;
  EXPECT_FALSE(box->SetTexture("nowhere"));
  // One message per instance, hence 3. The name that failed to resolve is kept and can be read
  // back.
  EXPECT_EQ(log.Count("W:CMovieClip: movie clip set texture error : texture not found, mc="), 3);
  EXPECT_EQ(log.Count("texture=nowhere"), 3);
  EXPECT_STREQ(box->GetTextureName(), "nowhere");
  EXPECT_FALSE(box->SetTexture(nullptr));

  // The width stays 0 from the initialiser, and that is what the warning reports.
  TL2D::BitmapInfo info = {};
  info.texture_id = 1030;
  info.texture_height = 16;
  info.u_right = info.v_bottom = 1;
  info.name = "narrow";
  EXPECT_FALSE(box->SetTextureInfo(&info));
  EXPECT_EQ(log.Count("W:CMovieClip: set texture warning. id=1030, w=0, h=16"), 3);
  EXPECT_FALSE(box->AttachMovie("nothing"));
  EXPECT_STREQ(box->GetTextureName(), "");
}

}  // namespace
