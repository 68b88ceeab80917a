// Timelines of a writer-built movie: the display list after ticks and
// gotos, removals, deferred release, loops and single-frame timelines.
#include "ixa-heap.h"
#include "ixa-place.h"
#include "ixa-stream-table.h"
#include "ixa-play-fixture.h"

namespace {

const float kShape[4] = {0, 10, 0, 10};

// Ten frames: "a" placed in 1, "e" in 1 ending at 4, "c" placed and its
// depth removed in 3, "b" in 4, two places at depth 5 in 5, b removed in 6.
ixaw::Movie TenFrames(ixaw::Strings &s) {
  ixaw::Movie m;
  m.name = "ten";
  m.xmax = 200, m.ymax = 100;
  m.frame_rate = 60;
  ixaw::Timeline &t = m.root;
  // Frame 0 defines the shape and places nothing, so the root's list is empty until the first
  // tick, and again after a loop or a goto to 0.
  ixaw::add_frame(t, {ixaw::shape_tag(20, kShape)});
  ixaw::add_frame(t, {Put(s, 1, 20, "a"), Put(s, 7, 20, "e", 4)});
  ixaw::add_frame(t, {});
  // The removal does not take the "c" placed in the same frame: the lists expected below show 3:c
  // from this frame on.
  ixaw::add_frame(t, {Put(s, 3, 20, "c"), ixaw::remove_tag(3)});
  ixaw::add_frame(t, {Put(s, 4, 20, "b")});
  // The first place takes the depth and the second does not replace it, so the lists expect
  // 5:first.
  ixaw::add_frame(t, {Put(s, 5, 20, "first"), Put(s, 5, 20, "second")});
  ixaw::add_frame(t, {ixaw::remove_tag(4)});
  for (int i = 7; i < 10; i++) ixaw::add_frame(t, {});
  return m;
}

class TimelineTest : public IxaPlayFixture {};

TEST_F(TimelineTest, DisplayListAfterTicks) {
  ASSERT_GT(Load(TenFrames(strings)), 0);
  ASSERT_EQ(Root()->frame, 0);
  // The ticks add up from step to step: 1, 1 + 2 = 3, then one frame at a time up to 7. Playing on
  // leaves "e" in the list past its end at 4, while a goto to a frame past 4 leaves it out.
  struct Step {
    int ticks;
    int frame;
    const char *list;
  } steps[] = {
      {1, 1, "1:a 7:e"},
      {2, 3, "1:a 3:c 7:e"},
      {1, 4, "1:a 3:c 4:b 7:e"},
      {1, 5, "1:a 3:c 4:b 5:first 7:e"},
      {1, 6, "1:a 3:c 5:first 7:e"},
      {1, 7, "1:a 3:c 5:first 7:e"},
  };
  for (const Step &s : steps) {
    Tick(s.ticks);
    EXPECT_EQ(Root()->frame, s.frame);
    EXPECT_EQ(List(Root()), s.list) << "frame " << s.frame;
  }
}

TEST_F(TimelineTest, KilledChildIsFoundDeadUntilTheNextTick) {
  Load(TenFrames(strings));
  Tick(5);
  // The id is taken while "b" is alive: a removed child is no longer found by name, but still by
  // its id until the next tick.
  uint32_t b = Child(Root(), "b")->mc_id;
  ixa_layer_select(Layer());
  ixa_remove_object_at_depth(Root(), 6, 4);
  ixa_layer_select(nullptr);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_REMOVALS);
  ixa_play_work *dead = ixa_play_work_by_id(b);
  ASSERT_NE(dead, nullptr);
  EXPECT_TRUE(dead->play_flags & IXA_PLAY_DEAD);
  EXPECT_EQ(dead->depth, IXA_DEPTH_REMOVED);
  // The tick frees what was removed, so the pointer in dead must not be read after this.
  Tick(1);
  EXPECT_EQ(ixa_play_work_by_id(b), nullptr);
}

