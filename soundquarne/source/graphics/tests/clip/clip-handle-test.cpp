/*
 * Checks clip handles against a movie layer that the fixture makes anew before each test. Handles
 * come from the global pool, from a pool the test owns, or are bound to an id on the stack, and
 * what they do is read back through other handles on the same ids. The global pool fills over a
 * frame and is rewound by TL2D::Period, so a count is only meaningful relative to the last rewind.
 * The tests rest on the same movie: three instances of "box" with 60 frames and three labels, and
 * a one-frame "single".
 */
#include <gtest/gtest.h>

#include <string>

#include "tl2d-clip-raw.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-movie-clip.h"

namespace {

class ClipHandleTest : public tl2d_test::EngineFixture {
 protected:
  // The base set-up goes first, because MovieLayer() builds on the engine it prepares.
  void SetUp() override {
    EngineFixture::SetUp();
    layer = MovieLayer();
  }

  // The ids of every instance of a path, first to last.
  std::vector<ixa_mc_id> Instances(const char *path) {
    // The chain ends at the first negative id, so a path whose first lookup is negative gives an
    // empty list.
    std::vector<ixa_mc_id> ids;
    for (ixa_mc_id id = layer->GetClipId(path); id >= 0; id = TL2D::NextInstanceId(id)) ids.push_back(id);
    return ids;
  }

  tl2d_test::TestLayer *layer = nullptr;
};

// Asking for the same path again takes a fresh handle each time, so 1024 calls for "box" fill the
// pool. The two calls after that return null and log one warning each, hence the count of 2.
TEST_F(ClipHandleTest, GlobalPoolHoldsAFrameOf1024Handles) {
  tl2d_test::LogCapture log;
  for (int i = 0; i < TL2D::kClipPoolSize; i++) ASSERT_NE(TL2D::CreateMovieClip(layer, "box"), nullptr) << i;
  EXPECT_EQ(TL2D::CreateMovieClip(layer, "box"), nullptr);
  EXPECT_EQ(TL2D::CreateMovieClip(layer, "single"), nullptr);
  EXPECT_EQ(log.Count("W:TL2D: ムービークリップの最大数を超えています 1024"), 2);
  // A path that does not resolve takes no handle.
  TL2D::Period(1.0f / 60.0f);
  EXPECT_EQ(TL2D::CreateMovieClip(layer, "nothing"), nullptr);
  EXPECT_EQ(TL2D::GetClipPoolCount(TL2D::GetClipPool()), 0);
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, "box");
  ASSERT_NE(clip, nullptr);
  EXPECT_STREQ(clip->GetPath(), "box");
  EXPECT_EQ(TL2D::GetClipPoolCount(TL2D::GetClipPool()), 1);
  // The peak outlives the rewind: one handle is in use, yet 1024 is still reported. The reset puts
  // it at 0, not at the current count of 1.
  EXPECT_EQ(TL2D::GetClipPoolHighWater(TL2D::GetClipPool()), 1024);
  TL2D::ResetClipPoolHighWater(TL2D::GetClipPool());
  EXPECT_EQ(TL2D::GetClipPoolHighWater(TL2D::GetClipPool()), 0);
}

