// The host's goto: every operation code on a writer-built clip, labels,
// frame range, wrapper clips and the deep forms.
#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"

namespace {

// root: "clip" (10 frames, labels "in" 2 and "loop" 5; "tri" of 3 frames
// placed at frame 0, "sub" of 8 frames placed at frame 2) and "wrap"
// (its first child "aep_dummy" is another such clip).
class McGotoTest : public IxaPlayFixture {
 protected:
  // Sprite 20 is defined once and placed twice, as "clip" and as the child of "wrap", so one set
  // of labels serves both.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    ixaw::Timeline eight, three, clip, wrap;
    for (int f = 0; f < 8; f++) ixaw::add_frame(eight, {});
    for (int f = 0; f < 3; f++) ixaw::add_frame(three, {});
    for (int f = 0; f < 10; f++) {
      std::vector<ixaw::Tag> tags;
      if (f == 0) tags.push_back(Put(strings, 1, 22, "tri"));
      if (f == 2) tags.push_back(Put(strings, 2, 21, "sub"));
      ixaw::add_frame(clip, tags);
    }
    // "12a" starts with digits without being a number; it checks that only wholly numeric labels
    // are refused.
    clip.labels = {{2, "in"}, {5, "loop"}, {7, "12a"}};
    ixaw::add_frame(wrap, {Put(strings, 1, 20, "aep_dummy")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(21, eight, strings, false), ixaw::sprite_tag(22, three, strings, false),
                             ixaw::sprite_tag(20, clip, strings, false), ixaw::sprite_tag(30, wrap, strings, false),
                             Put(strings, 1, 20, "clip"), Put(strings, 2, 30, "wrap")});
    Load(m);
    id = ixa_mc_get_id(layer, "clip");
    // The tests keep this pointer across gotos of the clip, while "sub" is fetched again because a
    // goto can take it away.
    clip_ = Child(Root(), "clip");
  }
  bool Stopped(const ixa_play_work *w) const { return (w->play_flags & IXA_PLAY_STOPPED) != 0; }

  ixa_mc_id id = -1;
  ixa_play_work *clip_ = nullptr;
};

TEST_F(McGotoTest, EveryOperationFromFrameFourStopped) {
  // A non-null label selects the text form of the call; otherwise frame_arg is passed, as 0 for
  // operations that need no frame.
  struct Case {
    uint32_t op;
    int32_t frame_arg;
    const char *label;
    int expected_frame;
    bool stopped;
  } cases[] = {
      {IXA_MC_PLAY, 0, nullptr, 4, false},
      {IXA_MC_STOP, 0, nullptr, 4, true},
      {IXA_MC_GOTO_PLAY, 7, nullptr, 7, false},
      {IXA_MC_GOTO_PLAY_LABEL, 0, "loop", 5, false},
      {IXA_MC_GOTO_STOP, 1, nullptr, 1, true},
      {IXA_MC_GOTO_STOP_LABEL, 0, "in", 2, true},
      {IXA_MC_NEXT_FRAME, 0, nullptr, 5, true},
      {IXA_MC_PREV_FRAME, 0, nullptr, 3, true},
      {IXA_MC_DEEP_GOTO_PLAY, 6, nullptr, 6, false},
      {IXA_MC_DEEP_GOTO_PLAY_LABEL, 0, "loop", 5, false},
      {IXA_MC_DEEP_GOTO_STOP, 8, nullptr, 8, true},
      {IXA_MC_DEEP_GOTO_STOP_LABEL, 0, "in", 2, true},
      {IXA_MC_DEEP_PLAY, 0, nullptr, 4, false},
      {IXA_MC_DEEP_STOP, 0, nullptr, 4, true},
      {IXA_MC_DEEP_NEXT_FRAME, 0, nullptr, 5, true},
      {IXA_MC_DEEP_PREV_FRAME, 0, nullptr, 3, true},
  };
  for (const Case &k : cases) {
    // Every case starts from frame 4, stopped, where "sub" exists since it is placed at frame 2.
    ASSERT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 4), IXA_OK);
    ixa_play_work *sub = Child(clip_, "sub");
    ASSERT_NE(sub, nullptr);
    // Playing "sub" undoes a deep stop from the previous case and lets the check below tell a deep
    // stop from a plain one.
    ixa_mc_goto(ixa_mc_refer(sub), IXA_MC_PLAY);
    int32_t result = k.label ? ixa_mc_goto(id, k.op, k.label) : ixa_mc_goto(id, k.op, k.frame_arg);
    EXPECT_EQ(result, IXA_OK) << std::hex << k.op;
    EXPECT_EQ(clip_->frame, k.expected_frame) << std::hex << k.op;
    EXPECT_EQ(Stopped(clip_), k.stopped) << std::hex << k.op;
    // Deep stops reach the subtree; plain ones leave it playing.
    bool deep_stop = k.stopped && k.op >= IXA_MC_DEEP_GOTO_PLAY;
    // Frame 1 lies before the placement of "sub", so after that goto there is no child to check.
    // The comparison above relies on no deep code being below IXA_MC_DEEP_GOTO_PLAY and on the
    // plain stopping codes all being below it.
    if (ixa_play_work *now = Child(clip_, "sub")) {
      EXPECT_EQ(Stopped(now), deep_stop) << std::hex << k.op;
    }
  }
}