TEST_F(TimelineTest, GotoForwardAndBack) {
  Load(TenFrames(strings));
  ixa_play_work *root = Root();
  ixa_layer_select(Layer());
  ixa_play_work_goto_frame(root, 5);
  EXPECT_EQ(List(root), "1:a 3:c 4:b 5:first");
  uint32_t a = Child(root, "a")->mc_id, b = Child(root, "b")->mc_id;
  // "b" was placed in 4, past the target, so it is removed. It can still be looked up by id below
  // because no tick has run in between.
  ixa_play_work_goto_frame(root, 2);
  EXPECT_EQ(root->frame, 2);
  EXPECT_EQ(Child(root, "a")->mc_id, a) << "a child placed at frame 1 keeps its identity";
  EXPECT_EQ(Child(root, "b"), nullptr);
  EXPECT_TRUE(ixa_play_work_by_id(b)->play_flags & IXA_PLAY_DEAD);
  // "e" ends at 4: made going back to 2, never going forward to 6.
  EXPECT_NE(Child(root, "e"), nullptr);
  // Going to 0 first takes away the "e" just made, so the move to 6 is a forward one that starts
  // without it.
  ixa_play_work_goto_frame(root, 0);
  ixa_play_work_goto_frame(root, 6);
  EXPECT_EQ(Child(root, "e"), nullptr);
  ixa_layer_select(nullptr);
}

TEST_F(TimelineTest, ScriptMadeChildSurvivesGoingBack) {
  Load(TenFrames(strings));
  ixa_layer_select(Layer());
  ixa_play_work_goto_frame(Root(), 5);
  ixa_play_work *made = ixa_play_work_add_child_by_depth(Root(), IXA_DEPTH_SCRIPT + 1);
  // The flag marks the child as not belonging to the timeline. Going back to 1 would otherwise
  // treat it like "b" in the test above and remove it.
  made->play_flags |= IXA_PLAY_BY_SCRIPT;
  uint32_t id = made->mc_id;
  ixa_play_work_goto_frame(Root(), 1);
  EXPECT_EQ(ixa_play_work_by_id(id), made);
  EXPECT_FALSE(made->play_flags & IXA_PLAY_DEAD);
  // The answer counts from IXA_DEPTH_SCRIPT: the made child sits 1 above it, so the next is 2.
  EXPECT_EQ(ixa_play_work_next_highest_depth(Root()), 2);
  ixa_layer_select(nullptr);
}

TEST_F(TimelineTest, LoopsAreCounted) {
  Load(TenFrames(strings));
  // Frames count from 0, so nine ticks reach the last of the ten and the tenth wraps to 0. The
  // layer's frame_position is not wrapped with it and goes on to 10.
  Tick(9);
  EXPECT_EQ(Root()->frame, 9);
  EXPECT_TRUE(Layer()->render_flags & IXA_RENDER_AT_END);
  Tick(1);
  EXPECT_EQ(Root()->frame, 0);
  EXPECT_EQ(Root()->loop_count, 1);
  EXPECT_TRUE(Layer()->render_flags & IXA_RENDER_LOOPED);
  EXPECT_EQ(Layer()->frame_position, 10);
  EXPECT_EQ(List(Root()), "") << "going back to 0 removes what later frames placed";
}

TEST_F(TimelineTest, WithoutLoopFlagTheMainLevelStaysAtItsEnd) {
  Load(TenFrames(strings));
  ixa_layer_set_flags(layer, IXA_RENDER_LOOP, 0);
  // With looping, twelve ticks would end at 12 - 10 = 2 with one loop counted.
  Tick(12);
  EXPECT_EQ(Root()->frame, 9);
  EXPECT_EQ(Root()->loop_count, 0);
}

TEST_F(TimelineTest, OneFrameTimelineNeverAdvances) {
  ixaw::Movie m;
  m.frame_rate = 60;
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, kShape), Put(strings, 1, 20, "only")});
  Load(m);
  // A timeline of one frame must not count a loop at each tick, nor place its child again: after
  // three ticks the list still holds a single "only".
  Tick(3);
  EXPECT_EQ(Root()->frame, 0);
  EXPECT_EQ(Root()->loop_count, 0);
  EXPECT_TRUE(Root()->play_flags & IXA_PLAY_NO_ADVANCE);
  EXPECT_EQ(List(Root()), "1:only");
}

TEST_F(TimelineTest, SpriteChildrenAdvanceWithTheirParent) {
  ixaw::Movie m;
  m.frame_rate = 60;
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {Put(strings, 1, 20, "x")});
  ixaw::add_frame(inner, {Put(strings, 2, 20, "y")});
  ixaw::add_frame(inner, {});
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, kShape), ixaw::sprite_tag(10, inner, strings, false),
                           Put(strings, 1, 10, "clip")});
  ixaw::add_frame(m.root, {});
  Load(m);
  ixa_play_work *clip = Child(Root(), "clip");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(List(clip), "1:x");
  Tick(1);
  EXPECT_EQ(clip->frame, 1);
  EXPECT_EQ(List(clip), "1:x 2:y");
  // Three ticks in all take the clip's three frames through 1, 2, 0, while the root's two go 1, 0,
  // 1. The clip was placed in the root's frame 0, so it lives through the root's wrap and the
  // pointer stays good.
  Tick(2);
  EXPECT_EQ(clip->frame, 0);
  EXPECT_EQ(clip->loop_count, 1);
}

