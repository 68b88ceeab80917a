// Listener lists and dispatch. Listeners are marker functions (the log
// gives the order of the calls, and a test can act when one runs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-abc-vm.h"
#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-play-events.h"
#include "ixa-marker-fixture.h"
#include "ixa-script-status.h"

namespace {

using ixaw::Code;

class EventListenerTest : public IxaMarkerFixture {
 protected:
  static constexpr int32_t kNoPosition = -1;
  void TearDown() override {
    host.on_report = nullptr;
    for (ixa_object *o : objects) ixa_object_delete(o);
    IxaMarkerFixture::TearDown();
  }

  ixa_object *Keep(ixa_object *o) {
    objects.push_back(o);
    return o;
  }
  ixa_variant Thrower(int n) {
    return scripts.make(Code().op(vmtest::kPushByte).byte((uint8_t)n).op(vmtest::kThrow), 1);
  }
  // Runs `action` once, when marker `n` runs.
  void When(int n, std::function<void()> action) {
    host.on_report = [n, action](const IxaReport &r) {
      if (r.text.rfind(MarkText(n), 0) == 0) action();
    };
  }
  static int32_t Add(ixa_object *o, const char *type, const ixa_variant &f) {
    ixa_name_key key = ixa_builtin_name_key(type);
    return ixa_event_listener_add(o, &key, &f, false);
  }
  static int32_t Remove(ixa_object *o, const char *type, const ixa_variant &f) {
    ixa_name_key key = ixa_builtin_name_key(type);
    return ixa_event_listener_remove(o, &key, &f, false, true);
  }
  // A method of the dispatcher; the status, the result in `out`.
  static int32_t Method(ixa_object *o, const char *method, std::vector<ixa_variant> args,
                        std::string *out = nullptr) {
    NativeCall c(method, args);
    int32_t status = ixa_event_dispatcher_method(o, &c.call);
    if (out) *out = c.text();
    return status;
  }
  // An event of a player event number as a counted argument.
  ixa_variant EventArg(int32_t number) {
    ixa_object *e = Keep(ixa_event_make_and_set_data(nullptr, number, nullptr));
    ixa_object_object_share(e, e->type);
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, e, e->type);
    v.tag = IXA_TAG_OBJECT;
    return v;
  }
  int32_t Dispatch(ixa_object *o, int32_t number, std::string *out = nullptr) {
    return Method(o, "dispatchEvent", {EventArg(number)}, out);
  }
  bool Has(ixa_object *o, const char *type) {
    std::string answer;
    Method(o, "hasEventListener", {NameArg(type)}, &answer);
    return answer == "true";
  }
  // Queued listener calls as "row:event".
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    const ixa_exec_queue &q = Layer()->script_queue;
    for (int row = 0; row < IXA_EXEC_ROWS; row++)
      for (int i = 0; i < q.row_count[row]; i++)
        out.push_back(std::to_string(row) + ":" + ixa_builtin_name_get(q.row_items[row][i]->event_name));
    return out;
  }

  std::vector<ixa_object *> objects;
};

