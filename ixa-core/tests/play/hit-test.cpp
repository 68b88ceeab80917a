// Hit tests, bounds and the lifetime of play works.
#include "ixa-display.h"
#include "ixa-play-fixture.h"
#include "ixa-sys-state.h"

namespace {

class HitTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    rec.shapes["hit_shape20"] = {5, {0, 10, 0, 10}};
  }
  // Root > sprite "clip" at (100, 50) > shape "s" at depth 1, and a shape
  // "m" at depth 2 of the root as a clip-depth mask over depth 3 "under".
  void Build() {
    ixaw::Movie m;
    m.name = "hit";
    m.frame_rate = 60;
    ixaw::Timeline inner;
    const float rect[4] = {0, 10, 0, 10};
    ixaw::add_frame(inner, {Put(strings, 1, 20, "s")});
    ixaw::Place clip = ixaw::place_at(1, 10, 100, 50);
    clip.flags |= 0x20;
    clip.name = "clip";
    ixaw::Place mask = ixaw::place_at(2, 20, 0, 0);
    mask.flags |= 0x20 | 0x40;
    mask.name = "m";
    mask.clip_depth = 3;
    ixaw::Place under = ixaw::place_at(3, 20, 5, 5);
    under.flags |= 0x20;
    under.name = "under";
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, strings, false),
                             ixaw::place_tag(clip, strings), ixaw::place_tag(mask, strings),
                             ixaw::place_tag(under, strings)});
    Load(m);
    ixa_layer_select(Layer());
  }
};

TEST_F(HitTest, InnermostSpriteAnswersAndTheShapeJoinsTheList) {
  Build();
  ixa_play_work *clip = Child(Root(), "clip");
  ixa_hit_list list = {};
  const float p[2] = {105, 55};
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), p, nullptr, IXA_HIT_FROM_WORLD, &list), clip);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.items[0], Child(clip, "s"));
  ixa_hit_list_release(&list);
  const float miss[2] = {150, 55};
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), miss, nullptr, IXA_HIT_FROM_WORLD, nullptr), nullptr);
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), p, clip, IXA_HIT_FROM_WORLD, nullptr), nullptr)
      << "the excluded play work is not hit";
}

TEST_F(HitTest, MaskedChildOutsideItsClipMaskIsNoHit) {
  Build();
  const float inside_both[2] = {8, 8}, outside_mask[2] = {12, 12};
  uint32_t masks = IXA_HIT_FROM_WORLD | IXA_HIT_MASKS;
  ixa_hit_list list = {};
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), inside_both, nullptr, masks, &list), Root());
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.items[0], Child(Root(), "under"));
  ixa_hit_list_release(&list);
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), outside_mask, nullptr, masks, nullptr), nullptr);
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), outside_mask, nullptr, IXA_HIT_FROM_WORLD, nullptr), Root())
      << "without respecting masks the child is hit";
}

TEST_F(HitTest, BoundsFollowMasks) {
  Build();
  ixa_rect r;
  ASSERT_TRUE(ixa_play_work_local_bounds(&r, Root(), false));
  EXPECT_EQ(r.xmin, 0);
  EXPECT_EQ(r.xmax, 110);
  EXPECT_EQ(r.ymax, 60);
  ASSERT_TRUE(ixa_play_work_local_bounds(&r, Root(), true));
  EXPECT_EQ(r.xmin, 5) << "the clip-depth mask adds nothing itself and clips the child under it";
  EXPECT_EQ(r.xmax, 110);
  ixa_play_work *clip = Child(Root(), "clip"), *empty = ixa_play_work_add_child_by_depth(Root(), 9);
  clip->play_flags |= IXA_PLAY_HAS_MASK;
  clip->mask = empty;
  empty->play_flags |= IXA_PLAY_IS_MASK;
  empty->masked = clip;
  ixa_rect_empty(&r);
  float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ixa_play_work_bounds(&r, clip, identity, true);
  EXPECT_TRUE(ixa_rect_is_empty(&r)) << "an empty script mask gives empty bounds";
}

