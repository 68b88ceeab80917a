// The play screen's picture on the GL device: the first demo chart on
// auto-play, the whole screen drawn as the shell draws it at frames 300
// and 600, and the effect pictures found on it where the lanes picture
// puts the lanes target: the judgement line, a laser's cursor and the
// button flashes, each showing its swatch (regions, not goldens), and the
// flashes' judgement words read with the generator's drawings of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/effect-layers.h"
#include "ixa-layer.h"
#include "kzm-test-core.h"
#include "picture-check.h"
#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-effects.h"
#include "play-cursor.h"
#include "play-frame.h"
#include "play-note-data.h"
#include "play-work.h"
#include "playtest.h"
#include "tl2d-layer.h"

namespace {

using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

// The lanes target's point (1536, 376) stands at (540, 660) of the screen,
// the lanes turned about it.
constexpr double kTargetPivotX = 1536, kTargetPivotY = 376, kScreenPivotX = 540, kScreenPivotY = 660;
// The judgement line layer's origin.
constexpr double kLineOriginX = 900, kLineOriginY = 260;

class ScreenPicture : public picture_swatch::DemoScreen {
 protected:
  static void SetUpTestSuite() { OpenDemoScreen("play-screen-picture", false); }

  // A point of the lanes target on the screen, turned by the lanes' angle
  // (the tilt follows the lasers) and moved by their shake.
  struct Point {
    double x, y;
  };
  static Point OnScreen(double x, double y) {
    double a = Effects()->LaneAngle(), c = std::cos(a), s = std::sin(a);
    double dx = x - kTargetPivotX, dy = y - kTargetPivotY;
    return {dx * c - dy * s + kScreenPivotX + Effects()->LaneShake(), dx * s + dy * c + kScreenPivotY};
  }
  static const PlayEffects *Effects() { return session_->Frame()->GetEffects(); }

  // A point of the judgement line's layer on the screen, where its
  // placement puts it: in the lanes target, turned with the lanes, at
  // rest; on the screen itself while a spin holds it there.
  static Point OnLine(double layerX, double layerY) {
    return LayerOnScreen(session_->Frame()->GetEffectLayers()->JudgementLine(), layerX, layerY);
  }
  // A point of a layer's picture on the screen, through the layer's own
  // origin, scale, turn and place, then the lanes picture when the layer
  // is drawn into the lanes target.
  static Point LayerOnScreen(const TL2D::CLayer *layer, double layerX, double layerY) {
    ixa_layer_info info{};
    EXPECT_EQ(ixa_layer_get_info(layer->GetLayerId(), &info), 0);
    float originX = 0, originY = 0;
    layer->GetOrigin(&originX, &originY);
    double scale = layer->GetRootClip()->GetScaleX();
    double lx = (layerX - originX) * scale, ly = (layerY - originY) * scale;
    const float *m = info.matrix;
    double x = m[4] + m[0] * lx + m[2] * ly, y = m[5] + m[1] * lx + m[3] * ly;
    return info.group == kLanesGroup ? OnScreen(x, y) : Point{x, y};
  }
  // Where the turned lanes would have carried the line had it stayed in
  // the lanes target at rest.
  static Point OnRestingLine(double layerX, double layerY) {
    return OnScreen(1536 + layerX - kLineOriginX, 1066 + layerY - kLineOriginY);
  }

  // The judgement line's image at its points (u, v) of each across and
  // each down.
  static void ExpectLine(const picture_check::Picture &picture, std::initializer_list<double> across,
                         std::initializer_list<double> down) {
    const std::string region = "hantei_line/hantei_line_pic";
    picture_check::Rect rect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    for (double u : across)
      for (double v : down) {
        auto [x, y] = OnLine(rect.x + u * rect.width, rect.y + v * rect.height);
        uint32_t found = At(picture, x, y), swatch = SwatchAt(layout_, "hantei_line_pic", u, v);
        EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec << " of "
                                         << region << " at " << x << ", " << y;
      }
  }

  // Each active laser cursor's loop, centred on the cursor's point in the
  // lanes target, its corner effect over its right half; how many were.
  static int32_t ExpectCursors(const picture_check::Picture &picture) {
    const PlayEffectLayers *layers = session_->Frame()->GetEffectLayers();
    int32_t cursors = 0;
    for (int32_t side = 0; side < 2; ++side) {
      const CursorLayers &cursor = layers->Cursor(side);
      if (!cursor.wasActive) continue;
      ++cursors;
      const char *loop = side == 0 ? "l_vol_loop/vol_loop_l_pic" : "r_vol_loop/vol_loop_r_pic";
      picture_check::Rect rect;
      std::string error;
      EXPECT_TRUE(picture_check::FindRegion(layout_, loop, &rect, &error)) << error;
      auto [x, y] = OnScreen(cursor.lastX - rect.width / 4.0, cursor.lastY + rect.height / 2.0);
      uint32_t found = At(picture, x, y);
      uint32_t swatch = SwatchAt(layout_, side == 0 ? "vol_loop_l_pic" : "vol_loop_r_pic", 0.25, 0.5);
      EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec << " side "
                                       << side << " at " << x << ", " << y;
    }
    return cursors;
  }