TEST_F(EventListenerTest, AFunctionRegistersOnceAndItsRemovalEndsTheInterest) {
  ixa_play_work *clip = ixa_play_work_add_child_by_depth(Root(), 1);
  ASSERT_NE(clip, nullptr);
  ixa_object *o = &clip->header;
  ixa_variant f = Marker(1), g = Marker(2);
  EXPECT_EQ(Method(o, "addEventListener", {NameArg("enterFrame"), f}), 0);
  EXPECT_EQ(Method(o, "addEventListener", {NameArg("enterFrame"), f, BoolArg(true), IntArg(5)}), 0);
  EXPECT_TRUE(o->listener_bits & IXA_EVENT_FRAME);
  EXPECT_TRUE(Has(o, "enterFrame"));
  EXPECT_FALSE(Has(o, "exitFrame"));
  EXPECT_EQ(Dispatch(o, IXA_EV_ENTER_FRAME), 0);
  EXPECT_EQ(Ran(), std::vector<int>{1});

  // A query keeps the registrations; removing by a type made at run time
  // removes nothing.
  EXPECT_TRUE(Has(o, "enterFrame"));
  Method(o, "removeEventListener", {TextArg("enterFrame"), f});
  EXPECT_TRUE(Has(o, "enterFrame"));
  // The last one removed takes the member and the interest bits.
  EXPECT_EQ(Add(o, "enterFrame", g), 0);
  Method(o, "removeEventListener", {NameArg("enterFrame"), f});
  EXPECT_TRUE(o->listener_bits & IXA_EVENT_FRAME);
  Method(o, "removeEventListener", {NameArg("enterFrame"), g});
  EXPECT_FALSE(Has(o, "enterFrame"));
  ixa_name_key key = ixa_builtin_name_key("enterFrame");
  EXPECT_EQ(ixa_object_find_event_member(o, &key), nullptr);
  EXPECT_FALSE(o->listener_bits & IXA_EVENT_FRAME);
  EXPECT_EQ(Remove(o, "enterFrame", g), -4);
  // An entry freed by a removal is taken by the next registration.
  EXPECT_EQ(Add(o, "enterFrame", f), 0);
  EXPECT_EQ(Add(o, "enterFrame", g), 0);
  EXPECT_EQ(Remove(o, "enterFrame", f), 0);
  EXPECT_EQ(Add(o, "enterFrame", Marker(3)), 0);
  const ixaEventListenerList *list = ixa_event_listener_list_of(o, &key);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
}

TEST_F(EventListenerTest, ListenersChangedDuringADispatchAreSeenAtTheirTurn) {
  ixa_object *o = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  ixa_variant first = Marker(1), second = Marker(2), removed = Marker(3), added = Marker(4);
  for (const ixa_variant &f : {first, second, removed}) Add(o, "complete", f);
  When(1, [&] {
    Remove(o, "complete", removed);
    Add(o, "complete", added);
  });
  std::string answer;
  EXPECT_EQ(Dispatch(o, 27, &answer), 0);
  EXPECT_EQ(answer, "true");
  EXPECT_EQ(Ran(), (std::vector<int>{1, 2, 4})) << "the added one takes the freed entry behind the current";

  // A listener removing itself and every other one releases the list while
  // the dispatch holds it: the walk ends without touching freed entries.
  host.clear();
  ixa_variant self = Marker(5), later = Marker(6);
  Add(o, "init", self);
  Add(o, "init", later);
  When(5, [&] {
    Remove(o, "init", self);
    Remove(o, "init", later);
  });
  EXPECT_EQ(Dispatch(o, 28), 0);
  EXPECT_EQ(Ran(), std::vector<int>{5});
  EXPECT_FALSE(Has(o, "init"));
}

TEST_F(EventListenerTest, DispatchEventTakesOnlyEventsAndStopsAtAThrow) {
  ixa_object *o = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  std::string answer;
  EXPECT_EQ(Method(o, "dispatchEvent", {IntArg(3)}, &answer), -18);
  EXPECT_EQ(answer, "true");
  EXPECT_TRUE(host.logged(1, "EventDispatcher.dispatchEvent event is not Event("));
  host.clear();
  EXPECT_EQ(Method(o, "dispatchEvent", {}), -18);
  EXPECT_TRUE(host.logged(1, "callMethod at eventDispatcher [dispatchEvent:"));

  // Derived event classes are events; a throw ends the walk with the
  // thrown value as the answer.
  for (const ixa_variant &f : {Marker(1), Thrower(42), Marker(3)}) Add(o, "timer", f);
  host.clear();
  EXPECT_EQ(Dispatch(o, 26, &answer), IXA_SCRIPT_THROWN);
  EXPECT_EQ(answer, "42");
  EXPECT_EQ(Ran(), std::vector<int>{1});
  // A listener taking two arguments fails its call the same way.
  ixa_object *other = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  Add(other, "open", scripts.make(Code().op(vmtest::kReturnVoid), 2));
  Add(other, "open", Marker(9));
  EXPECT_EQ(Dispatch(other, 29), -1063);
  EXPECT_TRUE(Ran() == std::vector<int>{1});
}