TEST_F(ClipHandleTest, HandlesOfChildrenAndFurtherInstances) {
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(layer, "box");
  ASSERT_NE(box, nullptr);
  TL2D::CMovieClip *inner = box->CreateChildMovieClip("inner");
  ASSERT_NE(inner, nullptr);
  // A child is looked up below its parent, so "inner" of "box" is the clip the player knows as
  // "box/inner".
  EXPECT_EQ(inner->GetId(), ixa_mc_get_id(layer->GetLayerId(), "box/inner"));
  EXPECT_EQ(box->CreateChildMovieClip("none"), nullptr);
  std::vector<ixa_mc_id> boxes = Instances("box");
  ASSERT_EQ(boxes.size(), 3u);
  // Each step goes from the given handle to the following instance. With three boxes the second
  // step reaches the last, and a third gives null.
  TL2D::CMovieClip *second = TL2D::CreateNextInstance(box);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetId(), boxes[1]);
  TL2D::CMovieClip *third = TL2D::CreateNextInstance(second);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(TL2D::CreateNextInstance(third), nullptr);

  TL2D::ClipPool own;
  TL2D::CMovieClip *child = TL2D::CreateChildMovieClipInPool(&own, boxes[2], "inner");
  ASSERT_NE(child, nullptr);
  // The count is 1 because the handles made above came from the global pool; the two pools count
  // apart.
  EXPECT_EQ(TL2D::GetClipPoolCount(&own), 1);
  // A handle needs no pool: bound to a bare id it still finds its path. A negative id is refused.
  TL2D::CMovieClip byId;
  ASSERT_TRUE(byId.InitFromId(layer->GetLayerId(), boxes[0]));
  EXPECT_STREQ(byId.GetPath(), "box");
  EXPECT_TRUE(byId.IsAlive());
  EXPECT_FALSE(byId.InitFromId(layer->GetLayerId(), -3));
}

TEST_F(ClipHandleTest, FrameControlMovesTheFirstInstanceOnly) {
  // All instances are stopped first, so that any frame change below comes from the calls under
  // test and not from playback.
  for (ixa_mc_id id : Instances("box")) TL2D::StopById(id);
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(layer, "box");
  ASSERT_NE(box, nullptr);
  // Reads the frames through temporary handles bound by id, since the handle under test speaks for
  // the first instance only.
  auto frames = [&] {
    std::vector<int32_t> out;
    for (ixa_mc_id id : Instances("box")) {
      TL2D::CMovieClip clip;
      clip.InitFromId(layer->GetLayerId(), id);
      out.push_back(clip.GetCurrentFrame());
    }
    return out;
  };
  box->SetFrame(5, false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{5, 0, 0}));
  // Two steps forward and one back from 5 give 6.
  box->SetNextFrame(false);
  box->SetNextFrame(false);
  box->SetPrevFrame(false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{6, 0, 0}));
  box->SetFrameLabel("loop", false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{20, 0, 0}));
  // Frames count from 0, so the end of 60 frames is 59.
  box->SetFrameToEnd(false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{59, 0, 0}));
  EXPECT_TRUE(box->IsAtLastFrame());
  // Going through the layer with a path moves all three instances, unlike the same call on a
  // handle.
  layer->SetFrameLabelOfPath("box", "in", false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{10, 10, 10}));
  // The clip stands on "in" itself, frame 10, with "out" at 30. Both range checks take in the
  // label's own frame, while "loop" at 20 is still ahead.
  EXPECT_TRUE(box->IsBetweenInOut());
  EXPECT_TRUE(box->IsAtFrameLabel("in"));
  EXPECT_TRUE(box->IsPastLabel("in"));
  EXPECT_FALSE(box->IsPastLabel("loop"));
  layer->SetEndOfPath("box", false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{59, 59, 59}));
  layer->SetStartOfPath("box", false, false);
  EXPECT_EQ(frames(), (std::vector<int32_t>{0, 0, 0}));

  // Pause holds the clip where it is while the others play on.
  box->SetFrame(3, false, true);
  box->Pause(false);
  TL2D::Advance(1.0f / 60.0f);
  TL2D::Advance(1.0f / 60.0f);
  EXPECT_EQ(box->GetCurrentFrame(), 3);
}

