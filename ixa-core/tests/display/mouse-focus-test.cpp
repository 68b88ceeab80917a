// The mouse focus search, the limits masks and clip rectangles put on a
// hit, and the hitTestPoint and hitTestObject methods, over a writer-built
// movie whose shapes are host geometry of 10 x 10 pixels.
#include "ixa-call-fixture.h"
#include "ixa-display.h"
#include "ixa-global.h"
#include "ixa-hit.h"
#include "ixa-play-events.h"
#include "ixa-play-fixture.h"
#include "ixa-sprite.h"

namespace {

class MouseFocusTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    // The key joins the movie's name and the shape's id as Build sets them, "focus" and 20, so a
    // change of either there needs the same change here.
    rec.shapes["focus_shape20"] = {5, {0, 10, 0, 10}};
  }
  // Root > sprites "a" at (100, 50) and "b" at (105, 50), each holding
  // shape "s"; a shape "m" at depth 3 masks depths 4 to 5 by clip depth,
  // with sprite "c" at (5, 5) under it.
  void Build() {
    ixaw::Movie m;
    m.name = "focus";
    m.frame_rate = 60;
    ixaw::Timeline inner;
    const float rect[4] = {0, 10, 0, 10};
    ixaw::add_frame(inner, {Put(strings, 1, 20, "s")});
    std::vector<ixaw::Tag> tags = {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, strings, false)};
    const struct {
      uint16_t depth, id;
      int x, y;
      const char *name;
      uint16_t clip_depth;
    } places[] = {{1, 10, 100, 50, "a", 0}, {2, 10, 105, 50, "b", 0}, {3, 20, 0, 0, "m", 5}, {4, 10, 5, 5, "c", 0}};
    for (const auto &p : places) {
      ixaw::Place place = ixaw::place_at(p.depth, p.id, (float)p.x, (float)p.y);
      place.flags |= 0x20;
      place.name = p.name;
      if (p.clip_depth) place.flags |= 0x40, place.clip_depth = p.clip_depth;
      tags.push_back(ixaw::place_tag(place, strings));
    }
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    a = Child(Root(), "a"), b = Child(Root(), "b"), c = Child(Root(), "c");
    // The focus search takes a clip as its target only when the clip has a pointer event bit, so
    // the three sprites get one here. The shapes inside them get none.
    for (ixa_play_work *w : {a, b, c}) w->self_events |= IXA_EVENT_MOUSE_BUTTON;
  }
  // Takes a point in stage coordinates and searches down from the root. Each use also compares the
  // matrix depth before and after, so a way through the search that pushes a matrix and returns
  // without popping it fails the test that reaches it.
  ixa_play_work *Focus(float x, float y) {
    int32_t depth = ixa_render.matrix.depth;
    const float p[2] = {x, y};
    ixa_play_work *found = ixa_play_work_check_mouse_focus(Root(), p, 0);
    EXPECT_EQ(ixa_render.matrix.depth, depth) << "the matrix stack is left balanced";
    return found;
  }
  // Both mouse bits are written in either direction, so one clip can go through several
  // combinations in a loop. They live in different flag words.
  static void MakeNewer(ixa_play_work *w, bool mouse_enabled, bool mouse_children) {
    w->play_flags |= IXA_PLAY_NEWER;
    w->play_flags = mouse_enabled ? w->play_flags | IXA_PLAY_MOUSE_ENABLED : w->play_flags & ~(uint32_t)IXA_PLAY_MOUSE_ENABLED;
    w->display_flags = mouse_children ? w->display_flags | IXA_DISPLAY_MOUSE_CHILDREN
                                      : w->display_flags & ~(uint32_t)IXA_DISPLAY_MOUSE_CHILDREN;
  }
  // Links the pair from both ends, as the mask and the clip it limits each have a pointer and a
  // flag. An earlier link is not undone here; ixa_play_work_dissolve_masks has to run before the
  // clip is used without its mask.
  static void SetMask(ixa_play_work *w, ixa_play_work *mask) {
    w->mask = mask, mask->masked = w;
    w->play_flags |= IXA_PLAY_HAS_MASK;
    mask->play_flags |= IXA_PLAY_IS_MASK;
  }
  ixa_play_work *a = nullptr, *b = nullptr, *c = nullptr;
};