TEST_F(McGotoTest, DeepGotoPutsChildrenOnTheirOwnFrames) {
  // A child's frame is the clip's frame less the frame that placed it, wrapped by the child's own
  // length.
  ASSERT_EQ(ixa_mc_goto(id, IXA_MC_DEEP_GOTO_STOP, 5), IXA_OK);
  EXPECT_EQ(Child(clip_, "sub")->frame, 3);  // (5 - 2) mod 8
  EXPECT_EQ(Child(clip_, "tri")->frame, 2);  // (5 - 0) mod 3
  ASSERT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 6), IXA_OK);
  EXPECT_EQ(Child(clip_, "sub")->frame, 3);  // a plain goto leaves them
}

TEST_F(McGotoTest, FrameRangeLabelsAndBadOperations) {
  // Out-of-range frames are reported but not refused: 1000 goes to the last frame, 9, and the play
  // part still takes effect.
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_PLAY, 1000), IXA_OK);
  EXPECT_TRUE(host.logged(1, "ixa_mc_goto_play frame no error[1000/10]"));
  EXPECT_EQ(clip_->frame, 9);
  EXPECT_FALSE(Stopped(clip_));
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 3), IXA_OK);
  // A negative frame also ends on 9, not 0; starting from 3 makes the move visible.
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, -1), IXA_OK);
  EXPECT_TRUE(host.logged(1, "ixa_mc_goto_stop frame no error[-1/10]"));
  EXPECT_EQ(clip_->frame, 9);

  host.clear();
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 3), IXA_OK);
  // Numeric and null labels return IXA_OK though nothing happens, so the report is the only sign;
  // the clip must stay at 3 and stopped.
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_PLAY_LABEL, "123"), IXA_OK);
  EXPECT_TRUE(host.logged(1, "ixa_mc_goto_play_label label is Numeric[123]."));
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_PLAY_LABEL, nullptr), IXA_OK);
  EXPECT_TRUE(host.logged(1, "ixa_mc_goto_play_label label is NULL"));
  EXPECT_EQ(clip_->frame, 3);
  EXPECT_TRUE(Stopped(clip_));
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP_LABEL, "12a"), IXA_OK);
  EXPECT_EQ(clip_->frame, 7);
  // An unknown label, unlike a numeric or null one, returns a negative code.
  EXPECT_LT(ixa_mc_goto(id, IXA_MC_GOTO_STOP_LABEL, "out"), 0);
  EXPECT_TRUE(host.logged(1, "ixa_mc_goto_stop_label MovieClip[clip] no label[out]"));
  EXPECT_EQ(clip_->frame, 7);

  host.clear();
  EXPECT_EQ(ixa_mc_goto(id, 0xF10), IXA_E_MODE);
  EXPECT_TRUE(host.logged(2, "ixa_mc_goto op[0xf10] is not supported now."));
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 9), IXA_OK);
  // A step past the last frame returns IXA_OK and stays on 9 instead of wrapping to 0, so the
  // report alone tells.
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_NEXT_FRAME), IXA_OK);
  EXPECT_TRUE(host.logged(1, "MovieClip.nextFrame execute error."));
  EXPECT_EQ(clip_->frame, 9);
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_GOTO_STOP, 0), IXA_OK);
  EXPECT_EQ(ixa_mc_goto(id, IXA_MC_PREV_FRAME), IXA_OK);
  EXPECT_TRUE(host.logged(1, "MovieClip.prevFrame execute error."));
}

TEST_F(McGotoTest, LabelsOfAWrapperMoveItsDummyChild) {
  ixa_mc_id wrap = ixa_mc_get_id(layer, "wrap");
  ixa_play_work *w = Child(Root(), "wrap"), *dummy = Child(w, "aep_dummy");
  // "wrap" has one frame and no labels of its own; the label is found in the child, which alone
  // moves, to frame 5.
  EXPECT_EQ(ixa_mc_goto(wrap, IXA_MC_GOTO_STOP_LABEL, "loop"), IXA_OK);
  EXPECT_EQ(dummy->frame, 5);
  EXPECT_TRUE(Stopped(dummy));
  EXPECT_EQ(w->frame, 0);
}

TEST_F(McGotoTest, StoppingTheRootClearsTheLayersPlayingBit) {
  ixa_mc_id root = ixa_mc_get_id(layer, "/");
  ASSERT_EQ(ixa_mc_goto(root, IXA_MC_STOP), IXA_OK);
  // The playing state is held in two flag words of the layer, and both must follow the root or
  // they would disagree.
  EXPECT_FALSE(Layer()->render_flags & IXA_RENDER_PLAYING);
  EXPECT_FALSE(Layer()->own_flags & IXA_RENDER_PLAYING);
  ASSERT_EQ(ixa_mc_goto(root, IXA_MC_PLAY), IXA_OK);
  EXPECT_TRUE(Layer()->render_flags & IXA_RENDER_PLAYING);
  EXPECT_TRUE(Layer()->own_flags & IXA_RENDER_PLAYING);
}

}  // namespace