TEST_F(TimelineTest, SpriteThatPlacesItselfIsRefusedPastTheNestingLimit) {
  ixaw::Movie m;
  m.frame_rate = 60;
  ixaw::Timeline inner;
  // Character 10 places character 10, so building the tree would never end without the limit. It
  // is reached while loading, before any tick.
  ixaw::add_frame(inner, {Put(strings, 1, 10, "self")});
  ixaw::add_frame(m.root, {ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "top")});
  Load(m);
  int depth = 0;
  // Each level has one child, so following first_child from the root counts the links down to the
  // level where the next placement was refused.
  for (ixa_play_work *w = Root(); w->first_child; w = w->first_child) depth++;
  EXPECT_EQ(depth, IXA_MAX_NESTING);
  EXPECT_TRUE(host.logged(1, "nested deeper than 256"));
  // Ticking and drawing walk the tree at its full depth, so both must cope with the deepest
  // nesting that loading lets through.
  Tick(2);
  ixa_frame_begin();
  ixa_system_draw(1, 0);
  ixa_frame_end();
}

TEST_F(TimelineTest, StepBackwardMovesTheLevel) {
  Load(TenFrames(strings));
  Tick(5);
  Layer()->speed = -1.0f;
  // Two ticks at speed -1 go from 5 to 3. "b" and "first", placed in 4 and 5, are gone again; "e"
  // is still within its range there.
  Tick(2);
  EXPECT_EQ(Root()->frame, 3);
  EXPECT_EQ(List(Root()), "1:a 3:c 7:e");
}

}  // namespace

namespace {

TEST_F(TimelineTest, ImportedCharactersNeedTheirSource) {
  ixaw::Movie lib;
  lib.name = "lib";
  lib.frame_rate = 60;
  ixaw::add_frame(lib.root, {ixaw::shape_tag(5, kShape), ixaw::bitmap_tag(6, 8, 8, "icon", strings, 0x4)});
  ixaw::Movie m;
  m.frame_rate = 60;
  m.imports = {{"lib", {{9, "coin"}}}};
  ixaw::add_frame(m.root, {Put(strings, 1, 9, "coin")});
  Load(lib);
  // This has to be read while lib is the stream loaded last, as the next Load adds another. The
  // data outlives the release of the layers below.
  ixa_data *source = ixa_stream_data_by_id(streams.back(), nullptr, true);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  Load(m);
  EXPECT_EQ(Child(Root(), "coin"), nullptr) << "an unbound import removes the child";
  // Bound by hand (import binding is the reader's): the slot's tag takes
  // the source's shape and the child plays from the source.
  ixa_data *d = Root()->data;
  ASSERT_EQ(d->import_slot_count, 1);
  d->import_slots[0].source = source;
  d->import_tags[0] = source->root.tags[0];
  d->import_tags[0].kind |= 1;
  // The copied pointer is cleared so that the comparison below shows the evaluation filling it in,
  // not the struct copy carrying it over.
  d->import_tags[0].work = nullptr;
  ixa_layer_select(Layer());
  ixa_play_work_goto_frame(Root(), 0);
  ixa_play_work *child = ixa_play_work_add_child_by_depth(Root(), 1);
  child->src_tag = &d->import_tags[0];
  EXPECT_EQ(ixa_play_work_eval_src_tag(child), 0);
  EXPECT_EQ(child->data, source);
  // The slot's copy shares the host geometry the defining tag keeps.
  ASSERT_NE(source->root.tags[0].work, nullptr);
  EXPECT_EQ(d->import_tags[0].work, source->root.tags[0].work);
  // A named bitmap shares the image its defining tag keeps.
  rec.bitmaps["icon"] = {4, 8, 8};
  // Tag 1 is the bitmap, defined after the shape in lib's only frame. The single slot is used
  // again, so the first child's src_tag now points at a bitmap tag as well; that child is not
  // evaluated again.
  d->import_tags[0] = source->root.tags[1];
  d->import_tags[0].kind |= 1;
  d->import_tags[0].work = nullptr;
  ixa_play_work *pic = ixa_play_work_add_child_by_depth(Root(), 2);
  pic->src_tag = &d->import_tags[0];
  EXPECT_EQ(ixa_play_work_eval_src_tag(pic), 0);
  ASSERT_NE(pic->image, nullptr);
  EXPECT_EQ(pic->image, source->root.tags[1].work);
  ixa_layer_select(nullptr);
}

}  // namespace