// On the stage a covers x 100 to 110 and b x 105 to 115, both y 50 to 60, so x 107 lies in both
// and b, at the greater depth, wins. The clip c spans 5 to 15 but its mask only 0 to 10, so (8, 8)
// hits and (12, 12) does not.
TEST_F(MouseFocusTest, TheTopmostTargetUnderThePointWins) {
  Build();
  const struct {
    const char *what;
    float x, y;
    ixa_play_work *expected;
  } cases[] = {
      {"only a", 102, 55, a},
      {"both: the later child", 107, 55, b},
      {"only b", 112, 55, b},
      {"a's left bounds edge", 100, 55, nullptr},
      {"nothing there", 150, 55, nullptr},
      {"c inside its clip-depth mask", 8, 8, c},
      {"c outside its clip-depth mask", 12, 12, nullptr},
  };
  for (const auto &k : cases) EXPECT_EQ(Focus(k.x, k.y), k.expected) << k.what;
  b->play_flags |= IXA_PLAY_HIDDEN;
  EXPECT_EQ(Focus(107, 55), a) << "a hidden child is passed over";
  a->self_events &= ~(uint16_t)IXA_EVENT_MOUSE_BUTTON;
  EXPECT_EQ(Focus(102, 55), nullptr) << "a clip without pointer events holds no target of its own";
}

TEST_F(MouseFocusTest, ChildrenClosedToTheMouseAnswerTheirClip) {
  Build();
  ixa_play_work *s = Child(a, "s");
  // With a button bit of its own the shape can be the target itself, so the answer turns on the
  // two mouse flags of a.
  s->self_events |= IXA_EVENT_MOUSE_BUTTON;
  const struct {
    bool mouse_enabled, mouse_children;
    ixa_play_work *expected;
  } cases[] = {{true, true, s}, {true, false, a}, {false, false, nullptr}};
  for (const auto &k : cases) {
    MakeNewer(a, k.mouse_enabled, k.mouse_children);
    EXPECT_EQ(Focus(102, 55), k.expected) << "mouseEnabled " << k.mouse_enabled << ", mouseChildren " << k.mouse_children;
  }
}

TEST_F(MouseFocusTest, MasksAndClipRectanglesLimitHits) {
  Build();
  const float in_both[2] = {107, 55}, only_a[2] = {102, 55}, far[2] = {150, 55};
  EXPECT_TRUE(ixa_play_work_check_point_limits(a, only_a));
  SetMask(a, b);
  EXPECT_TRUE(ixa_play_work_check_point_limits(a, in_both));
  EXPECT_FALSE(ixa_play_work_check_point_limits(a, only_a)) << "outside its mask object";
  // Without its button bit b cannot answer for itself. As a's mask it still covers x 107, so a
  // stays within its limits there.
  b->self_events = 0;
  EXPECT_EQ(Focus(107, 55), a) << "a mask is no container of targets";
  // The mask has to go first: b starts at x 105, so it would turn down (102, 55) whatever the clip
  // rectangle says.
  ixa_play_work_dissolve_masks(a);
  a->display_flags |= IXA_DISPLAY_CLIP_RECT;
  // The order is left, right, top, bottom in the clip's own space. With a at (100, 50) this covers
  // x 100 to 105 and y 50 to 60, edges included, so 105 is inside and 105.5 outside.
  a->clip_rect = {0, 5, 0, 10};
  const struct {
    float x, y;
    bool inside;
  } points[] = {{102, 55, true}, {105, 55, true}, {105.5f, 55, false}, {100, 60, true}, {99, 55, false}};
  for (const auto &k : points) {
    const float p[2] = {k.x, k.y};
    EXPECT_EQ(ixa_play_work_check_point_limits(a, p), k.inside) << "clip rectangle, point " << k.x << "," << k.y;
  }
  EXPECT_FALSE(ixa_play_work_check_point_limits(a, far));
}