TEST_F(HitTest, HitAtTheMouse) {
  Build();
  Layer()->mouse[0] = 104, Layer()->mouse[1] = 52;
  EXPECT_EQ(ixa_layer_hit_at_mouse(), Child(Root(), "clip"));
  Child(Root(), "clip")->play_flags |= IXA_PLAY_HIDDEN;
  EXPECT_EQ(ixa_layer_hit_at_mouse(), nullptr) << "hidden play works are not hit";
  Layer()->mouse[0] = 500;
  EXPECT_EQ(ixa_layer_hit_at_mouse(), nullptr);
}

// Frame begin gives each layer the global mouse (unless the host set the
// layer's own this frame) and the play work under it as mouse target.
TEST_F(HitTest, FrameBeginTakesTheMouseAndItsTarget) {
  Build();
  ixa_movie_work *m = Layer();
  ixa_play_work *clip = Child(Root(), "clip");
  m->state |= IXA_LAYER_MOUSE_TARGETS;
  ixa_sys.mouse[0] = 104, ixa_sys.mouse[1] = 52, ixa_sys.mouse[2] = 1, ixa_sys.mouse[3] = 3;
  ixa_frame_begin();
  EXPECT_EQ(m->mouse[0], 104);
  EXPECT_EQ(m->mouse[2], 1);
  EXPECT_EQ(m->mouse[3], 3);
  EXPECT_EQ(m->mouse_target, clip);
  EXPECT_EQ(ixa_sys.frame_stats[3], 1u);
  ixa_frame_end();
  EXPECT_EQ(ixa_sys.mouse[3], 0) << "the wheel counts one frame";

  ixa_sys.mouse[0] = 500;
  m->render_flags |= IXA_RENDER_NO_BUTTONS;
  ixa_frame_begin();
  EXPECT_EQ(m->previous_mouse_target, clip);
  EXPECT_EQ(m->mouse_target, nullptr);
  EXPECT_EQ(m->mouse[2], 0);
  ixa_frame_end();

  // The host's own mouse of the layer holds for the frame it was set in.
  m->mouse[0] = 104, m->mouse[1] = 52, m->mouse[2] = 1;
  m->state |= IXA_LAYER_MOUSE_SET;
  ixa_frame_begin();
  EXPECT_EQ(m->mouse_target, clip);
  EXPECT_EQ(m->mouse[2], 0) << "no buttons for this layer";
  EXPECT_FALSE(m->state & IXA_LAYER_MOUSE_SET);
  ixa_frame_end();

  // Without mouse input the layer keeps its mouse and has no target.
  m->render_flags &= ~(uint32_t)IXA_RENDER_MOUSE;
  ixa_frame_begin();
  EXPECT_EQ(m->mouse[0], 104);
  EXPECT_EQ(m->mouse_target, nullptr);
  EXPECT_EQ(m->previous_mouse_target, clip);
  ixa_frame_end();
  ixa_sys.mouse[0] = ixa_sys.mouse[1] = ixa_sys.mouse[2] = 0;
}

TEST_F(HitTest, StageBoundsAndMouseEnabled) {
  Build();
  ixa_rect r;
  ixa_play_work_stage_bounds(&r);
  EXPECT_EQ(r.xmin, 0);
  EXPECT_EQ(r.xmax, 110);
  ixa_play_work *s = Child(Child(Root(), "clip"), "s");
  EXPECT_TRUE(ixa_play_work_mouse_enabled(s, false)) << "older dialect";
  s->parent->play_flags |= IXA_PLAY_NEWER;
  s->parent->play_flags &= ~(uint32_t)IXA_PLAY_MOUSE_ENABLED;
  EXPECT_FALSE(ixa_play_work_mouse_enabled(s, false));
  EXPECT_TRUE(ixa_play_work_mouse_enabled(Root(), false)) << "no parent";
}

TEST_F(HitTest, UnloadEmptiesAClip) {
  Build();
  ixa_play_work *clip = Child(Root(), "clip");
  ixa_play_work *s = Child(clip, "s");
  ixa_play_work_unload(clip);
  EXPECT_TRUE(s->play_flags & IXA_PLAY_DEAD);
  EXPECT_EQ(clip->src_tag, nullptr);
  EXPECT_FALSE(clip->play_flags & IXA_PLAY_ROOT_TIMELINE);
  Tick(1);
  EXPECT_EQ(clip->first_child, nullptr);
}

class LifetimeTest : public IxaPlayFixture {};

