#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-event.h"
#include "ixa-play-fixture.h"

class EventTest : public IxaPlayerTest {
 protected:
  void TearDown() override {
    for (ixa_object *o : events) ixa_object_delete(o);
    IxaPlayerTest::TearDown();
  }
  // new <class>(args), kept until the end of the test.
  ixa_object *New(int32_t class_id, std::vector<ixa_variant> args) {
    NativeCall c("new", args);
    EXPECT_EQ(ixa_event_new_from_args(class_id, &c.call), 0);
    auto *o = (ixa_object *)c.result.v.p;
    c.result = {};
    return Keep(o);
  }
  ixa_object *Keep(ixa_object *o) {
    if (o) events.push_back(o);
    return o;
  }
  // A member read as text (NaN, true, null ... as the value's text form).
  static std::string Get(ixa_object *o, const char *member) {
    NativeCall c(member);
    int32_t status = ixa_event_get_member(o, &c.call);
    if (status != 0) return "status " + std::to_string(status);
    if (c.result.tag == IXA_TAG_POINTER && !c.result.v.p) return "null";
    return c.text();
  }
  static std::string Call(ixa_object *o, const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall c(method, args);
    int32_t status = ixa_event_method(o, &c.call);
    return status == 0 ? c.text() : "status " + std::to_string(status);
  }
  static bool Has(ixa_object *o, const char *member) {
    ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id(member), 0};
    return ixa_object_find_member(o, &key) != nullptr;
  }
  std::vector<ixa_object *> events;
};

TEST_F(EventTest, ConstructorsReadTheirArgumentsAndReportTheRest) {
  struct Case {
    int32_t class_id;
    std::vector<ixa_variant> args;
    std::vector<std::string> logged;
    std::string text;
  };
  std::vector<Case> cases = {
      {52,
       {TextArg("enterFrame"), BoolArg(true)},
       {"construct Event.bubbles value(", ") is not supported."},
       "[Event type=\"enterFrame\"]"},
      {52, {}, {"new[Event] unsupported variable nr[0]"}, "[Event]"},
      {52,
       {TextArg("a"), BoolArg(false), BoolArg(false), IntArg(1)},
       {"new[Event] unsupported variable nr[4]"},
       "[Event type=\"a\"]"},
      {53,
       {TextArg("click"), BoolArg(false), BoolArg(false), IntArg(3), IntArg(4)},
       {"MouseEvent init data nth(3) aruguments not supported.",
        "MouseEvent init data nth(4) aruguments not supported."},
       "[MouseEvent type=\"click\"]"},
      {67,
       {TextArg("progress"), BoolArg(false), BoolArg(false), IntArg(10), IntArg(20)},
       {},
       "[ProgressEvent type=\"progress\" bytesLoaded=10 bytesTotal=20]"},
      {68,
       {TextArg("ioError"), BoolArg(false), BoolArg(false), TextArg("bad"), IntArg(2032)},
       {},
       "[IOErrorEvent type=\"ioError\" text=\"bad\"]"},
      {72,
       {NameArg("link"), BoolArg(false), BoolArg(false), TextArg("t"), IntArg(1)},
       {"new[TextEvent] unsupported variable nr[5]"},
       "[TextEvent type=\"link\" text=\"t\"]"},
      {83,
       {TextArg("focusIn"), BoolArg(false), BoolArg(false), IntArg(1)},
       {"FocusEvent init data nth(3) aruguments not supported."},
       "[FocusEvent type=\"focusIn\"]"},
      {65, {IntArg(7)}, {}, "[TimerEvent type=7]"},
  };
  for (Case &c : cases) {
    host.clear();
    ixa_object *e = New(c.class_id, c.args);
    for (const std::string &line : c.logged) EXPECT_TRUE(host.logged(1, line)) << line;
    if (c.logged.empty()) {
      EXPECT_TRUE(host.at(1).empty()) << c.text;
    }
    EXPECT_FALSE(Has(e, "bubbles"));
    EXPECT_EQ(Call(e, "toString"), c.text);
  }
  // MouseEvent's positions are not constructor fields.
  EXPECT_EQ(Get(events[3], "localX"), "NaN");
  EXPECT_EQ(Get(events[4], "bytesTotal"), "20");
  EXPECT_EQ(Get(events[5], "errorID"), "2032");
}