TEST_F(MouseFocusTest, AHitAreaAnswersForItsClipInPlaceOfItsContent) {
  Build();
  // With its button bit c could be the target at (8, 8) itself, which would hide whether a answers
  // through it.
  c->self_events = 0;
  ixa_member *path = ixa_object_add_key(&a->header, 23, true);
  ASSERT_NE(path, nullptr);
  ixa_variant_set_text(&path->value, "/c");
  a->play_flags |= IXA_PLAY_HIT_AREA;
  ASSERT_EQ(ixa_play_work_get_hit_area(a), c);
  EXPECT_EQ(Focus(8, 8), a) << "over the hit area";
  EXPECT_EQ(Focus(102, 55), nullptr) << "a's own shape no longer counts";
  EXPECT_EQ(Focus(112, 55), b);
}

TEST_F(MouseFocusTest, HitTestPointAndHitTestObject) {
  Build();
  auto point = [](ixa_play_work *w, double x, double y, std::vector<ixa_variant> more = {}) {
    std::vector<ixa_variant> args = {DoubleArg(x), DoubleArg(y)};
    args.insert(args.end(), more.begin(), more.end());
    NativeCall call("hitTestPoint", args);
    EXPECT_EQ(ixa_play_work_hit_method(w, &call.call), 0);
    return ixa_variant_get_boolean(&call.result);
  };
  EXPECT_TRUE(point(a, 100, 55)) << "bounds include their edges";
  EXPECT_FALSE(point(a, 111, 55));
  EXPECT_TRUE(point(a, 102, 55, {BoolArg(true)}));
  EXPECT_FALSE(point(a, 100, 55, {BoolArg(true)})) << "the shape's bounds edge is outside the shape";
  Root()->display_flags |= IXA_DISPLAY_OFF_STAGE;
  EXPECT_FALSE(point(a, 102, 55)) << "nothing is hit under a root off the stage";
  Root()->display_flags &= ~(uint32_t)IXA_DISPLAY_OFF_STAGE;
  SetMask(a, b);
  EXPECT_TRUE(point(b, 107, 55)) << "a mask still has bounds";
  EXPECT_FALSE(point(b, 107, 55, {BoolArg(true)})) << "a mask is never hit by shape";
  EXPECT_FALSE(point(a, 102, 55, {BoolArg(true)})) << "outside a's mask object";
  ixa_play_work_dissolve_masks(a);

  auto object = [](ixa_play_work *w, ixa_play_work *other) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, other, other->header.type);
    NativeCall call("hitTestObject", {v});
    EXPECT_EQ(ixa_play_work_hit_method(w, &call.call), 0);
    return ixa_variant_get_boolean(&call.result);
  };
  // The boxes of a and b share x 105 to 110, while c ends at x 15, far to the left of a.
  EXPECT_TRUE(object(a, b));
  EXPECT_TRUE(object(b, a));
  EXPECT_FALSE(object(a, c));
  NativeCall other("getBounds", {});
  EXPECT_EQ(ixa_play_work_hit_method(a, &other.call), -4);
}

// A Sprite made by script is a pointer target of its own, as one placed in
// the newer dialect is: the shape it holds answers for it.
TEST_F(MouseFocusTest, AScriptMadeSpriteAnswersForTheShapeItHolds) {
  Build();
  NativeCall make("Sprite");
  ASSERT_EQ(ixa_abc_call_builtin_class(&make.call, 263), 0);
  auto *sprite = static_cast<ixa_play_work *>(make.result.v.p);
  ixa_play_work *s = Child(b, "s");
  ixa_play_work_detach(s);
  ixa_container_append_child(sprite, s);
  ixa_play_work_detach(sprite);
  ixa_container_append_child(Root(), sprite);
  // The point is outside c, which starts at (5, 5), so the new sprite at the origin is what can
  // answer. The test sets no event bit on it.
  EXPECT_EQ(Focus(2, 2), sprite);
  EXPECT_EQ(Focus(102, 52), a) << "the placed ones stay as they were";
}

}  // namespace