TEST_F(ClipHandleTest, FrameQueries) {
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(layer, "box");
  TL2D::CMovieClip *single = TL2D::CreateMovieClip(layer, "single");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(box->GetFrameCount(), 60);
  EXPECT_EQ(box->GetLabelCount(), 3);
  EXPECT_EQ(box->GetLabelFrame("out"), 30);
  const char *name = nullptr;
  int32_t frame = -1;
  // Labels are indexed from 0 and there are three, so 1 is valid and 9 lies outside; the outside
  // index gives a null name and false.
  ASSERT_TRUE(box->GetLabelInfo(1, &name, &frame));
  EXPECT_STREQ(name, "loop");
  EXPECT_EQ(frame, 20);
  EXPECT_EQ(box->GetLabelName(9), nullptr);
  EXPECT_FALSE(box->GetLabelInfo(9, &name, &frame));
  // One frame: always at its last.
  EXPECT_TRUE(single->IsAtLastFrame());
  // The end is the frame count less one, which is 0 here.
  single->SetFrameToEnd(false, false);
  EXPECT_EQ(single->GetCurrentFrame(), 0);
}

TEST_F(ClipHandleTest, InvalidHandlesReportAndChangeNothing) {
  tl2d_test::LogCapture log;
  TL2D::CMovieClip cleared;
  EXPECT_FALSE(cleared.IsValid());
  EXPECT_EQ(cleared.GetId(), TL2D::kNoClip);
  cleared.Play(false);
  cleared.SetFrameLabel("in", true, true);
  cleared.SetVisible(false);  // no message: changing operations are silent
  // Three calls leave two lines, because SetVisible adds none. The rfind at position 0 is a test
  // for the start of the line, cut off before the source line number so that it may change.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].rfind("W:TL2D_MovieClip: movieclip is invalid [][func:TL2D::CMovieClip::Play,line:", 0), 0u);
  EXPECT_EQ(log.Lines()[1].rfind("W:TL2D_MovieClip: movieclip is invalid [][func:TL2D::CMovieClip::SetFrameLabel", 0), 0u);
  // The ids the player no longer knows.
  cleared.SetFrameToStart(false, false);
  TL2D::GotoLabelById(0x7FFFF0, "in", false, true, "gone");
  // The reported function is the one that does the work: SetFrameToStart appears as SetFrame, and
  // GotoLabelById as SetFrameLabel. The number in brackets is the id, and 0x7FFFF0 prints as
  // 8388592.
  EXPECT_EQ(log.Count("movieclip \"\"(-18) is invalid [func:TL2D::CMovieClip::SetFrame,line:"), 1);
  EXPECT_EQ(log.Count("movieclip \"gone\"(8388592) is invalid [func:TL2D::CMovieClip::SetFrameLabel,line:"), 1);
}

TEST_F(ClipHandleTest, UpdateGroupsAdvancesTheListedGroupsAndRewindsThePools) {
  TL2D::CMovieClip roots[3];
  const int32_t groups[] = {3, 5, 7};
  for (int i = 0; i < 3; i++) {
    // The group is set on the layer, so each root needs a layer of its own.
    tl2d_test::TestLayer *l = i == 0 ? layer : MovieLayer();
    l->SetSubPriority(groups[i]);
    ASSERT_TRUE(roots[i].Init(l->GetLayerId(), "/"));
  }
  ASSERT_NE(TL2D::CreateMovieClip(layer, "box"), nullptr);
  TL2D::ClipPool own;
  ASSERT_NE(TL2D::CreateMovieClipInPool(&own, layer->GetLayerId(), "box"), nullptr);
  // 20 is passed over and the walk goes on to 5, but -1 ends it even though the given count is 5.
  // Group 7 comes after it and stays at frame 0.
  const int32_t list[] = {3, 20, 5, -1, 7};
  TL2D::UpdateGroups(list, 5, nullptr, &own, 1.0f / 60.0f);
  EXPECT_EQ(roots[0].GetCurrentFrame(), 1);
  EXPECT_EQ(roots[1].GetCurrentFrame(), 1);
  EXPECT_EQ(roots[2].GetCurrentFrame(), 0);
  // Only the pool handed in is rewound; the global one keeps its handle.
  EXPECT_EQ(TL2D::GetClipPoolCount(&own), 0);
  EXPECT_EQ(TL2D::GetClipPoolCount(TL2D::GetClipPool()), 1);
}

}  // namespace