TEST_F(EventListenerTest, AddEventListenerChecksItsArguments) {
  ixa_object *o = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  struct Case {
    const char *what;
    std::vector<ixa_variant> args;
    const char *log;
  } cases[] = {
      {"not a function", {NameArg("open"), IntArg(1)}, "EventDispatcher.addEventListener listener is not Function("},
      {"one argument", {NameArg("open")}, "callMethod at eventDispatcher [addEventListener:"},
      {"six arguments",
       {NameArg("open"), Marker(1), IntArg(0), IntArg(0), IntArg(0), IntArg(0)},
       "callMethod at eventDispatcher [addEventListener:"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    EXPECT_EQ(Method(o, "addEventListener", c.args), 0);
    EXPECT_TRUE(host.logged(1, c.log));
  }
  EXPECT_TRUE(Has(o, "open")) << "six arguments go on with what is there";
  EXPECT_EQ(Method(o, "toString", {}), -4);
  // Types that are no built-in name are keys of their text.
  ixa_variant f = Marker(2);
  EXPECT_EQ(Method(o, "addEventListener", {TextArg("myOwnEvent"), f}), 0);
  Str32 text("myOwnEvent");
  ixa_name_key key = {text, 0, 0};
  EXPECT_NE(ixa_event_listener_list_of(o, &key), nullptr);
}

TEST_F(EventListenerTest, EntriesHoldTheirReceiverUnlessItWouldKeepTheDispatcherAlive) {
  ixa_object *o = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  ixa_object *other = Keep(ixa_object_new(IXA_TYPE_OBJECT));
  ixa_object *holder = Keep(ixa_object_new(IXA_TYPE_OBJECT));
  ixa_object_object_share(o, o->type);
  ixa_name_key name = ixa_builtin_name_key("target");
  ixa_object_set_object(holder, &name, o);  // holder reaches the dispatcher
  struct Case {
    const char *what;
    ixa_object *bound;
    int16_t tag;
  } cases[] = {
      {"the dispatcher itself", o, IXA_TAG_UNDEFINED},
      {"an object reaching it", holder, IXA_TAG_UNDEFINED},
      {"an unrelated object", other, IXA_TAG_OBJECT},
      {"a display object", &Root()->header, IXA_TAG_POINTER},
  };
  ixa_name_key key = ixa_builtin_name_key("complete");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int16_t shares = c.bound->share_count;
    ixa_variant f = Marker(1, 1, c.bound);
    ASSERT_EQ(Add(o, "complete", f), 0);
    const ixaEventListenerList *list = ixa_event_listener_list_of(o, &key);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->entries[0].receiver.tag, c.tag);
    EXPECT_EQ(c.bound->share_count, shares + (c.tag == IXA_TAG_OBJECT));
    EXPECT_EQ(Remove(o, "complete", f), 0);
    EXPECT_EQ(c.bound->share_count, shares);
  }
  // A listener list is followed by the reach test through its receivers.
  Add(other, "complete", Marker(2, 1, holder));
  ixa_variant value = {};
  ixa_variant_set_pointer(&value, other, other->type);
  value.tag = IXA_TAG_OBJECT;
  EXPECT_TRUE(ixa_object_refers_to(&value, o));
}