TEST_F(EventTest, CancelableIsReportedAndKept) {
  host.clear();
  ixa_object *e = New(52, {TextArg("x"), BoolArg(false), BoolArg(true)});
  EXPECT_TRUE(host.logged(1, "construct Event.cancelable value("));
  EXPECT_EQ(Get(e, "cancelable"), "true");
  ixa_object *plain = New(52, {TextArg("x")});
  EXPECT_EQ(Get(plain, "cancelable"), "false");
}

TEST_F(EventTest, ClassesWithoutConstructorRefuseIt) {
  for (int32_t id : {71, 80, 107}) {
    NativeCall c("new", {TextArg("x")});
    host.clear();
    EXPECT_EQ(ixa_event_new_from_args(id, &c.call), -4);
    EXPECT_TRUE(host.logged(1, "is not supported.")) << id;
    EXPECT_EQ(c.result.tag, IXA_TAG_UNDEFINED);
  }
}

TEST_F(EventTest, MissingMembersReadAsTheirDefaults) {
  ixa_object *mouse = New(53, {TextArg("click")});
  ixa_object *key = New(63, {TextArg("keyDown")});
  ixa_object *progress = New(67, {TextArg("progress")});
  ixa_object *text = New(72, {TextArg("link")});
  ixa_object *timer = New(65, {TextArg("timer")});
  struct Case {
    ixa_object *event;
    const char *member;
    const char *text;
  } cases[] = {
      {mouse, "target", "null"},
      {mouse, "currentTarget", "null"},
      {mouse, "stageX", "NaN"},
      {mouse, "localY", "NaN"},
      {mouse, "buttonDown", "false"},
      {mouse, "shiftKey", "false"},
      {mouse, "type", "status -4"},
      {mouse, "keyCode", "status -4"},
      {key, "keyCode", "0"},
      {key, "charCode", "0"},
      {key, "altKey", "false"},
      {key, "stageX", "status -4"},
      {progress, "bytesLoaded", "0"},
      {progress, "text", "status -4"},
      {text, "text", ""},
      {text, "errorID", "status -4"},
      {timer, "cancelable", "false"},
      {timer, "localX", "status -4"},
  };
  for (const Case &c : cases) EXPECT_EQ(Get(c.event, c.member), c.text) << c.member;
}

TEST_F(EventTest, TargetFallsBackToCurrentTarget) {
  ixa_object *e = New(52, {TextArg("x")});
  ixa_object *owner = Keep(ixa_object_new(31));
  ixa_object_object_share(owner, owner->type);
  ixa_name_key current = {nullptr, (uint16_t)ixa_script_name_id("currentTarget"), 0};
  ixa_object_set_object(e, &current, owner);
  NativeCall c("target");
  ASSERT_EQ(ixa_event_get_member(e, &c.call), 0);
  EXPECT_EQ(c.result.v.p, owner);
}

TEST_F(EventTest, WritableFieldsAreStoredOthersAreNotHandled) {
  ixa_object *progress = New(67, {TextArg("progress")});
  ixa_object *error = New(73, {TextArg("error")});
  ixa_object *focus = New(83, {TextArg("focusIn")});
  struct Case {
    ixa_object *event;
    const char *member;
    int32_t status;
  } cases[] = {{progress, "bytesLoaded", 0}, {progress, "bytesTotal", 0}, {progress, "type", -4},
               {error, "text", 0},           {error, "errorID", -4},      {focus, "text", -4}};
  for (const Case &c : cases) {
    NativeCall set(c.member);
    ixa_variant_set_integer(&set.result, 99);
    EXPECT_EQ(ixa_event_set_member(c.event, &set.call), c.status) << c.member;
    if (c.status == 0) {
      EXPECT_EQ(Get(c.event, c.member), "99");
    }
  }
}