  // The judgement word a flash shows, read on the screen: the generator's
  // drawing of each word laid where the flash's movie puts it, through the
  // lanes' turn, and a little off that place (the lanes picture's quads
  // bend the target slightly), the nearest taken; "" when none lies near
  // enough (a note or a cursor drawn over it).
  static std::string ShownJudgement(const picture_check::Picture &picture, int32_t slot) {
    // How far the word may lie from where the turn alone puts it.
    constexpr int kSlackX = 32, kSlackY = 8;
    // The most a shown word may differ from its drawing, summed over the
    // three channels, on average a pixel.
    constexpr int64_t kMostDifference = 60;
    static const char *const kWords[][2] = {{"judge_critical", "CRITICAL"}, {"judge_near", "NEAR"},
                                            {"judge_error", "ERROR"}};
    const TL2D::CLayer *layer = session_->Frame()->GetEffectLayers()->FlashLayer(slot);
    int64_t best = kMostDifference + 1;
    std::string word;
    for (const auto &[image, text] : kWords) {
      picture_check::Rect rect;
      std::string error;
      EXPECT_TRUE(picture_check::FindRegion(layout_, std::string("btn_all/") + image, &rect, &error)) << error;
      const layoutgen::Rgba drawn = picture_swatch::Drawn(layout_, image);
      std::vector<Point> at;
      for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) at.push_back(LayerOnScreen(layer, rect.x + x + 0.5, rect.y + y + 0.5));
      for (int dy = -kSlackY; dy <= kSlackY; ++dy)
        for (int dx = -kSlackX; dx <= kSlackX; ++dx) {
          // A place is left as soon as it cannot beat the best.
          const int64_t bound = best * (int64_t)at.size();
          int64_t sum = 0;
          for (size_t i = 0; i < at.size() && sum < bound; ++i) {
            picture_swatch::Colour shown = picture_swatch::Split(PixelAt(picture, at[i].x + dx, at[i].y + dy));
            picture_swatch::Colour want =
                picture_swatch::Split(picture_swatch::PixelOf(drawn, (int)i % drawn.width, (int)i / drawn.width));
            sum += std::abs(shown.r - want.r) + std::abs(shown.g - want.g) + std::abs(shown.b - want.b);
          }
          int64_t difference = sum / std::max<int64_t>(1, (int64_t)at.size());
          if (difference < best) best = difference, word = text;
        }
    }
    return word;
  }
  // The pixel under a point, black outside the picture.
  static uint32_t PixelAt(const picture_check::Picture &picture, double x, double y) {
    int px = (int)std::floor(x), py = (int)std::floor(y);
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return 0xFF000000u;
    return picture.pixels[(size_t)py * picture.width + px];
  }

  // Each judgement flash alone in its lane shows the word of its judgement
  // or, hidden, none; how many showed theirs.
  static int32_t ExpectJudgementWords(const picture_check::Picture &picture) {
    static const char *const kLabelWords[] = {"CRITICAL", "NEAR", "ERROR"};
    int32_t read = 0;
    for (int32_t slot = 0; slot < kFlashSlots; ++slot) {
      const FlashSlot &flash = Effects()->Flash(slot);
      if (!flash.visible || flash.label > kFlashLabelDamage) continue;
      bool alone = true;
      for (int32_t other = 0; other < kFlashSlots; ++other)
        alone = alone && (other == slot || !Effects()->Flash(other).visible || Effects()->Flash(other).lane != flash.lane);
      if (!alone) continue;
      const std::string shown = ShownJudgement(picture, slot);
      if (shown.empty()) continue;
      EXPECT_EQ(shown, kLabelWords[flash.label]) << "flash " << slot << " lane " << flash.lane;
      ++read;
    }
    return read;
  }