TEST_F(EventListenerTest, PlayerEventsQueueOneCallPerListener) {
  ixa_object *o = Keep(ixa_object_new(IXA_TYPE_EVENT_DISPATCHER));
  Add(o, "timer", Marker(1));
  Add(o, "timer", Thrower(7));
  Add(o, "timer", scripts.make(Code().op(vmtest::kReturnVoid), 2));  // cannot take the event
  Add(o, "timer", Marker(4));
  struct Case {
    int32_t number;
    int32_t status;
    bool logged;
  } cases[] = {{8, -4, false}, {49, -4, true}, {-1, -4, true}, {27, -4, false}};
  for (const Case &c : cases) {
    host.clear();
    EXPECT_EQ(ixa_object_set_abc_property_event(o, c.number, 7, nullptr), c.status) << c.number;
    EXPECT_EQ(host.logged(1, "ixa_object_set_abc_property_event unknown event type["), c.logged) << c.number;
  }
  host.clear();
  EXPECT_EQ(ixa_object_set_abc_property_event(o, 26, 7, nullptr), 0);
  EXPECT_TRUE(host.logged(3, "ArgumentError: Error #1063: Argument count mismatch")) << "reported when queued";
  EXPECT_EQ(Queued(), (std::vector<std::string>{"7:timer", "7:timer", "7:timer"}));
  // A throw is reported as uncaught and the others still run.
  host.clear();
  ixa_exec_queue_run(&Layer()->script_queue);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(host.logged(3, "7"));
  EXPECT_TRUE(Queued().empty());

  // Without a layer there is no queue: each call is reported and skipped.
  host.clear();
  ixa_layer_select(nullptr);
  EXPECT_EQ(ixa_object_set_abc_property_event(o, 26, 7, nullptr), 0);
  EXPECT_TRUE(host.logged(1, "ixa_event_call_listener no layer to queue a timer listener on"));
  ixa_layer_select(Layer());
  EXPECT_TRUE(Queued().empty());

  // Called at once: statuses are not looked at.
  host.clear();
  EXPECT_EQ(ixa_object_execute_abc_property_event(o, 26, nullptr), 0);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 4}));
  EXPECT_EQ(ixa_object_execute_abc_property_event(o, 41, nullptr), -4);
}

TEST_F(EventListenerTest, LoadedContentAnswersALateInitOrCompleteListener) {
  ixa_object *loader = Keep(ixa_object_new(66));
  Add(loader, "complete", Marker(1));
  EXPECT_TRUE(Queued().empty()) << "not loaded yet";
  ixa_object_key_set_integer(loader, IXA_EVENT_LOADED_SLOT, 1);
  Add(loader, "complete", Marker(2));
  Add(loader, "init", Marker(3));
  Add(loader, "open", Marker(4));
  EXPECT_EQ(Queued(), (std::vector<std::string>{"10:init", "11:complete"}));
  ixa_exec_queue_run(&Layer()->script_queue);
  EXPECT_EQ(Ran(), (std::vector<int>{3, 2}));
}

// root > clip > inner: the tree walk goes down, the bubbling walk up; the
// first object's status is the answer.
TEST_F(EventListenerTest, TreeAndBubblingWalksFollowTheDisplayList) {
  ixa_play_work *clip = ixa_play_work_add_child_by_depth(Root(), 1);
  ixa_play_work *inner = ixa_play_work_add_child_by_depth(clip, 1);
  ixa_play_work *gone = ixa_play_work_add_child_by_depth(clip, 2);
  ASSERT_TRUE(clip && inner && gone);
  Add(&Root()->header, "added", Marker(1));
  Add(&clip->header, "added", Marker(2));
  Add(&inner->header, "added", Marker(3));
  Add(&gone->header, "added", Marker(4));
  ixa_play_work_kill(gone);
  EXPECT_EQ(ixa_event_dispatch_new_to_tree(&Root()->header, nullptr, IXA_EV_ADDED, nullptr), 0);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 2, 3}));
  host.clear();
  EXPECT_EQ(ixa_event_dispatch_new_bubbling(&inner->header, nullptr, IXA_EV_ADDED, nullptr), 0);
  EXPECT_EQ(Ran(), (std::vector<int>{3, 2, 1}));
  host.clear();
  Add(&Root()->header, "removed", Marker(5));
  Add(&inner->header, "removed", Thrower(9));
  ixa_variant thrown = {};
  EXPECT_EQ(ixa_event_dispatch_new_bubbling(&inner->header, &thrown, IXA_EV_REMOVED, nullptr), IXA_SCRIPT_THROWN);
  EXPECT_EQ(ixa_variant_get_integer(&thrown), 9);
  EXPECT_EQ(Ran(), std::vector<int>{5}) << "an error at one object does not end the walk";
  EXPECT_EQ(ixa_event_dispatch_new_to_object(&inner->header, nullptr, 8, nullptr), -18);

  // willTrigger looks up the ancestors.
  std::string answer;
  Method(&inner->header, "willTrigger", {NameArg("removed")}, &answer);
  EXPECT_EQ(answer, "true");
  Method(&clip->header, "willTrigger", {NameArg("removed")}, &answer);
  EXPECT_EQ(answer, "true") << "from the root";
  Method(&inner->header, "willTrigger", {NameArg("render")}, &answer);
  EXPECT_EQ(answer, "false");
  Method(&inner->header, "willTrigger", {TextArg("removed")}, &answer);
  EXPECT_EQ(answer, "false");

  // Unloading lets go of receivers that are ancestors.
  ixa_variant bound_to_root = Marker(6, 1, &Root()->header);
  Add(&inner->header, "render", bound_to_root);
  ixa_name_key key = ixa_builtin_name_key("render");
  EXPECT_EQ(ixa_event_listener_list_of(&inner->header, &key)->entries[0].receiver.tag, IXA_TAG_POINTER);
  ixa_event_drop_ancestor_receivers(&clip->header);
  EXPECT_EQ(ixa_event_listener_list_of(&inner->header, &key)->entries[0].receiver.tag, IXA_TAG_UNDEFINED);
}