TEST_F(EventTest, TimerEventCloneCopiesOnlyTheType) {
  ixa_object *e = New(65, {TextArg("timer"), BoolArg(false), BoolArg(true)});
  NativeCall c("clone");
  ASSERT_EQ(ixa_event_method(e, &c.call), 0);
  ASSERT_EQ(c.result.tag, IXA_TAG_OBJECT);
  auto *copy = (ixa_object *)c.result.v.p;
  EXPECT_EQ(copy->type, 65);
  EXPECT_EQ(Call(copy, "toString"), "[TimerEvent type=\"timer\"]");
  EXPECT_EQ(Get(copy, "cancelable"), "false");
  EXPECT_EQ(Get(e, "cancelable"), "true");
  EXPECT_EQ(Call(e, "updateAfterEvent"), "undefined");
  EXPECT_EQ(Call(New(52, {TextArg("x")}), "clone"), "status -4");
  host.clear();
  EXPECT_EQ(Call(e, "toString", {IntArg(1)}), "[TimerEvent type=\"timer\"]");
  EXPECT_TRUE(host.logged(1, "callMethod at TimerEvent [toString:"));
  host.clear();
  Call(New(52, {}), "toString", {IntArg(1)});
  EXPECT_TRUE(host.logged(1, "callMethod at event [toString:"));
}

TEST_F(EventTest, ToStringCutsLongTextsAtItsBuffer) {
  std::string type(300, 't');
  ixa_object *e = New(52, {TextArg(type.c_str())});
  std::string text = Call(e, "toString");
  EXPECT_EQ(text.rfind("[Event type=\"ttt", 0), 0u);
  EXPECT_LT(text.size(), 256u);
}

TEST_F(EventTest, TypeConstantsBelongToTheirDeclaringClass) {
  struct Case {
    int32_t class_id;
    const char *name;
    const char *value;
  } cases[] = {
      {52, "ENTER_FRAME", "enterFrame"},
      {52, "UNLOAD", "unload"},
      {52, "CONTEXT3D_CREATE", "context3DCreate"},
      {53, "CLICK", "click"},
      {53, "RIGHT_MOUSE_UP", "rightMouseUp"},
      {63, "KEY_UP", "keyUp"},
      {65, "TIMER_COMPLETE", "timerComplete"},
      {67, "PROGRESS", "progress"},
      {68, "IO_ERROR", "ioError"},
      {71, "SECURITY_ERROR", "securityError"},
      {72, "TEXT_INPUT", "textInput"},
      {73, "ERROR", "error"},
      {80, "DATA", "data"},
      {83, "MOUSE_FOCUS_CHANGE", "mouseFocusChange"},
      {107, "MENU_SELECT", "menuSelect"},
      {108, "TOUCH_TAP", "touchTap"},
      {53, "ENTER_FRAME", nullptr},
      {52, "CLICK", nullptr},
      {73, "IO_ERROR", nullptr},
      {52, "type", nullptr},
  };
  for (const Case &c : cases) {
    NativeCall call(c.name);
    int32_t status = ixa_event_static_get(c.class_id, &call.call);
    if (!c.value) {
      EXPECT_EQ(status, -4) << c.name;
      continue;
    }
    ASSERT_EQ(status, 0) << c.name;
    EXPECT_EQ(call.result.tag, IXA_TAG_CONST_STRING);
    EXPECT_EQ(call.text(), c.value);
  }
}

TEST_F(EventTest, HasOwnPropertyNamesEventsOwnConstants) {
  struct Case {
    std::vector<ixa_variant> args;
    const char *answer;
  };
  std::vector<Case> cases = {{{TextArg("ENTER_FRAME")}, "true"},
                             {{NameArg("UNLOAD")}, "true"},
                             {{TextArg("CLICK")}, "false"},
                             {{TextArg("enterFrame")}, "false"},
                             {{}, "false"}};
  for (Case &c : cases) {
    NativeCall call("hasOwnProperty", c.args);
    ASSERT_EQ(ixa_event_static_method(52, &call.call), 0);
    EXPECT_EQ(call.text(), c.answer);
  }
  EXPECT_TRUE(host.logged(1, "callMethod at Event [hasOwnProperty:"));
  NativeCall other("hasOwnProperty", {TextArg("CLICK")});
  EXPECT_EQ(ixa_event_static_method(53, &other.call), -4);
}