  void ExpectFrame(int64_t frame) {
    picture_check::Picture picture = ScreenAt(frame);
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);
    // The demo chart has no spin: only the tilt turns the lanes, a little.
    ASSERT_LT(std::abs(Effects()->LaneAngle()), 0.2);
    ASSERT_TRUE(Effects()->IsJudgementLineShown());
    // Near its ends, beyond where the cursors and their effects reach.
    ExpectLine(picture, {0.05, 0.95}, {0.3, 0.7});
    ASSERT_NE(session_->Frame()->GetEffectLayers(), nullptr);
    EXPECT_GT(ExpectCursors(picture), 0) << "no laser at frame " << frame;
    // Flashes add to what is under them (two of one lane add up), so only
    // their place is checked: drawn over the black below the lanes.
    picture_check::Rect flashRect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, "btn_all/btn_flash_pic", &flashRect, &error)) << error;
    for (int32_t slot = 0; slot < kFlashSlots; ++slot) {
      const FlashSlot &flash = Effects()->Flash(slot);
      if (!flash.visible) continue;
      // Its middle where the turn puts it; a small turn leaves the rest
      // of it about upright.
      Point middle = OnScreen(flash.x + flashRect.x + flashRect.width / 2.0, flash.y + flashRect.y + flashRect.height / 2.0);
      picture_check::Rect at = {(int)(middle.x - flashRect.width / 2.0) + 4, (int)(middle.y - flashRect.height / 2.0) + 16,
                                flashRect.width - 8, flashRect.height - 24};
      EXPECT_GT(picture_check::Coverage(picture, at, 0xFF000000u, 24), 0.9) << "flash " << slot << " at "
                                                                             << at.x << ", " << at.y;
    }
    judgementWordsRead_ += ExpectJudgementWords(picture);
  }
  int32_t judgementWordsRead_ = 0;

};

using field_ScreenPicture = ScreenPicture;

TEST_F(field_ScreenPicture, TheEffectPicturesStandOnTheLanesAtFrames300And600) {
  ExpectFrame(300);
  ExpectFrame(600);
  EXPECT_GT(judgementWordsRead_, 0) << "no flash showed its judgement's word";
}

// A spin chart event that starts at once: a good way into the turn each
// active cursor's loop stands on the lanes picture turned by the spin,
// while the judgement line has left the lanes for the screen, swaying
// only, and is not where the turned lanes would have carried it.
TEST_F(field_ScreenPicture, ASpinTurnsTheLanesAndHoldsTheLineOnTheScreen) {
  ASSERT_GE(session_->FramesStepped(), 600);
  char event[64];
  std::snprintf(event, sizeof event, "%d 0 0 -3", GetGameSceneWork()->playTick + 2);
  session_->NoteData()->AddEventText(event);
  session_->Frame()->GetCursor()->ResortEvents();
  constexpr double kTurned = 0.6;
  int64_t limit = session_->FramesStepped() + 120;
  while (std::abs(Effects()->LaneAngle()) < kTurned && session_->FramesStepped() < limit) session_->Run(1);
  ASSERT_GE(std::abs(Effects()->LaneAngle()), kTurned) << "the spin never started";
  picture_check::Picture picture = ScreenAt(session_->FramesStepped());
  const PlayEffectLayers *layers = session_->Frame()->GetEffectLayers();
  ixa_layer_info info{};
  ASSERT_EQ(ixa_layer_get_info(layers->JudgementLine()->GetLayerId(), &info), 0);
  ASSERT_EQ(info.group, 0);
  // Its right part: the sway turns its left end off the screen and its
  // label stands in the middle.
  ExpectLine(picture, {0.75, 0.9}, {0.3, 0.7});
  picture_check::Rect rect;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "hantei_line/hantei_line_pic", &rect, &error)) << error;
  for (double u : {0.75, 0.9}) {
    auto [x, y] = OnRestingLine(rect.x + u * rect.width, rect.y + rect.height / 2.0);
    if (x < 0 || x >= 1080 || y < 0 || y >= 1920) continue;
    uint32_t found = At(picture, x, y), swatch = SwatchAt(layout_, "hantei_line_pic", u, 0.5);
    EXPECT_FALSE(Near(found, swatch)) << "the line turned with the lanes, at " << x << ", " << y;
  }
  int32_t loops = 0;
  for (int32_t side = 0; side < 2; ++side) {
    const CursorLayers &cursor = layers->Cursor(side);
    if (!cursor.wasActive) continue;
    const char *region = side == 0 ? "l_vol_loop/vol_loop_l_pic" : "r_vol_loop/vol_loop_r_pic";
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    // Just inside its left edge, clear of its outline, its label and the
    // corner effect.
    auto [x, y] = LayerOnScreen(cursor.loop, rect.x + 0.05 * rect.width, rect.y + rect.height / 2.0);
    if (x < 0 || x >= 1080 || y < 0 || y >= 1920) continue;
    uint32_t found = At(picture, x, y);
    uint32_t swatch = SwatchAt(layout_, std::strrchr(region, '/') + 1, 0.05, 0.5);
    EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec << " side " << side
                                     << " at " << x << ", " << y;
    ++loops;
  }
  EXPECT_GT(loops, 0) << "no laser cursor on the screen while the lanes spin";
}

}  // namespace
