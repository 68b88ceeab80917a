// aeplib's operations as an exported movie's frame script calls them:
// aeplib.method(target, ...) from the older dialect, the result kept in a
// member of the root.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../text/text-fixture.h"
#include "ixa-action-codes.h"
#include "ixa-aeplib.h"
#include "ixa-member-access.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "ixa-writer-code.h"

namespace {

using ixaw::Actions;

// An argument of a call: `this`, a variable (a clip's name), an integer
// or a text.
struct ScriptArg {
  // The kind decides which of the other two fields counts: value for kInteger, text for kVariable
  // and kText, neither for kThis.
  enum Kind { kThis, kVariable, kInteger, kText } kind;
  std::string text;
  int32_t value = 0;
};
ScriptArg This() { return {ScriptArg::kThis, "", 0}; }
ScriptArg Var(const char *name) { return {ScriptArg::kVariable, name, 0}; }
ScriptArg Int(int32_t v) { return {ScriptArg::kInteger, "", v}; }
ScriptArg Text(const char *s) { return {ScriptArg::kText, s, 0}; }

struct ScriptCall {
  const char *method;
  std::vector<ScriptArg> args;
};

// Each case loads a fresh movie whose first frame makes the calls, then looks at the clips, at the
// log or at the root's member "found". Since every call stores into the same member, only the last
// result can be read.
class AeplibScriptTest : public IxaTextFixture {
 protected:
  // The frame script: `this.found = aeplib.method(args...)` for each call.
  Actions Script(const std::vector<ScriptCall> &calls) {
    // Constants are numbered in the order they are first needed, and a repeated text simply gets
    // another entry. For the single call stop(this), "found" is 0, "aeplib" is 1 and "stop" is 2.
    std::vector<uint16_t> table;
    auto constant = [&](const std::string &text) {
      table.push_back(strings.ref(text));
      return Actions::constant((uint16_t)(table.size() - 1));
    };
    Actions a;
    for (const ScriptCall &c : calls) {
      // The object and member name for the final SET_MEMBER go on the stack first and wait beneath
      // the call. CALL_METHOD consumes everything above them and leaves its result on top, which
      // is the order SET_MEMBER needs.
      a.push({{12}, constant("found")});
      // Arguments are pushed last to first, so the first one ends nearest the top. For
      // gotoAndStop(this, 3) that is 3, this, the count 2, the aeplib object and the method name.
      for (auto arg = c.args.rbegin(); arg != c.args.rend(); ++arg) {
        switch (arg->kind) {
          case ScriptArg::kThis: a.push({{12}}); break;
          case ScriptArg::kInteger: a.push({Actions::integer(arg->value)}); break;
          case ScriptArg::kText: a.push({constant(arg->text)}); break;
          // The name alone would arrive as text; GET_VARIABLE replaces it on the stack with the
          // clip it names.
          case ScriptArg::kVariable: a.push({constant(arg->text)}).action(IXA_ACTION_GET_VARIABLE); break;
        }
      }
      a.push({Actions::integer((int32_t)c.args.size()), constant("aeplib")}).action(IXA_ACTION_GET_VARIABLE);
      a.push({constant(c.method)}).action(IXA_ACTION_CALL_METHOD).action(IXA_ACTION_SET_MEMBER);
    }
    // The table is complete only after all calls are written, so it is handed over last.
    a.constants(table).end();
    return a;
  }
  // A 10-frame root labelled "go" at frame index 4 with clip "a" (6
  // frames, holding the one-frame clip "b"), clip "w" (6 frames, whose
  // first child is the placeholder "aep_dummy") and the text field "t";
  // its first frame runs the calls.
  void LoadRunning(const std::vector<ScriptCall> &calls) {
    ixaw::Movie m;
    m.xmax = 200, m.ymax = 100;
    ixaw::Timeline one, outer, wrapper;
    ixaw::add_frame(one, {});
    ixaw::add_frame(outer, {Put(strings, 1, 11, "b")});
    ixaw::add_frame(wrapper, {Put(strings, 1, 11, "aep_dummy")});
    // Frames 2 to 6 of both clips are empty, which gives each six frames and keeps index 4, the
    // target of the deep label case, within range.
    for (int i = 1; i < 6; i++) ixaw::add_frame(outer, {}), ixaw::add_frame(wrapper, {});
    ixaw::EditText field = Sans(96);
    field.id = 5;
    ixaw::Tag script;
    script.code = IXA_TAG_DO_ACTION;
    script.body.raw(Script(calls).bytes());
    // The body is kept at an even length. The extra byte comes after the script's own end action,
    // so it is never run.
    if (script.body.size() % 2) script.body.u8(IXA_ACTION_END);
    // Definitions come before whatever uses them: the font before the text field, and sprite 11
    // before sprites 10 and 13, which both place it.
    ixaw::add_frame(m.root, {ixaw::font_tag(3, "Sans", "", {'a', 'b'}, strings, 0), ixaw::edit_text_tag(field, strings),
                             ixaw::sprite_tag(11, one, strings, false), ixaw::sprite_tag(10, outer, strings, false),
                             ixaw::sprite_tag(13, wrapper, strings, false), Put(strings, 1, 10, "a"),
                             Put(strings, 2, 13, "w"), Put(strings, 3, 5, "t"), script});
    for (int i = 1; i < 10; i++) ixaw::add_frame(m.root, {});
    // Index 4 is the fifth frame, so a method that takes frame numbers would need 5 to get there.
    m.root.labels = {{4, "go"}};
    // The script has run by the time this method returns, so the log is emptied before the load;
    // emptying it afterwards would lose the reports the cases check.
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
  }
  // The root's member "found": the last call's result.
  const ixa_variant *Result() const {
    // The key only points into this string, so the string has to stay alive until the member has
    // been found. The returned value still belongs to the root.
    Str32 name("found");
    ixa_name_key key = {name.c_str(), 1, 0};
    ixa_member *m = ixa_object_find_member(&Root()->header, &key);
    return m ? &m->value : nullptr;
  }
  ixa_play_work *ResultClip() const {
    const ixa_variant *v = Result();
    // Only a pointer or object result is read as a clip. A boolean, a number or a missing member
    // gives null.
    bool ref = v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT);
    return ref ? (ixa_play_work *)v->v.p : nullptr;
  }
  static bool Stopped(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_STOPPED) != 0; }
  // The clip is looked up on each use, because every case loads a new movie and a kept pointer
  // would refer to the released one.
  ixa_play_work *A() const { return Child(Root(), "a"); }
  ixa_play_work *W() const { return Child(Root(), "w"); }
};

