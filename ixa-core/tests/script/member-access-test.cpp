// Member reads, stores, calls and deletions of the older dialect by target
// kind, through frame actions and directly.
#include <limits.h>

#include <functional>

#include "ixa-action-codes.h"
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-class-methods.h"
#include "ixa-clip-methods.h"
#include "ixa-global.h"
#include "ixa-member-access.h"
#include "ixa-play-fixture.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-writer-code.h"

namespace {

using ixaw::Actions;

// Builds a small movie around a given action block and loads it. The block has run by the time
// either loader returns, so tests look at the log, the root's members and the clip at once,
// without a tick. Both loaders leave the new layer selected for the tests that go on to call ixa
// functions directly.
class MemberAccessTest : public IxaPlayFixture {
 protected:
  // A one-frame movie whose frame runs `a` once it is loaded.
  void LoadWith(const Actions &a) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::Tag t;
    t.code = IXA_TAG_DO_ACTION;
    t.body.raw(a.bytes());
    // An odd block gets one more end byte, so 7 bytes become 8; an even block is left as it is.
    if (t.body.size() % 2) t.body.u8(IXA_ACTION_END);
    ixaw::add_frame(m.root, {t});
    // Cleared before the load, not after it, because the script runs inside Load and its reports
    // are what the tests read.
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
  }
  // The same with a 4-frame clip "clip" at depth 1 holding a 10 x 20 shape.
  void LoadClipWith(const Actions &a) {
    ixaw::Movie m;
    m.name = "props";
    m.xmax = 100, m.ymax = 50;
    const float rect[4] = {0, 10, 0, 20};
    // The key combines the movie name set above with the shape's id, so renaming the movie or
    // renumbering shape 20 means changing it too. The bounds repeat rect: x from 0 to 10, y from 0
    // to 20.
    rec.shapes["props_shape20"] = {5, {0, 10, 0, 20}};
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {Put(strings, 1, 20, "s")});
    for (int f = 1; f < 4; f++) ixaw::add_frame(inner, {});
    ixaw::Tag t;
    t.code = IXA_TAG_DO_ACTION;
    t.body.raw(a.bytes());
    if (t.body.size() % 2) t.body.u8(IXA_ACTION_END);
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, strings, false),
                             Put(strings, 1, 10, "clip"), t});
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
  }
  ixa_variant RootValue() const {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, Root(), IXA_TYPE_MOVIECLIP);
    return v;
  }
  // A name given by text goes with id 1; a built-in name goes with its own id and null text. The
  // call has no arguments or stack, and it keeps the caller's result pointer, so that variant must
  // outlive the call.
  static ixa_native_call NamedCall(const char *text, uint16_t id, ixa_variant *result) {
    ixa_native_call call = {};
    call.name = text;
    call.name_id = id;
    call.result = result;
    return call;
  }
};

TEST_F(MemberAccessTest, ScriptsStoreMembersOnTheirClipAndReadThemBack) {
  Actions a;
  // Push items go on the stack from left to right. SET_MEMBER needs the object deepest, then the
  // name, then the value on top; the raw item 12 stands for the script's own clip. This is
  // this.score = 5.
  a.constants({strings.ref("score")})
      .push({{12}, Actions::constant(0), Actions::integer(5)})
      .action(IXA_ACTION_SET_MEMBER)
      .end();
  LoadWith(a);
  EXPECT_TRUE(host.at(1).empty());
  ixa_variant root = RootValue(), result = {};
  alignas(4) char name[8] = "score";
  ixa_native_call call = NamedCall(name, 1, &result);
  EXPECT_EQ(ixa_action_get_member_core(&call, &root), 0);
  EXPECT_EQ(result.tag, IXA_TAG_INTEGER);
  EXPECT_EQ(result.v.i, 5);
  variant_object_free(&result);

  // Deleting it leaves nothing to read.
  ixa_variant key = {};
  ixa_variant_set_text(&key, "score");
  EXPECT_EQ(ixa_action_delete_property(&root, &key), 0);
  // The missing member shows in the return code, -4, where the same call gave 0 before the
  // deletion.
  EXPECT_EQ(ixa_action_get_member_core(&call, &root), -4);
  variant_object_free(&key);
}

