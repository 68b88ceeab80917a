// The drama player drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size: a chat's
// background, the upper speaker box with its speaker and its text, and the
// mission banner lie where the drama packages put them.
#include "story-gl/story-picture-fixture.h"
#include "scene-story.h"

namespace story_picture_test {
namespace {

// The drama's frame places its upper box and its mission banner here.
constexpr int kTopBoxX = 40, kTopBoxY = 420, kSpeakerX = 60, kSpeakerY = 220, kBannerX = 60, kBannerY = 800;

class DramaPictureTest : public StoryPictureTest {
 protected:
  void SetUp() override {
    StoryPictureTest::SetUp();
    // The drama packages at hand, as a scene that plays a drama loads them.
    for (const char *path : {"ver03/drama.ifs", "ver03/drama_chara01.ifs", "ver03/mission_flame.ifs"})
      ASSERT_NE(GraphicUtility::LoadPackageByPath(path, GraphicUtility::kFirstScenePackageStage, 0, 0), nullptr)
          << path;
  }
  CStoryComponent story_;
};

TEST_F(DramaPictureTest, TheBackgroundTheUpperSpeakerBoxWithItsTextAndTheMissionBanner) {
  story_.Reset();
  story_.PlayScript("drama\tin\tbg03\t\"The Harbour\"\ndrama_top\tsmile\tnavi\t\"Welcome aboard.\"\n");
  // The drama comes in, then the upper box with its line waits for START.
  Frames(&story_, 40, LastFrame::Read);
  ASSERT_FALSE(story_.IsIdleAndSettled());
  picture_check::Picture picture = entry_test::ReadScreen(device);
  Expect(picture, {{"bg03/bg03_pic", Measure::Mean, std::nullopt, 24}});
  Expect(picture, {{"drama_box_l/box_l_pic", Measure::Coverage, kBlack, 8, 0.9, 1}}, kTopBoxX, kTopBoxY);
  Expect(picture, {{"navi/navi_pic", Measure::Mean, std::nullopt, 24}}, kSpeakerX, kSpeakerY);
  const uint32_t box = ImageMean("drama_box_l/box_l_pic");
  Expect(picture, {{"drama_box_l/tx", Measure::Coverage, box, 40, 0.002, 1}}, kTopBoxX, kTopBoxY);

  story_.Reset();
  story_.PlayScript("mission_start\tin\t\t\"\"\n");
  Frames(&story_, 20, LastFrame::Read);
  picture = entry_test::ReadScreen(device);
  Expect(picture, {{"mission_band/mission_band_pic", Measure::Mean, std::nullopt, 24}}, kBannerX, kBannerY);
}

}  // namespace
}  // namespace story_picture_test
