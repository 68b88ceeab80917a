/*
 * Calls aeplib's methods directly through ixa_aeplib_static, without a script, and checks the
 * answer, the clips and the log. Each call is packed into a NativeCall: one helper returns the
 * status and the answer as text, the other turns a pointer answer into a clip. Clips are passed as
 * variants holding a reference, and the tests that need a movie load it before they call. A wrong
 * target mostly still returns status 0, so those checks rely on the answer or on the reported
 * message, with the log usually emptied just before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../text/text-fixture.h"
#include "ixa-aeplib.h"
#include "ixa-call-fixture.h"
#include "ixa-library-call.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "ixa-tween.h"

namespace {

class AeplibTest : public IxaTextFixture {
 protected:
  // Calls a method; `out` (when given) takes the result's text.
  int32_t Call(const char *method, std::vector<ixa_variant> args, std::string *out = nullptr) {
    // The status tells little about the outcome: attaching a missing bitmap also returns 0. Tests
    // that care look at the answer or the log.
    NativeCall c(method, std::move(args));
    int32_t status = ixa_aeplib_static(&c.call);
    if (out) *out = c.text();
    return status;
  }
  // The play work a call answers (null for null).
  ixa_play_work *Found(const char *method, std::vector<ixa_variant> args) {
    // A null answer and one of any other kind both come back as null, so a null here means only
    // that no clip was answered.
    NativeCall c(method, std::move(args));
    EXPECT_EQ(ixa_aeplib_static(&c.call), 0);
    return c.result.tag == IXA_TAG_POINTER ? (ixa_play_work *)c.result.v.p : nullptr;
  }
  // The type is taken from the object's own header, so clips and text fields can be passed alike.
  static ixa_variant Ref(ixa_play_work *w) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, w, w->header.type);
    return v;
  }
  // Root: clip "a" holding clip "b", and clip "x" beside it; 10 frames,
  // labelled "go" at frame index 4.
  void LoadClips() {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::Timeline empty, outer;
    // The empty sprite 11 serves twice, as "b" inside a and as "x" on the root.
    ixaw::add_frame(empty, {});
    ixaw::add_frame(outer, {Put(strings, 1, 11, "b")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(11, empty, strings, false), ixaw::sprite_tag(10, outer, strings, false),
                             Put(strings, 1, 10, "a"), Put(strings, 2, 11, "x")});
    for (int i = 0; i < 9; i++) ixaw::add_frame(m.root, {});
    m.root.labels = {{4, "go"}};
    Load(m);
    ixa_layer_select(Layer());
  }
};

TEST_F(AeplibTest, VersionAndLoaded) {
  struct Case {
    const char *method;
    // The first answer is the version packed into one number: 65546 is 65536 + 10, with the 1 of
    // 1.0.10 above the low sixteen bits and the 10 at the bottom.
    const char *answer;
  } cases[] = {{"get_version", "65546"},
               {"get_version_str", "1.0.10"},
               {"get_version_full_str", "aeplib ver 1.0.10 2012/05/07 12:00"},
               {"loaded", "true"}};
  for (const Case &c : cases) {
    std::string out;
    EXPECT_EQ(Call(c.method, {}, &out), 0) << c.method;
    EXPECT_EQ(out, c.answer) << c.method;
  }
}

TEST_F(AeplibTest, ClipsByPathBelowTheTarget) {
  LoadClips();
  ixa_play_work *a = Child(Root(), "a"), *x = Child(Root(), "x");
  ASSERT_TRUE(a && x);
  ixa_play_work *b = Child(a, "b");
  ASSERT_NE(b, nullptr);
  // Here ".." climbs to the parent, and an empty path is the target itself. From b, "../../x"
  // passes a and the root's level and finds x; from the root the same path climbs past the top and
  // gives null.
  struct Case {
    ixa_play_work *from;
    const char *path;
    ixa_play_work *found;
  } cases[] = {
      {Root(), "/a/b/", b}, {Root(), "a/b", b},   {Root(), "", Root()}, {a, "../x", x},
      {a, "..", Root()},    {b, "../../x", x},     {Root(), "a/zz", nullptr}, {Root(), "../../x", nullptr},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Found("get_movie_clip", {Ref(c.from), TextArg(c.path)}), c.found) << c.path;
    // The text lookup follows the same path and does not insist on a text field: it answers clips
    // too.
    EXPECT_EQ(Found("get_text_data", {Ref(c.from), TextArg(c.path)}), c.found) << c.path;
  }
  // More arguments than two are reported, and the path is still followed.
  host.clear();
  EXPECT_EQ(Found("get_movie_clip", {Ref(Root()), TextArg("a"), IntArg(1)}), a);
  EXPECT_TRUE(host.logged(1, "callMethod at aeplib"));
  host.clear();
  // An integer as target gives null with a report, and Found() also requires that the status is
  // still 0.
  EXPECT_EQ(Found("get_movie_clip", {IntArg(3), TextArg("a")}), nullptr);
  EXPECT_TRUE(host.logged(1, "aeplib.get_movie_clip target is not DisplayObject("));
}

TEST_F(AeplibTest, GotoByFrameNumberIndexOrLabel) {
  LoadClips();
  ixa_play_work *root = Root();
  // A frame number counts from one, so 3 lands on index 2, while goto_stop takes the index itself
  // and 5 stays 5.
  EXPECT_EQ(Call("gotoAndStop", {Ref(root), IntArg(3)}), 0);
  EXPECT_EQ(root->frame, 2);
  EXPECT_TRUE(root->play_flags & IXA_PLAY_STOPPED);
  EXPECT_EQ(Call("goto_stop", {Ref(root), IntArg(5)}), 0);
  EXPECT_EQ(root->frame, 5);
  // The line break after the label is ignored, so "go" is still found at index 4.
  EXPECT_EQ(Call("gotoAndPlay", {Ref(root), TextArg("go\r\n")}), 0);
  EXPECT_EQ(root->frame, 4);
  EXPECT_FALSE(root->play_flags & IXA_PLAY_STOPPED);
  host.clear();
  // A text is a label even when it reads as a number.
  EXPECT_EQ(Call("gotoAndStop", {Ref(root), TextArg("1")}), -18);
  EXPECT_TRUE(host.logged(1, "aeplib.gotoAndStop label value("));
  EXPECT_EQ(root->frame, 4);
  EXPECT_EQ(Call("stop", {Ref(root)}), 0);
  EXPECT_TRUE(root->play_flags & IXA_PLAY_STOPPED);
  host.clear();
  // A surplus argument is reported but does not make the call fail.
  EXPECT_EQ(Call("stop", {Ref(root), IntArg(1)}), 0);
  EXPECT_TRUE(host.logged(1, "callMethod at aeplib"));
}

TEST_F(AeplibTest, CreatingAttachingAndMasking) {
  LoadClips();
  ixa_play_work *a = Child(Root(), "a");
  ASSERT_NE(a, nullptr);
  // The slashes at both ends are dropped: the new child is reachable as "a/c" afterwards.
  ixa_play_work *made = Found("create_movie_clip", {Ref(a), TextArg("/c/")});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent, a);
  EXPECT_EQ(Found("get_movie_clip", {Ref(Root()), TextArg("a/c")}), made);
  host.clear();
  // A symbol that cannot be found does not change the status; only the report shows it. The same
  // goes for the missing bitmap below.
  EXPECT_EQ(Call("attach_movie", {Ref(made), TextArg("nothing")}), 0);
  EXPECT_TRUE(host.logged(1, "no nothing."));
  rec.bitmaps["skin"] = {7, 16, 12};
  host.clear();
  EXPECT_EQ(Call("attach_bitmap", {Ref(made), TextArg("skin")}), 0);
  // The log was emptied after the failed attach_movie, so this covers the bitmap call alone.
  EXPECT_FALSE(host.logged(1, "no skin."));
  EXPECT_NE(made->image, nullptr);
  EXPECT_EQ(Call("attach_bitmap", {Ref(made), TextArg("none")}), 0);
  EXPECT_TRUE(host.logged(1, "no none."));
  // The rectangle masks the placeholder child when there is one.
  Found("create_movie_clip", {Ref(made), TextArg("aep_dummy")});
  ixa_play_work *dummy = Child(made, "aep_dummy");
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(Call("aep_set_rect_mask", {Ref(made), IntArg(1), IntArg(9), IntArg(2), IntArg(8)}), 0);
  EXPECT_TRUE(dummy->display_flags & IXA_DISPLAY_RECT_MASK_CURRENT);
  // The call names made as target, but the mask goes to its placeholder child only, and made
  // itself gets no mask of either kind.
  EXPECT_FALSE(made->display_flags & IXA_DISPLAY_RECT_MASK_ANY);
  EXPECT_EQ(dummy->rect_mask.xmin, 1.0f);
  EXPECT_EQ(dummy->rect_mask.xmax, 9.0f);
  EXPECT_EQ(dummy->rect_mask.ymin, 2.0f);
  EXPECT_EQ(dummy->rect_mask.ymax, 8.0f);
  host.clear();
  EXPECT_EQ(Call("aep_set_rect_mask", {IntArg(0), IntArg(1), IntArg(9), IntArg(2), IntArg(8)}), 0);
  EXPECT_TRUE(host.logged(1, "aeplib.aep_set_rect_mask parent is not DisplayObject("));
}

TEST_F(AeplibTest, FrameControlHidesAChildUntilItsFrame) {
  ixaw::Movie m;
  m.xmax = 100, m.ymax = 50;
  ixaw::Timeline frames;
  // Twelve frames give indices 0 to 11, which leaves room on both sides of the frame at which the
  // child appears.
  for (int i = 0; i < 12; i++) ixaw::add_frame(frames, {});
  ixaw::add_frame(m.root, {ixaw::sprite_tag(12, frames, strings, false), Put(strings, 1, 12, "c")});
  Load(m);
  ixa_layer_select(Layer());
  ixa_play_work *c = Child(Root(), "c");
  ASSERT_NE(c, nullptr);
  ixa_play_work_goto_frame(c, 5);
  // The child is chosen by its depth, 1, and the frame is a number: 10 means index 9. The clip
  // already stands on index 5, ahead of that.
  EXPECT_EQ(Call("aep_set_frame_control", {Ref(Root()), IntArg(1), IntArg(10)}), 0);
  struct Step {
    int frame;
    // Hidden is expected for every index below 9. The steps go back to 3 after 11 to show that the
    // clip is hidden again on a rewind, not just revealed once.
    bool hidden;
  } steps[] = {{5, true}, {9, false}, {11, false}, {3, true}, {8, true}, {9, false}};
  for (const Step &s : steps) {
    ixa_play_work_goto_frame(c, s.frame);
    EXPECT_EQ((c->play_flags & IXA_PLAY_HIDDEN) != 0, s.hidden) << s.frame;
  }
  // Without its stored frame the control switches itself off.
  ixa_object_delete_key(&c->header, IXA_REVEAL_FRAME_KEY);
  ixa_play_work_goto_frame(c, 2);
  EXPECT_FALSE(c->display_flags & IXA_DISPLAY_REVEAL);
  EXPECT_FALSE(c->play_flags & IXA_PLAY_HIDDEN);
  host.clear();
  // No child sits at depth 7. The call reports it and still returns 0.
  EXPECT_EQ(Call("aep_set_frame_control", {Ref(Root()), IntArg(7), IntArg(10)}), 0);
  EXPECT_TRUE(host.logged(1, "aeplib.aep_set_frame_control depth value("));
}

TEST_F(AeplibTest, SetTextWithFitKeepsTheRightEdge) {
  ixaw::EditText right = Sans(96);
  right.flags |= 1u << 28;  // right-aligned
  ixa_play_work *field = Field(right);
  ASSERT_NE(field, nullptr);
  ixa_play_work_set_position(field, 0, 10.0f);
  // Each letter is 6 wide: 32 letters make 192 and are scaled by 96 / 192 = 0.5, while "abab"
  // makes 24 and starts at 10 + 96 - 24 = 82. The squeezed text comes first, so the next case also
  // shows the scale returning to 1.
  struct Case {
    std::string text;
    float scale, x;
  } cases[] = {
      {std::string(32, 'a'), 0.5f, 10.0f},   // twice the box: squeezed into it
      {"abab", 1.0f, 10.0f + 96 - 24},       // short: right-aligned in the box
      {std::string(16, 'b'), 1.0f, 10.0f},   // exactly the box
  };
  for (const Case &c : cases) {
    std::string out;
    EXPECT_EQ(Call("set_text", {Ref(Root()), TextArg(c.text.c_str()), BoolArg(true)}, &out), 0);
    EXPECT_EQ(out, "true");
    EXPECT_FLOAT_EQ(field->xscale, c.scale) << c.text;
    EXPECT_FLOAT_EQ(field->matrix[12], c.x) << c.text;
  }
  // Without fit the text is set and nothing moves.
  float x = field->matrix[12];
  EXPECT_EQ(Call("set_text", {Ref(field), TextArg("ab")}), 0);
  EXPECT_FLOAT_EQ(field->matrix[12], x);
}

// Options objects of set_text_scroll.
static ixa_variant Options(std::vector<std::pair<const char *, ixa_variant>> members) {
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  for (auto &[name, value] : members) {
    ixa_name_key key = ixa_builtin_name_key(name);
    ixa_object_store_member(o, &key, &value, IXA_COPY_TRANSFER, true, 0, 0);
  }
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, o, IXA_TYPE_OBJECT);
  // Set after the pointer, so that the argument arrives as an object and not as a plain reference
  // like the ones Ref() makes.
  v.tag = IXA_TAG_OBJECT;
  return v;
}

TEST_F(AeplibTest, TextScrollMasksTheBoxAndTweensTheField) {
  ixa_play_work *field = Field(Sans(96));
  ASSERT_NE(field, nullptr);
  ixa_play_work_set_position(field, 0, 10.0f);
  std::string out;
  // A text that fits, without from0: only the mask.
  ixa_text_field_set_text(field, "ab");
  EXPECT_EQ(Call("set_text_scroll", {Ref(Root()), Options({{"dps", IntArg(10)}})}, &out), 0);
  EXPECT_EQ(out, "false");
  EXPECT_TRUE(Root()->display_flags & IXA_DISPLAY_RECT_MASK_CURRENT);
  EXPECT_EQ(Root()->rect_mask.xmin, 10.0f);
  EXPECT_EQ(Root()->rect_mask.xmax, 106.0f);
  EXPECT_EQ(ixa_tween_count(), 0);
  // A wider one starts at the box's left and moves by its overhang.
  ixa_text_field_set_text(field, std::string(32, 'a').c_str());
  EXPECT_EQ(Call("set_text_scroll", {Ref(Root()), Options({{"dps", IntArg(10)}})}), 0);
  EXPECT_EQ(field->matrix[12], 10.0f);
  EXPECT_EQ(ixa_tween_count(), 1);
  // "spc" only counts with "step".
  host.clear();
  // The unusable option is reported and skipped, and the rest of the call still takes effect, as
  // the new start position shows.
  EXPECT_EQ(Call("set_text_scroll", {Ref(Root()), Options({{"from0", BoolArg(true)}, {"spc", IntArg(1)}})}), 0);
  EXPECT_TRUE(host.logged(1, "aeplib.set_text_scroll spc is invalid except step"));
  EXPECT_EQ(field->matrix[12], 106.0f);  // from the box's right edge
  // Typing: the text empties and the tween types it again.
  ixa_tween_list_free();
  EXPECT_EQ(Call("set_text_scroll", {Ref(Root()), Options({{"step", BoolArg(true)}, {"spc", DoubleArg(0.5)}})}), 0);
  char text[64];
  // The text is already empty when the call returns, before any frame has run. Reading an empty
  // text still succeeds, so the length check cannot replace the comparison.
  ASSERT_GE(ixa_text_field_get_text(field, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(ixa_tween_count(), 1);
  host.clear();
  EXPECT_EQ(Call("set_text_scroll", {Ref(Root()), IntArg(1)}), 0);
  EXPECT_TRUE(host.logged(1, "aeplib.set_text_scroll o is not Object("));
}

TEST_F(AeplibTest, SetTextFindsTheFieldOrReports) {
  ixa_play_work *field = Field(Sans());
  ASSERT_NE(field, nullptr);
  // The search accepts either a clip that holds the field or the field itself, which is why
  // set_text can be given both.
  EXPECT_EQ(ixa_aeplib_find_text_field(Root()), field);
  EXPECT_EQ(ixa_aeplib_find_text_field(field), field);
  std::string out;
  EXPECT_EQ(Call("set_text", {IntArg(1), TextArg("ab")}, &out), 0);
  EXPECT_EQ(out, "false");
  EXPECT_TRUE(host.logged(1, "aeplib.set_text targt is not DisplayObject("));
  // With the text argument missing, the answer is false and a report is made, yet the status stays
  // 0.
  EXPECT_EQ(Call("set_text", {Ref(Root())}, &out), 0);
  EXPECT_EQ(out, "false");
  EXPECT_TRUE(host.logged(1, "callMethod at aeplib"));
}

}  // namespace
