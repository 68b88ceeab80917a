/*
 * Runs tweens through their script entry points and checks property values, callback order and the
 * number of live tweens after a pass. A tween is added from a target and a parameter object, whose
 * members give the end values, timing, curve and callbacks. ixa_tween_advance_all then moves the
 * tweens on by a clock that the tests set by hand, or by one frame for tweens that count frames.
 * Most callbacks are script functions that throw, so the host's error reports record which ran and
 * in what order. The clock and the tween list are global, so tear-down has to reset both.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "../text/text-fixture.h"
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-script-functions.h"
#include "ixa-text-field.h"
#include "ixa-tween.h"

using ixaw::Code;
using namespace vmtest;

// The time in seconds that the tween code sees. It moves only when a test assigns it, so the
// expected values are exact.
static float g_now;
static float test_clock(void) { return g_now; }

// Owns the objects made by NewObject and the script functions; tests do not free them.
class TweenTest : public IxaTextFixture {
 protected:
  void SetUp() override {
    IxaTextFixture::SetUp();
    g_now = 0.0f;
    ixa_tween_set_clock(test_clock);
    // x and y have to exist beforehand: tweening a name the target does not have is logged as an
    // error.
    target = NewObject({{"x", 0}, {"y", 0}});
  }
  void TearDown() override {
    // The tweens go first, since they refer to targets and callbacks. The objects follow, then the
    // functions stored in their members, and the base fixture last.
    ixa_tween_list_free();
    ixa_tween_set_clock(nullptr);
    for (ixa_object *o : objects) ixa_object_delete(o);
    scripts.release();
    IxaTextFixture::TearDown();
  }

  ixa_object *NewObject(std::vector<std::pair<const char *, float>> members) {
    ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
    for (auto &[name, value] : members) Put(o, name, FloatValue(value));
    objects.push_back(o);
    return o;
  }
  static ixa_variant FloatValue(float f) {
    ixa_variant v = {};
    ixa_variant_set_float(&v, f);
    return v;
  }
  // Borrows the pointer without taking a share; Static adds one before such a value goes into a
  // call.
  static ixa_variant ObjectValue(ixa_object *o) {
    ixa_variant v = {};
    v.tag = IXA_TAG_OBJECT;
    v.sub = o->type;
    v.v.p = o;
    return v;
  }
  // Stores a value under a name (the object takes a share of it).
  static void Put(ixa_object *o, const char *name, ixa_variant value) { StoreNamed(o, name, value); }
  static float Read(ixa_object *o, const char *name) {
    alignas(4) char padded[64];
    ixa_str32_from_text(padded, name, sizeof padded);
    int32_t id = ixa_script_name_id(name);
    // A name with a script id is looked up by that id and no text. Other names pass the padded
    // text, with 1 in place of the id.
    ixa_name_key key = {id ? nullptr : padded, (uint16_t)(id ? id : 1), 0};
    ixa_member *m = ixa_object_find_member(o, &key);
    // -999 stands for a missing member, and Has relies on it, so no test may use it as a real
    // value.
    return m ? ixa_variant_get_fv(&m->value) : -999.0f;
  }
  static bool Has(ixa_object *o, const char *name) { return Read(o, name) != -999.0f; }

  // Calls a static member of the tween class.
  ixa_variant Static(const char *member, std::vector<ixa_variant> args) {
    for (auto &a : args)
      if (a.tag == IXA_TAG_OBJECT) ixa_object_object_share(a.v.p, a.sub);
    NativeCall c(member, args);
    EXPECT_EQ(ixa_tween_static(&c.call), 0) << member;
    ixa_variant out = c.result;
    // Emptying the call's result leaves the value with the caller, who has to free it if it holds
    // text.
    c.result = {};
    return out;
  }
  void Add(ixa_object *on, ixa_object *params) { Static("addAween", {ObjectValue(on), ObjectValue(params)}); }

  // A script function that throws the integer n.
  ixa_variant Thrower(int32_t n) { return scripts.make(Code().op(kPushByte).byte((uint8_t)n).op(kThrow), 0); }
  // The order in which callbacks that throw reported themselves.
  std::string CallbackOrder() {
    // The callback's name lies between an eight-character prefix and the first space. With that
    // space at index 15, substr(8, 7) gives "onStart".
    std::string out;
    for (const auto &r : host.reports)
      if (r.text.find("callback error") != std::string::npos) out += r.text.substr(8, r.text.find(' ') - 8) + ";";
    return out;
  }

  ixa_object *target = nullptr;
  std::vector<ixa_object *> objects;
  ScriptFunctions scripts;
};

TEST_F(TweenTest, EasingCurvesAndTransitionNames) {
  struct Case {
    const char *transition;
    float at_half;
  } cases[] = {
      {"linear", 0.5f},         {"easeInQuad", 0.25f},     {"easeOutQuad", 0.75f},   {"easeInOutQuad", 0.5f},
      {"easeInSine", 1.0f - cosf((float)M_PI / 4.0f)},     {"easeOutSine", sinf((float)M_PI / 4.0f)},
      {"easeInFlash50", 0.375f}, {"easeOutFlash50", 0.625f}, {"easeInFlash100", 0.25f}, {"easeOutFlash100", 0.75f},
      {"easeInFlash0", 0.5f},    {"easeInFlash", 0.5f},     {"easeOutFlash", 0.5f},   {"easeInBack", -0.0876975f},
      {"easeOutBack", 1.0876975f}, {"easeInOutBack", 0.5f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.transition);
    uint16_t transition = 0;
    uint8_t strength = 0;
    ASSERT_TRUE(ixa_tween_parse_transition(c.transition, &transition, &strength));
    float h = -1;
    EXPECT_TRUE(ixa_tween_ease(transition, strength, 0.5f, &h));
    EXPECT_NEAR(h, c.at_half, 1e-5);
    // Whatever the shape, a curve has to start at 0 and end at 1, or a tween would jump at its
    // ends.
    for (float t : {0.0f, 1.0f}) {
      ixa_tween_ease(transition, strength, t, &h);
      EXPECT_NEAR(h, t, 1e-5);
    }
  }
  // Set beforehand to show that an unknown name leaves the caller's transition as it was.
  uint16_t transition = IXA_EASE_IN_QUAD;
  uint8_t strength = 0;
  EXPECT_FALSE(ixa_tween_parse_transition("bounce", &transition, &strength));
  EXPECT_EQ(transition, IXA_EASE_IN_QUAD);
}

TEST_F(TweenTest, AFlashTransitionWithStrength50EasesAtHalf) {
  ixa_object *params = NewObject({{"x", 100}, {"time", 2}});
  Put(params, "transition", TextArg("easeInFlash50"));
  Add(target, params);
  g_now = 1.0f;
  ixa_tween_advance_all();
  // One of two seconds is t = 0.5, which this curve turns into 0.375, and 0.375 of the way from 0
  // to 100 is 37.5.
  EXPECT_NEAR(Read(target, "x"), 37.5f, 1e-4);
}

TEST_F(TweenTest, ATweenOfTimeZeroStartsUpdatesAndCompletesInOneAdvance) {
  ixa_object *params = NewObject({{"x", 10}});
  // Stored in the reverse of the expected order, so the result cannot come from the order of the
  // members.
  Put(params, "onComplete", Thrower(3));
  Put(params, "onUpdate", Thrower(2));
  Put(params, "onStart", Thrower(1));
  Add(target, params);
  // Adding only queues the tween; start, update and completion all wait for the advance.
  EXPECT_EQ(ixa_tween_count(), 1);
  host.clear();
  ixa_tween_advance_all();
  EXPECT_EQ(Read(target, "x"), 10.0f);
  EXPECT_EQ(CallbackOrder(), "onStart;onUpdate;onComplete;");
  EXPECT_EQ(ixa_tween_count(), 0);
}

TEST_F(TweenTest, ValuesFollowTheClockAndTheCurve) {
  ixa_object *params = NewObject({{"x", 10}, {"time", 2}});
  Put(params, "transition", TextArg("easeInQuad"));
  Add(target, params);
  std::vector<float> seen;
  for (float now : {0.0f, 1.0f, 2.0f, 3.0f}) {
    g_now = now;
    ixa_tween_advance_all();
    seen.push_back(Read(target, "x"));
  }
  // At 1 of 2 seconds the curve gives 0.5 squared, so x is 2.5. The tween ends at 2, and the pass
  // at 3 leaves x alone.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 2.5f, 10.0f, 10.0f}));
  EXPECT_EQ(ixa_tween_count(), 0);
}

TEST_F(TweenTest, FrameTweensWaitTheirDelay) {
  ixa_object *params = NewObject({{"x", 10}, {"delay", 2}});
  Put(params, "useFrames", BoolArg(true));
  Put(params, "onStart", Thrower(1));
  Add(target, params);
  host.clear();
  std::vector<std::string> starts;
  // g_now stays at 0 here, so only the passes count. Two are spent on the delay; the third starts
  // the tween and, as it has no time, also finishes it.
  for (int pass = 1; pass <= 3; pass++) {
    ixa_tween_advance_all();
    starts.push_back(CallbackOrder() + std::to_string((int)Read(target, "x")));
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"0", "0", "onStart;10"}));
}

TEST_F(TweenTest, TheCompletionScopeKeyIsTheReceiver) {
  for (const char *key : {"onCompleteScope", "ononCompleteScope"}) {
    SCOPED_TRACE(key);
    ixa_object *scope = NewObject({});
    ixa_object *params = NewObject({{"x", 5}});
    // Local 0 is the receiver. Throwing it puts its address into the error report, which is then
    // compared with that of the scope object.
    Put(params, "onComplete", scripts.make(Code().op(kGetLocal0).op(kThrow), 0));
    Put(params, key, ObjectValue(scope));
    Add(target, params);
    host.clear();
    ixa_tween_advance_all();
    ixa_variant scope_value = ObjectValue(scope);
    std::string address = ixa_variant_get_debug_string(&scope_value);
    bool reported = false;
    for (const auto &r : host.reports) reported |= r.text.find("onComplete callback error") != std::string::npos &&
                                                   r.text.find(address) != std::string::npos;
    EXPECT_TRUE(reported) << address;
    // The key is taken as a setting and not as a property to tween, so nothing of that name
    // reaches the target.
    EXPECT_FALSE(Has(target, "onCompleteScope"));
  }
}

TEST_F(TweenTest, AScriptTransitionFunctionGivesTheValue) {
  ixa_object *params = NewObject({{"x", 10}, {"time", 4}});
  // start + change: the end value at once.
  Put(params, "transition", scripts.make(Code().op(kGetLocal2).op(kGetLocal3).op(kAdd).op(kReturnValue), 5));
  Add(target, params);
  g_now = 1.0f;
  ixa_tween_advance_all();
  EXPECT_EQ(Read(target, "x"), 10.0f);
  // x already has its end value after 1 of 4 seconds, but the tween stays live: time ends it, not
  // the value.
  EXPECT_EQ(ixa_tween_count(), 1);
}

TEST_F(TweenTest, ALaterTweenTakesOverTheProperty) {
  Add(target, NewObject({{"x", 10}, {"y", 10}, {"time", 4}}));
  Add(target, NewObject({{"x", 20}, {"time", 4}}));
  EXPECT_EQ(ixa_tween_count(), 2);
  g_now = 2.0f;
  ixa_tween_advance_all();
  // Half of the second tween's 20; the first would have given 5. The first tween still drives y.
  EXPECT_EQ(Read(target, "x"), 10.0f);
  EXPECT_EQ(Read(target, "y"), 5.0f);
  Add(target, NewObject({{"y", 0}, {"time", 4}}));
  // The new tween takes y, the last property of the first one, which is dropped during the add
  // itself. The x tween and the new y tween remain.
  EXPECT_EQ(ixa_tween_count(), 2);
}

TEST_F(TweenTest, RemovedTweensVanishWithoutCompleting) {
  ixa_object *other = NewObject({{"x", 0}});
  ixa_object *params = NewObject({{"x", 10}, {"y", 10}, {"time", 4}});
  Put(params, "onComplete", Thrower(9));
  Add(target, params);
  Add(other, NewObject({{"x", 10}, {"time", 4}}));

  ixa_variant r = Static("removeAweens", {ObjectValue(target), TextArg("y")});
  EXPECT_TRUE(ixa_variant_get_boolean(&r));
  r = Static("removeAweens", {ObjectValue(target), TextArg("z")});
  EXPECT_FALSE(ixa_variant_get_boolean(&r));
  r = Static("removeAweens", {ObjectValue(target), TextArg("x")});
  EXPECT_TRUE(ixa_variant_get_boolean(&r));
  // Both properties are gone, but the emptied tween is still counted until the next pass takes it
  // out, without calling onComplete.
  EXPECT_EQ(ixa_tween_count(), 2);
  host.clear();
  ixa_tween_advance_all();
  EXPECT_EQ(ixa_tween_count(), 1);
  EXPECT_EQ(CallbackOrder(), "");

  r = Static("removeAllAweens", {});
  EXPECT_TRUE(ixa_variant_get_boolean(&r));
  ixa_tween_advance_all();
  r = Static("removeAllAweens", {});
  EXPECT_FALSE(ixa_variant_get_boolean(&r));
}

TEST_F(TweenTest, ADestroyedTargetsTweenVanishesSilently) {
  ixa_object *params = NewObject({{"x", 10}, {"time", 1}});
  Put(params, "onStart", Thrower(1));
  Put(params, "onComplete", Thrower(3));
  Add(target, params);
  host.clear();
  // Only the tweens are told to let go; the object itself lives on, so x can be read afterwards.
  // The clock then moves past the end to show that neither callback runs.
  ixa_tween_release_target(target);
  g_now = 5.0f;
  ixa_tween_advance_all();
  EXPECT_EQ(ixa_tween_count(), 0);
  EXPECT_EQ(Read(target, "x"), 0.0f);
  EXPECT_TRUE(host.reports.empty());
}

// The player runs the tween pass once a frame, however many layers it
// advances, and in the target's layer: a frame tween of two frames with
// two layers live moves half way in the first frame.
TEST_F(TweenTest, ThePlayerFrameAdvancesTweensOncePerFrame) {
  auto Layer = [this] {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::add_frame(m.root, {});
    return Load(m);
  };
  int32_t first = Layer();
  Layer();
  // own is made while the first layer is selected. The selection is then cleared, so the tween is
  // added with no layer current.
  ixa_layer_select(ixa_layer_lookup(first, nullptr));
  ixa_object *own = NewObject({{"x", 0}});
  ixa_layer_select(nullptr);
  ixa_object *params = NewObject({{"x", 40}, {"time", 2}});
  Put(params, "useFrames", BoolArg(true));
  Put(params, "transition", TextArg("linear"));
  Add(own, params);
  std::vector<int> xs;
  for (int frame = 0; frame < 3; frame++) {
    Frame(1.0f / 30);
    xs.push_back((int)Read(own, "x"));
  }
  // The first pass shows the start value, the next two add 20 each. With one pass for each of the
  // two layers, the first two frames would already read 20 and 40.
  EXPECT_EQ(xs, (std::vector<int>{0, 20, 40}));
  EXPECT_EQ(ixa_tween_count(), 0);
}

TEST_F(TweenTest, BadArgumentsAddNothing) {
  host.clear();
  // Bad arguments are reported in the log only: the call still returns 0, which Static checks.
  Static("addAween", {IntArg(3), ObjectValue(NewObject({{"x", 1}}))});
  Static("addAween", {ObjectValue(target), TextArg("x")});
  EXPECT_EQ(ixa_tween_count(), 0);
  EXPECT_TRUE(host.logged(1, "target"));
  EXPECT_TRUE(host.logged(1, "tweeningParameters"));
  Add(target, NewObject({{"nosuch", 1}}));
  EXPECT_TRUE(host.logged(1, "Rirodez.nosuch"));
}

TEST_F(TweenTest, TheTypewriterShortensTheOldTextThenTypesTheNew) {
  ixa_play_work *field = Field(Sans(200));
  ASSERT_NE(field, nullptr);
  ixa_variant old_text = TextArg("abc");
  ixa_text_set_text(field, &old_text);
  variant_object_free(&old_text);
  // Three letters to remove and five to type make eight steps, so eight seconds give one step a
  // second: the text is empty at 3 and reads "h" at 4.
  ixa_object *params = NewObject({{"time", 8}});
  Put(params, "_text", TextArg("hello"));
  Add(&field->header, params);
  std::vector<std::string> shown;
  for (int second = 0; second <= 8; second++) {
    g_now = (float)second;
    ixa_tween_advance_all();
    ixa_variant v = {};
    ixa_text_get_text(field, &v);
    shown.push_back(ixa_variant_get_text(&v) ? ixa_variant_get_text(&v) : "?");
    variant_object_free(&v);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"abc", "ab", "a", "", "h", "he", "hel", "hell", "hello"}));
}

TEST_F(TweenTest, VersionQueries) {
  ixa_variant v = Static("get_version", {});
  EXPECT_EQ(ixa_variant_get_integer(&v), 12);
  v = Static("get_version_str", {});
  EXPECT_STREQ(ixa_variant_get_text(&v), "0.0.12");
  variant_object_free(&v);
  v = Static("get_version_full_str", {});
  EXPECT_STREQ(ixa_variant_get_text(&v), "Rirodez ver 0.0.12 2011/09/02 11:30");
  variant_object_free(&v);
}

TEST_F(TweenTest, ColourTermsAndTintColourOfADisplayObject) {
  ixa_play_work *field = Field(Sans(200));
  ASSERT_NE(field, nullptr);
  ixa_object *params = NewObject({{"_color_redMultiplier", 0.5f}, {"_color_alphaOffset", 255}, {"time", 2}});
  Add(&field->header, params);
  g_now = 1.0f;
  ixa_tween_advance_all();
  // The multiplier goes from 1 to 0.5 and is half way at 0.75. The offset of 255 is stored as 1.0,
  // so half way is 0.5. Multipliers fill places 0 to 3, offsets 4 to 7, in the order red, green,
  // blue, alpha.
  EXPECT_FLOAT_EQ(field->cxform[0], 0.75f);
  EXPECT_FLOAT_EQ(field->cxform[7], 0.5f);
  EXPECT_TRUE(field->display_flags & IXA_DISPLAY_CXFORM);

  Add(&field->header, NewObject({{"_color", (float)0xFF8000}}));
  ixa_tween_advance_all();
  // A tint sets the red, green and blue multipliers to 0 and puts the colour into the offsets: FF
  // is 1, 80 is 128/255, 00 is 0. Alpha is not part of it, and its offset stays at 0.5 because the
  // clock has not moved.
  const float expected[8] = {0, 0, 0, 1, 1, 128.0f / 255.0f, 0, 0.5f};
  for (int i = 0; i < 8; i++) EXPECT_NEAR(field->cxform[i], expected[i], 1e-6) << i;

  host.clear();
  // A plain object has no colour transform, so a colour term on it is refused and logged.
  Add(target, NewObject({{"_color_redOffset", 10}}));
  EXPECT_TRUE(host.logged(1, "addAween target"));
}

TEST_F(TweenTest, DeletingADisplayObjectForgetsItsTweens) {
  ixa_play_work *w = ixa_play_work_alloc(nullptr);
  ASSERT_NE(w, nullptr);
  // The type is set by hand on the bare allocation so that it can be tweened as a display object.
  w->header.type = IXA_TYPE_MOVIECLIP;
  ixa_object *params = NewObject({{"alpha", 0}, {"time", 1}});
  Put(params, "onComplete", Thrower(3));
  Add(&w->header, params);
  ASSERT_EQ(ixa_tween_count(), 1);
  EXPECT_TRUE(ixa_play_work_delete(w));
  // The count drops with the deletion itself, before another pass could touch the freed target.
  EXPECT_EQ(ixa_tween_count(), 0);
  host.clear();
  g_now = 5.0f;
  ixa_tween_advance_all();
  EXPECT_TRUE(host.reports.empty());
}