TEST_F(LifetimeTest, SharesAndStaleIds) {
  ixa_play_work *w = ixa_play_work_alloc(nullptr);
  uint32_t id = w->mc_id;
  EXPECT_EQ((id >> 29) & 3, 2u);
  EXPECT_EQ(ixa_play_work_by_id(id), w);
  ixa_play_work_share(w);
  ixa_play_work_share(w);
  EXPECT_FALSE(ixa_play_work_delete(w));
  EXPECT_FALSE(ixa_play_work_delete(w));
  EXPECT_TRUE(ixa_play_work_delete(w)) << "a count of 2 needs three deletes";
  EXPECT_EQ(ixa_play_work_by_id(id), nullptr);
  ixa_play_work *again = ixa_play_work_alloc(nullptr);
  EXPECT_EQ(again, w) << "the pool hands the record out again";
  EXPECT_NE(again->mc_id, id);
  EXPECT_EQ(ixa_play_work_by_id(id), nullptr) << "a stale id does not resolve after reuse";
  EXPECT_EQ(ixa_play_work_by_id((id & ~0x3FFFFu) | 0x3FFFF), nullptr);
  EXPECT_EQ(ixa_play_work_by_id(0x12345), nullptr);
  ixa_play_work_delete(again);
}

TEST_F(LifetimeTest, RecordsPastTheIdSpaceAreRefused) {
  std::vector<ixa_play_work *> all;
  for (ixa_play_work *w; (w = ixa_play_work_alloc(nullptr)) != nullptr;) all.push_back(w);
  EXPECT_EQ(all.size(), 1u << 18);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_alloc play works beyond 262144 are refused"));
  EXPECT_EQ(ixa_play_work_by_id(all.back()->mc_id), all.back());
  for (ixa_play_work *w : all) ixa_play_work_delete(w);
}

TEST_F(LifetimeTest, DeletingDeletesTheSubtree) {
  ixa_play_work *top = ixa_play_work_alloc(nullptr);
  top->level = 0;
  ixa_play_work *a = ixa_play_work_add_child_by_depth(top, 1);
  ixa_play_work *b = ixa_play_work_add_child_by_depth(a, 1);
  ixa_play_work *kept = ixa_play_work_add_child_by_depth(top, 2);
  ixa_play_work_share(kept);
  uint32_t ids[3] = {a->mc_id, b->mc_id, kept->mc_id};
  int32_t before = ixa_play_work_live_count();
  EXPECT_TRUE(ixa_play_work_delete(top));
  EXPECT_EQ(ixa_play_work_by_id(ids[0]), nullptr);
  EXPECT_EQ(ixa_play_work_by_id(ids[1]), nullptr);
  EXPECT_EQ(ixa_play_work_by_id(ids[2]), kept) << "a shared child lives on, detached";
  EXPECT_EQ(kept->parent, nullptr);
  EXPECT_EQ(kept->level, IXA_LEVEL_DETACHED);
  EXPECT_EQ(ixa_play_work_live_count(), before - 3);
  EXPECT_TRUE(ixa_play_work_delete(kept));
}

TEST_F(LifetimeTest, DepthQueries) {
  ixa_play_work *top = ixa_play_work_alloc(nullptr);
  top->level = 0;
  EXPECT_EQ(ixa_play_work_next_highest_depth(top), 0);
  EXPECT_EQ(ixa_play_work_lowest_depth(top), 0);
  ixa_play_work_add_child_by_depth(top, 5);
  ixa_play_work_add_child_by_depth(top, 3);
  EXPECT_EQ(ixa_play_work_next_highest_depth(top), 0) << "children all below the script zone";
  ixa_play_work_add_child_by_depth(top, IXA_DEPTH_SCRIPT + 7);
  EXPECT_EQ(ixa_play_work_next_highest_depth(top), 8);
  EXPECT_EQ(ixa_play_work_lowest_depth(top), 3 - 16385);
  ixa_play_work *second = ixa_play_work_add_child_by_depth(top, 3);
  EXPECT_EQ(top->first_child, second) << "placing at an occupied depth removes the occupant";
  EXPECT_TRUE(second->next_sibling->depth == 5);
  ixa_play_work_delete(top);
}

}  // namespace
