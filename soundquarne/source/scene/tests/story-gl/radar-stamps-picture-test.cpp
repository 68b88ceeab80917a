// The story radar's sheet of five stamps drawn by the 2D engine on the
// graphics layer's GL executor (headless, over Mesa) once the step reached
// is stamped: the stamps of the steps passed and reached lie where the
// content's manifest places them, and those of the steps ahead are not
// drawn.
#include "result-unlock-popup.h"
#include "scene-story-radar.h"
#include "story-gl/story-picture-fixture.h"

namespace story_picture_test {
namespace {

TEST_F(StoryPictureTest, TheRadarsStampsUpToTheStepReached) {
  LoadAnswer(Answer(""));
  const int32_t ids[] = {CStoryRadarComponent::kPackage};
  ASSERT_TRUE(GraphicUtility::LoadPackages(ids, 1));
  CTotalResultUnlockWindow unlock;
  CStoryRadarComponent radar(&unlock);
  ASSERT_TRUE(radar.Create(50));
  StoryRadarProgress progress;
  progress.stage = 1;
  progress.mission_index = 2;  // steps 1 and 2 passed, 3 reached
  std::snprintf(progress.definition, sizeof progress.definition, "1:B:1 2:B:2 3:B:3 4:B:4 5:B:5");
  ASSERT_TRUE(radar.Refresh(progress));
  radar.Open();
  Frames(&radar, 12 + 60 + 30, LastFrame::Read);
  ASSERT_TRUE(radar.IsState(&CStoryRadarComponent::StateFuncWait)) << "stamped, in the hold";
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  const uint32_t sheet = ImageMean("story_radar_5/radar_sheet_back");
  struct Row {
    const char *stamp;
    bool shown;
  } rows[] = {
      {"stamp_01_usr", true}, {"stamp_02_usr", true}, {"stamp_03_usr", true},
      {"stamp_04_usr", false}, {"stamp_goal_usr", false},
  };
  for (const Row &r : rows) {
    const std::string at = std::string("story_radar_5/") + r.stamp;
    const char *pic = r.stamp == std::string("stamp_goal_usr") ? "/radar_stamp_goal_pic" : "/radar_stamp_pic";
    Expect(picture, {{at + pic, Measure::Coverage, sheet, 8, r.shown ? 0.9 : 0.0, r.shown ? 1.0 : 0.05}});
  }
}

}  // namespace
}  // namespace story_picture_test
