// The radar map drawn by the 2D engine on the graphics layer's GL executor
// (headless, over Mesa) at the portrait screen's size, once in the
// selection: the radar's big circle, the markers of the first page shown
// again through the render intercept, the ring list and the selected
// panel, and the information panel with its tile, name and place texts lie
// where the content's manifest places them.
#include "gamedata-player.h"
#include "gamehelper-story.h"
#include "story-gl/story-picture-fixture.h"
#include "scene-radar-map.h"

namespace story_picture_test {
namespace {

class RadarMapPictureTest : public StoryPictureTest {
 protected:
  void TearDown() override {
    map_.reset();
    StoryPictureTest::TearDown();
  }
  std::unique_ptr<CRadarMap> map_;
};

// Stories 1..23 cleared: page 0 holds episodes 1 to 4, the current is 2.
TEST_F(RadarMapPictureTest, TheRadarTheFirstPagesMarkersTheRingAndTheInformationPanel) {
  std::string infos;
  for (int32_t id = 1; id <= 23; ++id) infos += Info(id, 0, 0, 1, 0);
  LoadAnswer(Answer("<item>" + Item(5, 2, 3) + Item(5, 4, 99) + "</item><story>" + infos + "</story>"));
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  SetCurrentStory(2);
  map_ = std::make_unique<CRadarMap>();
  ASSERT_TRUE(map_->Setup(GetWHoleDataMan()));
  map_->SetMode(-1);
  Frames(map_.get(), 30);
  map_->SetMode(kRadarMapSelect);
  Frames(map_.get(), 30, LastFrame::Read);
  ASSERT_EQ(map_->CurrentPage(), 0);
  ASSERT_EQ(map_->CurrentEpisode(), 2);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  // The radar sheet and the information panel with the selected episode.
  Expect(picture, {{"radar_map_info/ep_data/info_back_pic", Measure::Coverage, kBlack, 8, 0.9, 1}});
  const uint32_t panel = ImageMean("radar_map_info/ep_data/info_back_pic");
  // The texts at the font set's own size: a few hundred pixels each.
  for (const char *text : {"radar_map_info/ep_data/ep_name", "radar_map_info/ep_data/ep_place"})
    Expect(picture, {{text, Measure::Coverage, panel, 40, 0.002, 1}});
  // The episode's tile, drawn at its size from the place's corner.
  Expect(picture, {{"radar_map_info/ep_data/ep_tx", Measure::Coverage, panel, 24, 0.2, 1}});
  // The markers of page 0 through the intercept: each episode's marker
  // centred on its place, 198 lower on the screen.
  const CRadarMapNavigator &nav = map_->Navigator();
  const CRadarMapPageList &page = nav.CurrentPageObject();
  ASSERT_GT(page.Count(), 0);
  for (int32_t i = 0; i < page.Count(); ++i) {
    const WormholeRecord *r = page.Record(i);
    const int x = r->x + 360, y = r->y + 386 + 198;
    EXPECT_GT(picture_check::Coverage(picture, {x - 20, y - 40, 40, 30}, kBlack, 8), 0.5) << "marker " << r->id;
  }
  // The selected panel at its place and the ring's panels around it.
  Expect(picture, {{"list_select/list_select_pic", Measure::Coverage, kBlack, 8, 0.9, 1}}, 250, 206);
}

}  // namespace
}  // namespace story_picture_test
