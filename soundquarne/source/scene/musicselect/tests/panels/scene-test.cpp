// The music select scene itself over the content's packages on the
// recording device, stepped a frame at a time from the I/O board's
// script, with no matching group: a partner's selection item is dropped,
// and a chart browsed to is decided through the option panel and handed
// over.
#include "musicselect-peer-selection.h"
#include "musicselect-scene.h"
#include "panels/panels-fixture.h"
#include "recv-data.h"
#include "tl2d-fixture.h"

namespace musicselect_test {
namespace {

class SceneTest : public PanelsTest {
 protected:
  // Steps the scene until the log holds the text; false past the limit.
  bool RunUntil(CMusicSelectScene &scene, const char *text, int32_t limit) {
    for (int32_t frame = 0; frame < limit && log_.Count(text) == 0; ++frame) {
      ++frames_;
      UpdateIODevices();
      scene.MoveMain(false);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
    return log_.Count(text) > 0;
  }

  tl2d_test::LogCapture log_;
};

TEST_F(SceneTest, AnItemFromNoPartnerIsDroppedAndTheChosenChartIsHandedOver) {
  // START after the countdown's first two seconds opens the folder under
  // the cursor, on its first chart opens the option panel, and on the
  // panel's difficulty decides.
  Script("0 knob 0 512\n0 knob 1 512\n150 button 3 down\n151 button 3 up\n260 button 3 down\n261 button 3 up\n"
         "400 button 3 down\n401 button 3 up\n");
  CMusicSelectScene scene;
  ASSERT_TRUE(scene.OnAttachScene(0));
  scene.LoadInThread();
  scene.OnLoaded();
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: browsing", 600));
  MusicSelectItem item;
  item.Set(MakeSelection(13, 1), 6);
  uint8_t bytes[kMusicSelectItemBytes];
  item.Write(bytes);
  CRecvDataManager::GetInstance()->Push(kMusicSelectItemType, bytes, 1);
  ASSERT_TRUE(RunUntil(scene, "no partner of this group, is dropped", 5));
  EXPECT_FALSE(HasPeerSelection(*CRecvDataManager::GetInstance()));
  EXPECT_EQ(log_.Count("a partner chose"), 0);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 400));
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 600));
  const MusicSelection chosen = scene.GetSelection();
  EXPECT_NE(chosen.music_id, 13);
  EXPECT_EQ(log_.Count("MusicSelect: hand-over mid" + std::to_string(chosen.music_id) + "-"), 1);
  scene.OnDetachScene();
}

}  // namespace
}  // namespace musicselect_test