TEST_F(EventListenerTest, ConstructorKeepsTheObjectItStandsFor) {
  ixa_object *made_for = Keep(ixa_object_new(IXA_TYPE_OBJECT));
  ixa_variant target = {};
  ixa_variant_set_pointer(&target, made_for, made_for->type);
  struct Case {
    const char *what;
    std::vector<ixa_variant> args;
    const char *log;
    bool has_target;
  } cases[] = {
      {"none", {}, nullptr, false},
      {"an object", {target}, nullptr, true},
      {"a number", {IntArg(1)}, "construct EventDispatcher target is not Object(", false},
      {"two", {target, IntArg(1)}, "new[EventDispatcher] unsupported variable nr[2]", true},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    NativeCall call("EventDispatcher", c.args);
    ASSERT_EQ(ixa_event_dispatcher_new(&call.call), 0);
    auto *d = (ixa_object *)call.result.v.p;
    ASSERT_EQ(d->type, IXA_TYPE_EVENT_DISPATCHER);
    EXPECT_EQ(ixa_object_key_get_object(d, IXA_EVENT_DISPATCHER_TARGET_SLOT, -1) == made_for, c.has_target);
    if (c.log) {
      EXPECT_TRUE(host.logged(1, c.log));
    } else {
      EXPECT_TRUE(host.at(1).empty());
    }
  }
}

}  // namespace

namespace {

// A frame script that starts listening for exitFrame hears this frame's
// exitFrame (queued at row 8); one already listening gets no second one.
TEST_F(EventListenerTest, AFrameScriptThatStartsListeningHearsThisFramesExitFrame) {
  ixa_object *root = &Root()->header;
  ixa_variant script = Marker(1, 0, root), on_exit = Marker(2, 1, root);
  When(1, [&] { Add(root, "exitFrame", on_exit); });
  auto *closure = (const ixa_closure *)script.v.p;
  ASSERT_NE(ixa_abc_method_queue(Root(), closure, kNoPosition, IXA_EXEC_KIND_FRAME, 0), nullptr);
  ixa_exec_queue_run(&Layer()->script_queue);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(root->object_flags & IXA_OBJ_IN_TICK) << "the running mark goes with the script";

  host.clear();
  ixa_abc_method_queue(Root(), closure, kNoPosition, IXA_EXEC_KIND_FRAME, 0);
  ixa_exec_queue_run(&Layer()->script_queue);
  EXPECT_EQ(Ran(), std::vector<int>{1});
}

}  // namespace