TEST_F(EventTest, KeyboardEventsGiveTheCharacterOfTheShiftState) {
  ixa_object *owner = Keep(ixa_object_new(31));
  struct Case {
    int32_t number;
    ixa_event_key_data key;
    const char *char_code, *shift, *alt, *ctrl, *type;
  } cases[] = {
      {6, {4, 65}, "65", "true", "false", "false", "keyDown"},
      {7, {0, 65}, "97", "false", "false", "false", "keyUp"},
      {6, {3, 50}, "50", "false", "true", "true", "keyDown"},
      {6, {4, 50}, "64", "true", "false", "false", "keyDown"},
      {6, {4, 16}, "0", "true", "false", "false", "keyDown"},
  };
  for (const Case &c : cases) {
    ixa_object *e = Keep(ixa_event_make_and_set_data(owner, c.number, &c.key));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 63);
    EXPECT_EQ(Get(e, "charCode"), c.char_code);
    EXPECT_EQ(Get(e, "keyCode"), std::to_string(c.key.key_code));
    EXPECT_EQ(Get(e, "shiftKey"), c.shift);
    EXPECT_EQ(Get(e, "altKey"), c.alt);
    EXPECT_EQ(Get(e, "ctrlKey"), c.ctrl);
    EXPECT_EQ(Call(e, "toString"), std::string("[KeyboardEvent type=\"") + c.type + "\"]");
  }
  host.clear();
  EXPECT_EQ(ixa_event_make_and_set_data(owner, 7, nullptr), nullptr);
  EXPECT_TRUE(host.logged(1, "KeyboardEvent.KEY_UP event at "));
  EXPECT_TRUE(host.logged(1, " can not get key data."));
}

TEST_F(EventTest, PlayerEventsByNumber) {
  ixa_object *owner = Keep(ixa_object_new(58));
  ixa_name_key loaded = {nullptr, (uint16_t)ixa_script_name_id("bytesLoaded"), 0};
  ixa_object_set_integer(owner, &loaded, 300);
  ixa_event_error_data error = {2032, "Stream error."};
  struct Case {
    int32_t number;
    const void *data;
    int16_t type;
    const char *text;
  } cases[] = {
      {1, nullptr, 52, "[Event type=\"enterFrame\"]"},
      {41, nullptr, 52, "[Event type=\"unload\"]"},
      {26, nullptr, 65, "[TimerEvent type=\"timer\"]"},
      {31, nullptr, 65, "[TimerEvent type=\"timerComplete\"]"},
      {24, nullptr, 67, "[ProgressEvent type=\"progress\" bytesLoaded=300 bytesTotal=0]"},
      {30, &error, 68, "[IOErrorEvent type=\"ioError\" text=\"Stream error.\"]"},
      {30, nullptr, 68, "[IOErrorEvent type=\"ioError\"]"},
      {13, nullptr, 53, "[MouseEvent type=\"rollOver\"]"},
  };
  for (const Case &c : cases) {
    ixa_object *e = Keep(ixa_event_make_and_set_data(owner, c.number, c.data));
    ASSERT_NE(e, nullptr) << c.number;
    EXPECT_EQ(e->type, c.type);
    EXPECT_EQ(Call(e, "toString"), c.text);
    NativeCall current("currentTarget");
    ASSERT_EQ(ixa_event_get_member(e, &current.call), 0);
    EXPECT_EQ(current.result.v.p, owner);
  }
  EXPECT_EQ(Get(events.back(), "target"),
            Get(events.back(), "currentTarget"));  // rollOver has none
  host.clear();
  EXPECT_EQ(ixa_event_make_and_set_data(owner, 8, nullptr), nullptr);
  EXPECT_EQ(ixa_event_make_and_set_data(owner, 25, nullptr), nullptr);
  EXPECT_TRUE(host.at(1).empty());
  EXPECT_EQ(ixa_event_make_and_set_data(owner, 49, nullptr), nullptr);
  EXPECT_TRUE(host.logged(1, "ixa_event_make_and_set_data unknown event type[49]"));
}

