// The dressed movies through the real player: frame counts and label
// frames as the manifests give them, and the ends of "out_end" and "loop".
#include "graphics-fixture.h"
#include "ixa-stream.h"
#include "ixau-shapes.h"
#include "layoutcheck.h"

namespace graphics_test {

namespace {

// Each test gets its own running player on top of the booted core. The player is stopped before
// the base class unmounts "/data" and shuts the core down.
class GraphicsPlayerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    std::string error;
    ASSERT_TRUE(layoutcheck::StartPlayer(&error)) << error;
  }
  void TearDown() override {
    layoutcheck::StopPlayer();
    GraphicsTest::TearDown();
  }
  // Uses EXPECT because ASSERT cannot return from a function that yields a value. A failed load is
  // recorded and the caller carries on with the id it got.
  int32_t Load(const std::string &path) {
    std::string error;
    int32_t package = layoutcheck::LoadPackage(path, &error);
    EXPECT_GT(package, 0) << path << ": " << error;
    return package;
  }
};

TEST_F(GraphicsPlayerTest, TitleInsertCoinHasTheManifestsFramesAndLabels) {
  const layoutgen::Movie &m = MovieOf(Manifest(26), "title_insert_coin");
  int32_t package = Load("ver05/title.ifs");
  ixau_ixa_info info;
  ASSERT_EQ(ixau_ixa_get_in_package(&info, package, "title_insert_coin"), 0);
  ixa_data_info data;
  ASSERT_EQ(ixa_data_get_info(&data, info.data, info.size), 0);
  EXPECT_EQ(data.frame_count, (uint32_t)m.Frames());
  EXPECT_EQ(data.frame_rate, 60.0f);
  int32_t layer = layoutcheck::CreateMovieLayer(package, "title_insert_coin");
  ASSERT_GT(layer, 0);
  for (const layoutgen::Label &l : m.labels)
    EXPECT_EQ(layoutcheck::LabelFrame(layer, "", l.name), m.LabelFrame(l.name)) << l.name;
  // The scene loops the prompt 115 frames after "insert_coin" and acts one
  // frame before "coin_end".
  size_t i = 0;
  while (i + 1 < m.labels.size() && m.labels[i].name != "insert_coin") i++;
  // The search stops on the last label when "insert_coin" is missing or comes last. This check
  // then fails before labels[i + 1] is read out of range.
  ASSERT_LT(i + 1, m.labels.size());
  int insert = layoutcheck::LabelFrame(layer, "", "insert_coin");
  // The looping frame itself must still lie before the next label. With "insert_coin" at 100 the
  // scene reaches 215, so the next label may come at 216 at the earliest.
  EXPECT_GE(layoutcheck::LabelFrame(layer, "", m.labels[i + 1].name) - insert, 116);
  // Frame 0 would leave no frame before the label for the scene to act on.
  EXPECT_GT(layoutcheck::LabelFrame(layer, "", "coin_end"), 0);
}

TEST_F(GraphicsPlayerTest, OutEndStopsAndLoopGoesBackToLoop) {
  const layoutgen::Movie &m = MovieOf(Manifest(75), "connect");
  int32_t package = Load("ver05/connect.ifs");
  int32_t layer = layoutcheck::CreateMovieLayer(package, "connect");
  ASSERT_GT(layer, 0);
  ASSERT_TRUE(layoutcheck::GotoLabel(layer, "", "out_end"));
  // Sixty more steps would carry a clip that was still playing away from the label, so finding it
  // there shows that it stopped.
  layoutcheck::Advance(60);
  EXPECT_EQ(layoutcheck::ClipFrame(layer, ""), m.LabelFrame("out_end"));

  // The loop covers "loop" up to, but not including, "out". With the labels at 20 and 50 the
  // length is 30 and the frames are 20 to 49.
  int loop = m.LabelFrame("loop"), length = m.LabelFrame("out") - loop;
  ASSERT_TRUE(layoutcheck::GotoLabel(layer, "", "loop"));
  bool back = false;
  int previous = loop;
  // Three lengths leave room for more than one return, and stepping one frame at a time catches a
  // single frame outside the range.
  for (int f = 0; f < 3 * length; f++) {
    layoutcheck::Advance(1);
    int frame = layoutcheck::ClipFrame(layer, "");
    ASSERT_GE(frame, loop) << f;
    ASSERT_LT(frame, loop + length) << f;
    // Only a jump backwards counts. A clip that froze on its last frame would stay in range but
    // never set this.
    if (frame < previous) back = true;
    previous = frame;
  }
  EXPECT_TRUE(back);
}

TEST_F(GraphicsPlayerTest, TheTutorialShutterIsAtFrame1800) {
  int32_t package = Load("ver05/demo_tutorial.ifs");
  for (const char *movie : {"tutorial_eigyo", "tutorial_eigyo_zhs"}) {
    int32_t layer = layoutcheck::CreateMovieLayer(package, movie);
    ASSERT_GT(layer, 0) << movie;
    // The frame is a literal instead of the manifest's value, so moving the label in the manifest
    // makes this test fail.
    EXPECT_EQ(layoutcheck::LabelFrame(layer, "", "shutter"), 1800) << movie;
    // Drops this movie's layer before the next one is created; the package stays loaded for both.
    layoutcheck::ReleaseLayers();
  }
}

TEST_F(GraphicsPlayerTest, TheTitleReachesTitleLoop) {
  const layoutgen::Movie &m = MovieOf(Manifest(26), "title");
  int32_t package = Load("ver05/title.ifs");
  int32_t layer = layoutcheck::CreateMovieLayer(package, "title");
  ASSERT_GT(layer, 0);
  ASSERT_TRUE(layoutcheck::GotoLabel(layer, "", "title_in"));
  // One step is one frame. If "title_in" is frame 0 and "title_loop" frame 200, 200 steps end
  // exactly on 200, and a clip that stopped or jumped back on the way would show another frame.
  layoutcheck::Advance(m.LabelFrame("title_loop"));
  EXPECT_EQ(layoutcheck::ClipFrame(layer, ""), m.LabelFrame("title_loop"));
}

}  // namespace

}  // namespace graphics_test