TEST_F(AeplibScriptTest, FrameScriptsDriveClipsThroughEachOperation) {
  rec.bitmaps["skin"] = {7, 16, 12};
  // The checks run after the load and capture only the fixture, so Root(), A() and W() refer to
  // the movie of their own case.
  struct Case {
    const char *name;
    std::vector<ScriptCall> calls;
    std::function<void()> check;
  } cases[] = {
      {"stop takes the placeholder's wrapper along", {{"stop", {This()}}}, [this] {
         // Only the root is named as target. w follows because its first child is "aep_dummy"; a
         // holds "b" instead and plays on.
         EXPECT_TRUE(Stopped(Root()));
         EXPECT_TRUE(Stopped(W()));
         EXPECT_FALSE(Stopped(A()));
       }},
      {"play after stop", {{"stop", {This()}}, {"play", {This()}}}, [this] {
         EXPECT_FALSE(Stopped(Root()));
         EXPECT_FALSE(Stopped(W()));
       }},
      {"deepStop stops every descendant", {{"deepStop", {This()}}}, [this] {
         EXPECT_TRUE(Stopped(Root()));
         EXPECT_TRUE(Stopped(A()));
         EXPECT_TRUE(Stopped(Child(A(), "b")));
       }},
      {"deepPlay from the placeholder plays its parent's tree",
       {{"deepStop", {This()}}, {"deepPlay", {Var("w")}}}, [this] {
         // Everything was stopped first, so what plays now was started by the second call. The
         // root lies above the target and stays stopped.
         EXPECT_FALSE(Stopped(W()));
         EXPECT_FALSE(Stopped(Child(W(), "aep_dummy")));
         EXPECT_TRUE(Stopped(Root()));
       }},
      {"gotoAndStop by frame number moves the wrapper too", {{"gotoAndStop", {This(), Int(3)}}},
       [this] {
         // Frame numbers count from one, so 3 becomes index 2, for the wrapper as well. goto_stop
         // below takes an index and uses 5 unchanged.
         EXPECT_EQ(Root()->frame, 2);
         EXPECT_TRUE(Stopped(Root()));
         EXPECT_EQ(W()->frame, 2);
         EXPECT_TRUE(Stopped(W()));
         EXPECT_EQ(A()->frame, 0);
       }},
      {"goto_stop by index", {{"goto_stop", {This(), Int(5)}}}, [this] {
         EXPECT_EQ(Root()->frame, 5);
       }},
      {"gotoAndPlay by label", {{"stop", {This()}}, {"gotoAndPlay", {This(), Text("go")}}}, [this] {
         // The goto also starts the stopped root. No frame passes before the check, so it still
         // stands on the label.
         EXPECT_EQ(Root()->frame, 4);
         EXPECT_FALSE(Stopped(Root()));
       }},
      {"goto_stop_label", {{"goto_stop_label", {This(), Text("go")}}}, [this] {
         EXPECT_EQ(Root()->frame, 4);
         EXPECT_TRUE(Stopped(Root()));
       }},
      {"an unknown label moves nothing", {{"goto_play_label", {This(), Text("nowhere")}}}, [this] {
         EXPECT_EQ(Root()->frame, 0);
         EXPECT_TRUE(host.logged(1, "aeplib.goto_play_label label value("));
       }},
      {"deepGotoAndStop moves and stops the tree", {{"deepGotoAndStop", {This(), Int(4)}}},
       [this] {
         EXPECT_EQ(Root()->frame, 3);
         EXPECT_EQ(A()->frame, 3);
         EXPECT_TRUE(Stopped(A()));
       }},
      {"deep_goto_play_label", {{"deep_goto_play_label", {This(), Text("go")}}}, [this] {
         // Only the root has the label "go". Clip a still lands on 4, so the index found on the
         // root is applied to its descendants.
         EXPECT_EQ(Root()->frame, 4);
         EXPECT_EQ(A()->frame, 4);
         EXPECT_FALSE(Stopped(A()));
       }},
      {"get_movie_clip by path", {{"get_movie_clip", {This(), Text("/a/b/")}}}, [this] {
         EXPECT_EQ(ResultClip(), Child(A(), "b"));
       }},
      {"get_text_data from a sibling", {{"get_text_data", {Var("a"), Text("../t")}}}, [this] {
         // The path climbs from a to the root and comes down to the text field.
         EXPECT_EQ(ResultClip(), Child(Root(), "t"));
       }},
      {"create_movie_clip", {{"create_movie_clip", {Var("a"), Text("c/")}}}, [this] {
         // Without this check two nulls would compare as equal. A failed ASSERT leaves only this
         // lambda, so the release at the end of the loop still runs.
         ASSERT_NE(ResultClip(), nullptr);
         EXPECT_EQ(ResultClip(), Child(A(), "c"));
       }},
      {"attach_bitmap", {{"attach_bitmap", {Var("a"), Text("skin")}}}, [this] {
         EXPECT_NE(A()->image, nullptr);
       }},
      {"attach_movie of a missing symbol", {{"attach_movie", {Var("a"), Text("nothing")}}}, [this] {
         EXPECT_TRUE(host.logged(1, "no nothing."));
       }},
      {"aep_set_rect_mask masks the placeholder", {{"aep_set_rect_mask", {Var("w"), Int(1), Int(9), Int(2), Int(8)}}},
       [this] {
         ixa_play_work *dummy = Child(W(), "aep_dummy");
         EXPECT_TRUE(dummy->display_flags & IXA_DISPLAY_RECT_MASK_CURRENT);
         // The limits are passed as left, right, top, bottom: 1, 9, 2, 8 gives xmax 9 and ymin 2.
         EXPECT_EQ(dummy->rect_mask.xmax, 9.0f);
         EXPECT_EQ(dummy->rect_mask.ymin, 2.0f);
       }},
      {"aep_set_set_frame", {{"aep_set_set_frame", {This(), Int(7)}}}, [this] {
         EXPECT_EQ(ixa_object_key_get_integer(&Root()->header, IXA_AEPLIB_SET_FRAME_KEY, nullptr), 7);
       }},
      {"set_text fitted into the field", {{"set_text", {This(), Text("abab"), Int(1)}}}, [this] {
         // The target is the root, not the field, so the call has to find "t" below it. The tag is
         // checked before the boolean is read.
         ASSERT_NE(Result(), nullptr);
         EXPECT_EQ(Result()->tag, IXA_TAG_BOOLEAN);
         EXPECT_TRUE(ixa_variant_get_boolean(Result()));
         char text[16];
         ASSERT_GE(ixa_text_field_get_text(Child(Root(), "t"), text, sizeof text), 0);
         EXPECT_STREQ(text, "abab");
       }},
      {"a target that is no clip", {{"play", {Int(3)}}}, [this] {
         EXPECT_TRUE(host.logged(1, "aeplib.play object is not DisplayObject("));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadRunning(c.calls);
    ASSERT_NE(A(), nullptr);
    ASSERT_NE(W(), nullptr);
    c.check();
    // The layer selected by LoadRunning is deselected before everything is released, so the
    // selection never refers to a released layer.
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

}  // namespace
