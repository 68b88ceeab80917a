// The play's picture on the GL device: the first demo chart on auto-play
// to frame 600, its lanes' targets written as the harness's --png-at
// writes them, and regions of those pictures against where the lanes
// placed their objects and the camera projects the beds (regions, not
// goldens: the swatches' colours come from the layout manifests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "kzm-test-core.h"
#include "lanes/lane-drawing.h"
#include "picture-check.h"
#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-button-lane.h"
#include "play-field.h"
#include "play-frame.h"
#include "play-note-data.h"
#include "play-work.h"
#include "playtest.h"

namespace {

using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

constexpr int64_t kPictureFrame = 600;
// The band of the lane effect's glow ("lame_eff_glow" at y 1434, 48 high).
constexpr double kJudgementGlowTop = 1434, kJudgementGlowBottom = 1482;
constexpr const char *kManifest = KZM_CONTENT_GRAPHICS "/play-field.xml";
// The long notes the suite places: the FX-L one from y 500 to 800, read
// left of the button lanes (FX-L spans x 114 to 384, the button chips and
// long notes start at 125); the BT-B one from y 900 to 1200, read at its
// middle (x 316).
struct PlacedLong {
  bool fx;
  double tailY, headY, readX;
};
constexpr PlacedLong kPlacedLongs[] = {{true, 500, 800, 119}, {false, 900, 1200, 316}};
constexpr int32_t kFxLeft = 0, kButtonB = 1, kFarTicks = 100000, kLongTicks = 400;
class PlayPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_.emplace();
    folder_.emplace("play-picture");
    ASSERT_FALSE(folder_->path().empty());
    // The lanes' target alone, written by the play at the frame.
    playtest::Options options = picture_swatch::DemoPlayOptions(false);
    options.drawScreen = false;
    options.png_frame = kPictureFrame;
    options.png_path = folder_->file("lanes.png");
    session_ = new playtest::Session;
    std::string error;
    ASSERT_TRUE(session_->Open(options, &error)) << error;
    session_->Run(kPictureFrame - 1);
    PlaceArrows();
    PlaceLongNotes();
    session_->Run(1);
    ASSERT_TRUE(session_->PicturesWritten()) << session_->PictureError();
    ASSERT_TRUE(picture_check::ReadLayout(kManifest, &layout_, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    folder_.reset();
    core_.reset();
  }
  // The demo chart has no lane markers: two chart markers on the right
  // side, pointing up and right, placed a frame before the pictures where
  // no note or measure line is near, so each shows its own picture.
  static void PlaceArrows() {
    cGameGeoTex *lane = session_->Frame()->GetButtonLane();
    auto lineY = [&](double position) { return (lane->scrollPosition - position) * lane->hiSpeed + 1458; };
    // Only the right two lanes and FX-R reach under a right arrow.
    auto clear = [&](double y) {
      for (int32_t n = 2; n < kButtonLanes; ++n)
        for (const ButtonSlot &slot : lane->slots[n])
          if (slot.quad != -1 && y > std::min(slot.tailY, slot.headY) - 50 && y < slot.headY + 50) return false;
      for (const FxSlot &fx : lane->fxSlots) {
        double head = lineY(fx.position);
        if (fx.lane == 2 && y > head - fx.length * lane->hiSpeed - 50 && y < head + 50) return false;
      }
      for (double line : lane->measureLines)
        if (std::abs(lineY(line) - y) < 60) return false;
      return true;
    };
    const int32_t directions[2] = {1, 4};
    int32_t placed = 0;
    for (double y = 200; y < 1300 && placed < 2; y += 10) {
      if (!clear(y)) continue;
      double position = lane->scrollPosition - (y - 1458) / lane->hiSpeed;
      lane->AddLaneMarker(0, position, LaneMarkerRecord{kMarkerInUse, 1, directions[placed++]});
      y += 100;
    }
    ASSERT_EQ(placed, 2) << "no clear place for the arrows";
  }
  // Two long notes of the left side, one above the other, far in the
  // chart's future so that nothing judges them before the pictures: an
  // FX-L one and a BT-B one, each with a stretch to itself on the lane.
  static void PlaceLongNotes() {
    cGameGeoTex *lane = session_->Frame()->GetButtonLane();
    for (const PlacedLong &placed : kPlacedLongs) {
      NoteRecord note;
      note.tick = GetGameSceneWork()->playTick + kFarTicks;
      note.length = kLongTicks;
      note.count = 1;
      note.position = lane->scrollPosition - (placed.headY - 1458) / lane->hiSpeed;
      note.correction = (placed.headY - placed.tailY) / lane->hiSpeed;
      if (placed.fx) lane->AddFxNote(kFxLeft, &note);
      else ASSERT_TRUE(lane->AddButtonNote(kButtonB, &note));
    }
  }
  static picture_check::Picture Read(const char *name) {
    picture_check::Picture picture;
    std::string error;
    EXPECT_TRUE(picture_check::ReadPng(folder_->file(name), &picture, &error)) << error;
    return picture;
  }

  static inline std::optional<kzm_test::booted_core> core_;
  static inline std::optional<kzm_test::host_folder> folder_;
  static inline playtest::Session *session_ = nullptr;
  static inline picture_check::Layout layout_;
};

using field_Picture = PlayPicture;

TEST_F(field_Picture, ChipsShowTheirSwatchWhereTheLanePlacedThem) {
  picture_check::Picture picture = Read("lanes-button.png");
  ASSERT_EQ(picture.width, 768);
  const cGameGeoTex *lane = session_->Frame()->GetButtonLane();
  const cTpBtChip *chips = lane->GetDrawing()->chips;
  uint32_t swatch = SwatchAt(layout_, "test_notes_b", 0.08, 0.5);
  int32_t checked = 0;
  for (int32_t n = 0; n < kButtonLanes; n++) {
    for (const ButtonSlot &slot : lane->slots[n]) {
      if (slot.quad < 0 || slot.headY < 40 || slot.headY > 1400) continue;
      const TL2D::TextureQuad &q = *chips->GetQuad(slot.quad);
      if (q.flags & TL2D::kQuadHidden) continue;
      float left = q.vertices[0].x, right = q.vertices[1].x;
      EXPECT_NEAR((left + right) / 2, 181 + 135 * n + 0.5, 0.01) << n;
      EXPECT_NEAR(q.vertices[2].y, slot.headY + 0.5, 0.01);
      double x = left + 0.08 * (right - left), y = (q.vertices[0].y + q.vertices[2].y) / 2;
      uint32_t found = At(picture, x, y);
      EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << " at lane "
                                       << n << ", y " << std::dec << slot.headY;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(field_Picture, LasersShowTheirColourAtTheirPixelX) {
  picture_check::Picture picture = Read("lanes-laser.png");
  ASSERT_EQ(picture.width, 512);
  const cGameAirTex *lane = session_->Frame()->GetLaserLane();
  const CTexturePrimEx *lasers = lane->GetDrawing()->lasers;
  const char *segments[2] = {"track_blue", "track_red"};
  int32_t checked = 0;
  for (const LaserSlot &slot : lane->slots) {
    if (slot.length < 0 || slot.quad < 0 || slot.kind != kLaserNormal) continue;
    const TL2D::TextureQuad &q = *lasers->GetQuad(slot.quad);
    double top = q.vertices[0].y, bottom = q.vertices[2].y;
    double shownTop = std::max(top, 0.0), shownBottom = std::min(bottom, 1536.0);
    if (shownBottom - shownTop < 40) continue;
    // Three quarters down the part on the lane, between the segment's end
    // x at its top and its start x at its bottom.
    double y = shownTop + 0.75 * (shownBottom - shownTop), f = (y - top) / (bottom - top);
    // The lane's glow at the judgement line blends over whatever lies there.
    if (y >= kJudgementGlowTop && y <= kJudgementGlowBottom) continue;
    double centre = LaserPixelX(slot.endX + f * (slot.startX - slot.endX), 1);
    uint32_t swatch = SwatchAt(layout_, segments[slot.side], 0.5, f);
    uint32_t found = At(picture, centre, y);
    EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec
                                     << " at " << centre << ", " << y;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The measure lines show their swatch where the lane put them (a band that
// ends at the line's y), left of the chips, and the lane just below.
TEST_F(field_Picture, MeasureLinesLieWhereTheLanePutThem) {
  picture_check::Picture picture = Read("lanes-button.png");
  const cGameGeoTex *lane = session_->Frame()->GetButtonLane();
  constexpr double kLineX = 100, kLineHeight = 8;
  uint32_t swatch = SwatchAt(layout_, "line_01_shou", 0.5, 0.5);
  int32_t checked = 0;
  for (double line : lane->measureLines) {
    double y = (lane->scrollPosition - line) * lane->hiSpeed + 1458;
    double height = (std::max(0.0, (1458 - y) / 200) + 1) * kLineHeight;
    if (y - height < 40 || y + 8 >= 1536 || (y >= kJudgementGlowTop - 8 && y - height <= kJudgementGlowBottom))
      continue;
    uint32_t on = At(picture, kLineX, y - height / 2), beside = At(picture, kLineX, y + 6);
    EXPECT_TRUE(Near(on, swatch)) << std::hex << on << " for " << swatch << " at y " << std::dec << y;
    EXPECT_FALSE(Near(beside, swatch)) << std::hex << beside << " below the line at y " << std::dec << y;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Each marker with a direction shows the picture of its side and
// direction where its y puts it, on the lane's right side.
TEST_F(field_Picture, ArrowsShowTheirPictureWhereTheLanePutThem) {
  picture_check::Picture picture = Read("lanes-button.png");
  const cGameGeoTex *lane = session_->Frame()->GetButtonLane();
  const char *pictures[5] = {"", "l_ru", "l_rl", "l_rd", "l_rr"};
  int32_t checked = 0;
  for (const MarkerSlot &slot : lane->markers) {
    if (slot.state != kMarkerInUse || slot.direction < 1 || slot.direction > 4 || slot.side != 1) continue;
    double y = (double)(int32_t)((lane->scrollPosition - slot.position) * lane->hiSpeed + 1458);
    if (y < 40 || y >= 1400) continue;
    // 400 wide about x 684: 600 lies 29 % across it.
    uint32_t found = At(picture, 600, y), swatch = SwatchAt(layout_, pictures[slot.direction], 0.29, 0.5);
    EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << " of "
                                     << pictures[slot.direction] << " at y " << std::dec << y;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
  EXPECT_NE(SwatchAt(layout_, "l_ru", 0.29, 0.5), SwatchAt(layout_, "l_rr", 0.29, 0.5));
}

// The long notes tell their buttons apart as a player reads them: an FX
// one (as wide as two buttons) orange, a button one light, all along.
TEST_F(field_Picture, FxLongNotesShowOrangeAndButtonLongNotesLight) {
  picture_check::Picture picture = Read("lanes-button.png");
  for (const PlacedLong &placed : kPlacedLongs)
    for (double v : {0.2, 0.5, 0.8}) {
      const double y = placed.tailY + v * (placed.headY - placed.tailY);
      const picture_swatch::Colour c = picture_swatch::Split(At(picture, placed.readX, y));
      const bool orange = c.r - c.b > 0x60, light = std::min({c.r, c.g, c.b}) > 0x90 && std::abs(c.r - c.b) < 0x40;
      EXPECT_TRUE(placed.fx ? orange : light)
          << (placed.fx ? "FX-L" : "BT-B") << " at y " << y << " shows " << std::hex << c.r << " " << c.g << " " << c.b;
    }
}

// A point of the bed's model space on the lanes' target.
void Project(const D3DXMATRIX &world, const cCamera3d &camera, float x, float z, double *px,
             double *py) {
  D3DXMATRIX m = world * camera.view * camera.projection;
  float cx = x * m._11 + z * m._31 + m._41, cy = x * m._12 + z * m._32 + m._42;
  float cw = x * m._14 + z * m._34 + m._44;
  *px = (cx / cw + 1) / 2 * 3072;
  *py = (1 - cy / cw) / 2 * 1536;
}

TEST_F(field_Picture, TheBedsLieWhereTheCameraProjectsThem) {
  picture_check::Picture picture = Read("lanes.png");
  ASSERT_EQ(picture.width, 3072);
  cSGame2 *frame = session_->Frame();
  const cBillboardGeoBed *bed = frame->GetButtonBed();
  const cCamera3d *camera = frame->GetCamera();
  ASSERT_TRUE(bed && camera && bed->model);
  double nearLeftX, nearLeftY, nearRightX, nearRightY, farLeftX, farLeftY;
  Project(bed->model->world, *camera, -0.5f, 0.0f, &nearLeftX, &nearLeftY);
  Project(bed->model->world, *camera, 0.5f, 0.0f, &nearRightX, &nearRightY);
  Project(bed->model->world, *camera, -0.5f, 1.0f, &farLeftX, &farLeftY);
  ASSERT_LT(nearLeftX, nearRightX);
  ASSERT_LT(farLeftY, nearLeftY);
  uint32_t black = 0xFF000000u;
  int inside = (int)((nearLeftX + nearRightX) / 2), nearY = (int)nearLeftY;
  // Just inside the near edge the bed covers the target; outside its
  // corners the clear colour shows.
  picture_check::Rect in = {inside - 20, nearY - 30, 40, 20};
  picture_check::Rect below = {inside - 20, nearY + 10, 40, 20};
  picture_check::Rect left = {(int)nearLeftX - 60, nearY - 30, 40, 20};
  picture_check::Rect right = {(int)nearRightX + 20, nearY - 30, 40, 20};
  picture_check::Rect above = {inside - 20, (int)farLeftY - 40, 40, 20};
  EXPECT_GT(picture_check::Coverage(picture, in, black, 8), 0.9);
  for (const picture_check::Rect &r : {below, left, right, above})
    EXPECT_LT(picture_check::Coverage(picture, r, black, 8), 0.1) << r.x << ", " << r.y;
}

}  // namespace