TEST_F(EventTest, TheDispatcherTargetStandsInForTheDispatcher) {
  ixa_object *dispatcher = Keep(ixa_object_new(58));
  ixa_object *made_for = Keep(ixa_object_new(31));
  ixa_object_object_share(made_for, made_for->type);
  ixa_object_key_set_object(dispatcher, IXA_EVENT_DISPATCHER_TARGET_SLOT, made_for);
  ixa_object *e = Keep(ixa_event_make_and_set_data(dispatcher, 27, nullptr));
  NativeCall current("currentTarget");
  ASSERT_EQ(ixa_event_get_member(e, &current.call), 0);
  EXPECT_EQ(current.result.v.p, made_for);
}

TEST_F(EventTest, LocalPositionsOfObjectsWithoutPointerAreLeftUnset) {
  ixa_object *e = New(53, {TextArg("click")});
  ixa_object *plain = Keep(ixa_object_new(31));
  host.clear();
  ixa_mouse_event_set_local_xy(e, plain);
  EXPECT_TRUE(host.logged(1, "ixa_mouse_event_set_local_xy unknown object type("));
  EXPECT_EQ(Get(e, "localX"), "NaN");
  EXPECT_EQ(Get(e, "localY"), "NaN");
  ixa_mouse_event_set_local_xy(e, nullptr);  // no layer: the stage origin
  EXPECT_EQ(Get(e, "localX"), "0");
}

class PointerEventTest : public IxaPlayFixture {
 protected:
  static double Number(ixa_object *e, const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_event_get_member(e, &c.call), 0);
    return ixa_variant_get_dv(&c.result);
  }
};

TEST_F(PointerEventTest, PointerEventsCarryTheMouseStateAndTheTargetsOwnPosition) {
  LoadCurrent(200, 100);
  ixa_play_work *root = Root();
  ASSERT_NE(root, nullptr);
  Layer()->mouse[0] = 30, Layer()->mouse[1] = 40, Layer()->mouse[2] = 2, Layer()->mouse[3] = 3;
  Layer()->focus_target = root;
  float stage[2];
  ixa_layer_mouse_on_stage(stage);
  ixa_object *owner = ixa_object_new(31);
  struct Case {
    int32_t number;
    bool button_down;
  } cases[] = {{4, false}, {44, true}, {47, false}};
  for (const Case &c : cases) {
    ixa_object *e = ixa_event_make_and_set_data(owner, c.number, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 53);
    NativeCall target("target"), down("buttonDown");
    ixa_event_get_member(e, &target.call);
    ixa_event_get_member(e, &down.call);
    EXPECT_EQ(target.result.v.p, &root->header);
    EXPECT_EQ(ixa_variant_get_boolean(&down.result), c.button_down) << c.number;
    EXPECT_FLOAT_EQ((float)Number(e, "stageX"), stage[0]);
    EXPECT_FLOAT_EQ((float)Number(e, "stageY"), stage[1]);
    EXPECT_FLOAT_EQ((float)Number(e, "localX"), stage[0]);  // the root sits at the origin
    ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id("delta"), 0};
    int32_t status = 0;
    EXPECT_EQ(ixa_object_get_integer(e, &key, &status), 3);
    ixa_object_delete(e);
  }
  // Moved by 10 on x: the local position follows; releaseOutside targets
  // the object it is raised on.
  ixa_play_work_set_position(root, 0, 10.0f);
  ixa_object *e = ixa_event_make_and_set_data(&root->header, 12, nullptr);
  EXPECT_FLOAT_EQ((float)Number(e, "localX"), stage[0] - 10.0f);
  EXPECT_FLOAT_EQ((float)Number(e, "localY"), stage[1]);
  ixa_object_delete(e);
  ixa_object_delete(owner);
}