TEST_F(MemberAccessTest, MessagesByTargetKind) {
  LoadWith(Actions().end());
  // For a method call the argument count lies deepest, then the object, then the method name on
  // top; a function call has no object. Raw item 3 is undefined. Ids appear in the messages in
  // hex: 1088 is 0x440.
  struct Case {
    const char *name;
    Actions actions;
    const char *error;  // nullptr: nothing logged
  } cases[] = {
      {"store into undefined",
       Actions().push({{3}, Actions::name(256), Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       "no object(undefined:[???]?) to set member"},
      {"undefined member name",
       Actions().push({{12}, {3}, Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       "ActionSetMember member is [undefined]"},
      {"built-in property of a clip",
       Actions().push({{12}, Actions::name(256), Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       nullptr},
      {"toString of undefined",
       Actions()
           .push({Actions::integer(0), {3}, Actions::name(1152)})
           .action(IXA_ACTION_CALL_METHOD)
           .action(IXA_ACTION_POP)
           .end(),
       "unknown toString [vnr=0] at undefined"},
      {"method of undefined",
       Actions()
           .push({Actions::integer(0), {3}, Actions::name(1088)})
           .action(IXA_ACTION_CALL_METHOD)
           .action(IXA_ACTION_POP)
           .end(),
       "call_method[stop:0x440] object is undefined"},
      {"unknown function",
       Actions().push({Actions::integer(0), Actions::name(1094)}).action(IXA_ACTION_CALL_FUNCTION).end(),
       "unknown "},
      {"gradient helper is ignored",
       Actions().push({Actions::integer(0), Actions::name(1035)}).action(IXA_ACTION_CALL_FUNCTION).end(),
       nullptr},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadWith(c.actions);
    std::vector<IxaReport> errors = host.at(1);
    if (!c.error) {
      // googletest evaluates the streamed errors[0] only when the expectation fails, and then the
      // list has an entry.
      EXPECT_TRUE(errors.empty()) << errors[0].text;
      continue;
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
  }
}

TEST_F(MemberAccessTest, ReadsOfUndefinedValues) {
  LoadWith(Actions().end());
  ixa_variant undefined = {}, result = {};
  // toString answers with Object's method for every value, quietly.
  ixa_native_call call = NamedCall(nullptr, 1152, &result);
  host.clear();
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_EQ(result.tag, IXA_TAG_BUILTIN_METHOD);
  EXPECT_TRUE(host.at(1).empty());
  variant_object_free(&result);
  call = NamedCall(nullptr, (uint16_t)ixa_script_name_id("FlashConnect"), &result);
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_TRUE(host.at(1).empty());
  call = NamedCall(nullptr, 1088, &result);
  // The read returns 0 although it logs an error, so the return code does not tell this case from
  // a quiet one; the log does, and the result is left undefined.
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_TRUE(host.logged(1, "no object(undefined[???]?) to get member[0x440:stop]"));
  EXPECT_EQ(result.tag, IXA_TAG_UNDEFINED);
}

// The older dialect's display properties of a placed clip: written by
// SET_MEMBER, read back by GET_VARIABLE as "clip.name" or "clip:name" (or
// the bare name on the script's own clip) into the root's member "out".
TEST_F(MemberAccessTest, DisplayPropertiesOfClipsInScriptUnits) {
  // INT32_MIN marks a property that is only read, which leaves 0 and negative values free to be
  // written. Each row compares either number or text. Some values come back changed: rotation 190
  // reads as 190 - 360 = -170, alpha 150 reads as 100, and a store to _currentframe has no effect,
  // so it still reads 1 while the zero-based frame is 0.
  struct Case {
    const char *property;
    const char *target;  // "": the script's own clip (the root)
    int32_t written;     // INT32_MIN: not written
    const char *read;    // the variable read back
    double number;       // read back, unless `text`
    const char *text;
    std::function<void(const ixa_play_work *)> check = [](const ixa_play_work *) {};
  } cases[] = {
      {"_x", "clip", 12, "clip._x", 12, nullptr, [](auto *c) { EXPECT_EQ(c->matrix[12], 12); }},
      {"_y", "clip", -3, "clip:_y", -3, nullptr, [](auto *c) { EXPECT_EQ(c->matrix[13], -3); }},
      {"_xscale", "clip", 50, "clip._xscale", 50, nullptr, [](auto *c) { EXPECT_FLOAT_EQ(c->xscale, 0.5f); }},
      {"_yscale", "clip", 200, "clip._yscale", 200, nullptr, [](auto *c) { EXPECT_FLOAT_EQ(c->yscale, 2); }},
      {"_rotation", "clip", 190, "clip._rotation", -170, nullptr},
      {"_alpha", "clip", 40, "clip._alpha", 40, nullptr,
       [](auto *c) { EXPECT_NEAR(ixa_play_work_alpha(c), 0.4f, 1e-6); }},
      {"_alpha", "clip", 150, "clip._alpha", 100, nullptr},
      {"_visible", "clip", 0, "clip._visible", 0, nullptr,
       [](auto *c) { EXPECT_TRUE(c->play_flags & IXA_PLAY_HIDDEN); }},
      {"_width", "clip", 30, "clip._width", 30, nullptr, [](auto *c) { EXPECT_FLOAT_EQ(c->xscale, 3); }},
      {"_height", "clip", 10, "clip._height", 10, nullptr, [](auto *c) {
         // The new height 10 over the shape's 20 gives 0.5, as the width 30 over 10 gives 3 in the
         // row before.
         EXPECT_FLOAT_EQ(c->yscale, 0.5f);
         EXPECT_FLOAT_EQ(c->xscale, 1) << "the width stays";
       }},
      {"_currentframe", "clip", 3, "clip._currentframe", 1, nullptr, [](auto *c) { EXPECT_EQ(c->frame, 0); }},
      {"_totalframes", "clip", INT32_MIN, "clip._totalframes", 4, nullptr},
      {"_name", "clip", INT32_MIN, "clip._name", 0, "clip"},
      {"_target", "clip", INT32_MIN, "clip._target", 0, "/clip"},
      {"_x", "", 5, "_x", 5, nullptr},
      {"_width", "", INT32_MIN, "_width", 10, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.property) + " of " + c.target);
    int32_t id = ixa_builtin_name_find(Str32(c.property));
    // The script pushes the property by id, so a name that is not found as a built-in one stops
    // the test before a script is built from it.
    ASSERT_GE(id, 256);
    Actions a;
    a.constants({strings.ref(c.target), strings.ref("out"), strings.ref(c.read)});
    if (c.written != INT32_MIN) {
      // GET_VARIABLE replaces the name "clip" by the clip itself, which then serves as the object
      // of SET_MEMBER; an empty target pushes the script's own clip instead.
      if (*c.target) a.push({Actions::constant(0)}).action(IXA_ACTION_GET_VARIABLE);
      else a.push({{12}});
      a.push({Actions::name(id), Actions::integer(c.written)}).action(IXA_ACTION_SET_MEMBER);
    }
    // For the first row this is this.out = clip._x: GET_VARIABLE turns only the topmost item into
    // a value, then SET_MEMBER takes all three.
    a.push({{12}, Actions::constant(1), Actions::constant(2)})
        .action(IXA_ACTION_GET_VARIABLE)
        .action(IXA_ACTION_SET_MEMBER)
        .end();
    LoadClipWith(a);
    EXPECT_TRUE(host.at(1).empty()) << host.at(1)[0].text;
    ixa_play_work *clip = Child(Root(), "clip");
    ASSERT_NE(clip, nullptr);
    c.check(clip);
    Str32 out_text("out");
    // The key is made from a pointer into out_text, so the text has to stay alive as a named local
    // until the lookup is done.
    ixa_name_key out = {out_text.c_str(), 1, 0};
    const ixa_member *m = ixa_object_find_member(&Root()->header, &out);
    ASSERT_NE(m, nullptr);
    if (c.text) EXPECT_STREQ(ixa_variant_get_text(&m->value), c.text);
    else EXPECT_NEAR(ixa_variant_get_dv(&m->value), c.number, 1e-3);
    // Deselect first, then release, so that no released layer is still selected when the next case
    // loads its movie.
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// fscommand reaches the FSCommand names through the global functions; the
// library classes answer through their class values, and a method a class
// lacks is reported by the caller while the script goes on.
TEST_F(MemberAccessTest, GlobalFunctionsAndLibraryClasses) {
  // fscommand("fullscreen", "true"); fscommand("quit")
  Actions a;
  // Arguments go in last first, then their count, then the function: "true", 652 for fullscreen,
  // 2, and 1085 for fscommand. The POP after each call drops its result.
  a.constants({strings.ref("true")})
      .push({Actions::constant(0), Actions::name(652), Actions::integer(2), Actions::name(1085)})
      .action(IXA_ACTION_CALL_FUNCTION)
      .action(IXA_ACTION_POP)
      .push({Actions::name(655), Actions::integer(1), Actions::name(1085)})
      .action(IXA_ACTION_CALL_FUNCTION)
      .action(IXA_ACTION_POP)
      .end();
  LoadWith(a);
  EXPECT_TRUE(host.logged(2, "fullscreen mode is unsupported."));
  EXPECT_TRUE(Layer()->state & IXA_LAYER_ERASED);
  EXPECT_TRUE(host.at(1).empty()) << host.at(1)[0].text;

  struct Case {
    const char *library;
    bool answered;  // false: a class of its own without the method; only the caller reports
  } cases[] = {{"aeplib", true}, {"asdlib", true}, {"ExternalInterface", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.library);
    // library.get_version(); this.after = 1
    Actions call;
    // GET_VARIABLE turns the library name into its class value before the method name is pushed
    // over it. The store at the end is what later proves that a failed call did not cut the script
    // short.
    call.constants({strings.ref(c.library), strings.ref("get_version"), strings.ref("after")})
        .push({Actions::integer(0), Actions::constant(0)})
        .action(IXA_ACTION_GET_VARIABLE)
        .push({Actions::constant(1)})
        .action(IXA_ACTION_CALL_METHOD)
        .action(IXA_ACTION_POP)
        .push({{12}, Actions::constant(2), Actions::integer(1)})
        .action(IXA_ACTION_SET_MEMBER)
        .end();
    LoadWith(call);
    std::vector<IxaReport> errors = host.at(1);
    if (c.answered) {
      EXPECT_TRUE(errors.empty()) << errors[0].text;
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].text.find("unknown get_version [vnr=0] at"), std::string::npos) << errors[0].text;
    }
    Str32 after_text("after");
    ixa_name_key after = {after_text.c_str(), 1, 0};
    EXPECT_NE(ixa_object_find_member(&Root()->header, &after), nullptr) << "the script went on";
  }
}

// The older dialect's functions are its built-in method values: call and
// apply run that method on thisArg, not on the clip the value was read from.
TEST_F(MemberAccessTest, CallAndApplyRunAMethodValueOnThisArg) {
  const int32_t call = ixa_script_name_id("call"), apply = ixa_script_name_id("apply");
  const std::vector<uint8_t> undefined = {3};
  struct Case {
    const char *what;
    int32_t method;  // read as a variable of the root
    int32_t member;  // call or apply
    bool to_clip;    // thisArg: the clip, else none
    std::vector<std::vector<uint8_t>> args;  // after thisArg
    // Counted from zero, so gotoAndStop with 3 leaves 2. Nothing ticks after the load, so a clip
    // that got no goto stays at 0.
    int frame;       // of the clip afterwards
    bool stopped;
    const char *error;  // the first error logged, or null
  } cases[] = {
      {"gotoAndStop.call(clip, 3)", IXA_METHOD_GOTO_AND_STOP, call, true, {Actions::integer(3)}, 2, true, nullptr},
      {"stop.call(clip)", IXA_METHOD_STOP, call, true, {}, 0, true, nullptr},
      {"stop.apply(clip)", IXA_METHOD_STOP, apply, true, {}, 0, true, nullptr},
      {"stop.apply(clip, undefined)", IXA_METHOD_STOP, apply, true, {undefined}, 0, true, nullptr},
      // The argArray is reported and the method runs without arguments.
      {"gotoAndStop.apply(clip, 3)", IXA_METHOD_GOTO_AND_STOP, apply, true, {Actions::integer(3)}, 0, false,
       "Function.apply argArray is not Array(integer(3))"},
      {"stop.apply(clip, undefined, 1)", IXA_METHOD_STOP, apply, true, {undefined, Actions::integer(1)}, 0, true,
       "callMethod at function_W [apply:"},
      {"stop.call()", IXA_METHOD_STOP, call, false, {}, 0, false, "call_method[stop:0x440] object is undefined"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Actions a;
    a.constants({strings.ref("clip")});
    // The arguments go in reversed and thisArg after them, which makes thisArg the first argument.
    // For gotoAndStop.call(clip, 3) the stack gets 3, clip, the count 2, the method value and then
    // the name call.
    if (!c.args.empty()) a.push({c.args.rbegin(), c.args.rend()});
    if (c.to_clip) a.push({Actions::constant(0)}).action(IXA_ACTION_GET_VARIABLE);
    // to_clip adds 1 to the count when thisArg was pushed, so stop.call() ends up with 0.
    // GET_VARIABLE reads the method from the root, so a stopped root would mean that thisArg was
    // ignored.
    a.push({Actions::integer((int32_t)c.args.size() + c.to_clip), Actions::name(c.method)})
        .action(IXA_ACTION_GET_VARIABLE)
        .push({Actions::name(c.member)})
        .action(IXA_ACTION_CALL_METHOD)
        .action(IXA_ACTION_POP)
        .end();
    LoadClipWith(a);
    ixa_play_work *child = Child(Root(), "clip");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->frame, c.frame);
    EXPECT_EQ((child->play_flags & IXA_PLAY_STOPPED) != 0, c.stopped);
    EXPECT_FALSE(Root()->play_flags & IXA_PLAY_STOPPED) << "the root only gave the method";
    std::vector<IxaReport> errors = host.at(1);
    if (c.error) {
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
    } else {
      EXPECT_TRUE(errors.empty()) << errors[0].text;
    }
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// Reading "call" or "apply" of a function gives Function's method value,
// which reaches the same handler when invoked; apply spreads an Array.
TEST_F(MemberAccessTest, FunctionsAnswerCallAndApplyAsMethodValues) {
  LoadClipWith(Actions().end());
  ixa_play_work *clip = Child(Root(), "clip");
  ASSERT_NE(clip, nullptr);
  ixa_variant stop = {}, go = {};
  ixa_native_method_value(&stop, IXA_TYPE_MOVIECLIP, IXA_METHOD_STOP);
  ixa_native_method_value(&go, IXA_TYPE_MOVIECLIP, IXA_METHOD_GOTO_AND_STOP);
  for (const char *member : {"call", "apply"}) {
    NativeCall read(member);
    EXPECT_EQ(ixa_action_get_member_core(&read.call, &stop), 0);
    EXPECT_EQ(read.result.tag, IXA_TAG_BUILTIN_METHOD);
    // The method id sits in the high sixteen bits and the class in the low ones, 45 here; a method
    // 0x440 of that class would be 0x0440002D.
    EXPECT_EQ(read.result.v.u, 45u | (uint32_t)ixa_script_name_id(member) << 16);
  }
  NativeCall length("length");
  // A name that a function does not answer gives -4, while toString below is answered by Object,
  // as the low half of its value shows.
  EXPECT_EQ(ixa_action_get_member_core(&length.call, &stop), -4);
  NativeCall text("toString");
  EXPECT_EQ(ixa_action_get_member_core(&text.call, &stop), 0);
  EXPECT_EQ(text.result.v.u & 0xFFFF, (uint32_t)IXA_TYPE_OBJECT);

  ixa_variant clip_value = {};
  ixa_variant_set_pointer(&clip_value, clip, IXA_TYPE_MOVIECLIP);
  ixa_object *list = ixa_array_new(0);
  ixa_variant three = IntArg(3);
  ixa_array_set_element(list, 0, &three);
  ixa_variant array = {};
  ixa_array_set_value(&array, list);
  // The first argument is thisArg, the second the array. apply unpacks [3] into the single
  // argument 3, so the clip lands on zero-based frame 2 and stops.
  NativeCall spread("apply", {clip_value, array});
  EXPECT_EQ(ixa_function_method(&go, &spread.call), 0);
  EXPECT_EQ(clip->frame, 2);
  EXPECT_TRUE(clip->play_flags & IXA_PLAY_STOPPED);

  // stop.call.call(stop, clip): the read method value calls `stop` on clip.
  clip->play_flags &= ~(uint32_t)IXA_PLAY_STOPPED;
  NativeCall read("call");
  ASSERT_EQ(ixa_action_get_member_core(&read.call, &stop), 0);
  // The outer call takes stop as its thisArg and has the clip left as its one argument, so the
  // inner call runs stop on the clip. The stopped flag was cleared above, so finding it set again
  // shows that this call got through.
  NativeCall twice("call", {stop, clip_value});
  EXPECT_EQ(ixa_action_call_method_core(&read.result, &twice.call), 0);
  EXPECT_TRUE(clip->play_flags & IXA_PLAY_STOPPED);
  EXPECT_TRUE(host.at(1).empty()) << host.at(1)[0].text;
  // Function's handler does not take bind and returns -4. This comes after the log check, which
  // therefore covers just the calls before it.
  NativeCall other("bind", {clip_value});
  EXPECT_EQ(ixa_function_method(&stop, &other.call), -4);
}

}  // namespace
