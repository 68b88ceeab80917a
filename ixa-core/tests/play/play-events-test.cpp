// Play-work events: listener bits by name, the input gate, and the order
// the frame-event walk queues a tree's frame events in.
#include "ixa-button.h"
#include "ixa-event-listener.h"
#include "ixa-exec-state.h"
#include "ixa-place.h"
#include "ixa-play-events.h"
#include "ixa-play-fixture.h"
#include "ixa-script-functions.h"
#include "ixa-script.h"
#include "ixa-str32.h"

namespace {

class PlayEventsTest : public IxaPlayFixture {
 protected:
  // A two-frame movie whose root holds the sprite "clip" with the child
  // "inner", every play work marked as of the newer dialect.
  void LoadTree() {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::Timeline inner, clip;
    ixaw::add_frame(inner, {});
    ixaw::add_frame(clip, {Put(strings, 1, 11, "inner")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(11, inner, strings, false), ixaw::sprite_tag(10, clip, strings, false),
                             Put(strings, 1, 10, "clip")});
    ixaw::add_frame(m.root, {});
    Load(m);
    ixa_layer_select(Layer());
    for (ixa_play_work *w : {Root(), Clip(), Inner()}) w->play_flags |= IXA_PLAY_NEWER;
  }
  ixa_play_work *Clip() const { return Child(Root(), "clip"); }
  ixa_play_work *Inner() const { return Child(Clip(), "inner"); }

  void TearDown() override {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    scripts.release();
    IxaPlayFixture::TearDown();
  }

  // A listener bound to the play work; when run it leaves "inc local data
  // not exist(7/..)" in the log.
  void Listen(ixa_play_work *w, const char *event) {
    ixa_variant f = scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(7).op(vmtest::kReturnVoid), 1, &w->header);
    ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id(event), 0};
    ASSERT_EQ(ixa_event_listener_add(&w->header, &key, &f, false), 0);
  }
  ScriptFunctions scripts;
  // "owner:name@row" of every queued state in row order; an owner that was
  // removed since (still allocated) ends in '!'.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    const ixa_exec_queue &q = Layer()->script_queue;
    for (int row = 0; row < IXA_EXEC_ROWS; row++)
      for (int i = 0; i < q.row_count[row]; i++) {
        const ixa_exec_state *s = q.row_items[row][i];
        const auto *w = s->owner ? s->owner : static_cast<const ixa_play_work *>(s->this_value.v.p);
        std::string owner = w == Root() ? "root" : ixa_play_work_name_text(w);
        if (!s->owner) owner += "!";
        out.push_back(owner + ":" + ixa_builtin_name_get(s->event_name) +
                      "@" + std::to_string(row));
      }
    return out;
  }
};

TEST_F(PlayEventsTest, ListenerBitsByEventName) {
  struct Case {
    uint16_t id;
    const char *name;
    int32_t type;
    uint16_t bits;
  } cases[] = {
      {2688, "click", 126, 0x0A},       {2689, "enterFrame", 126, 0x10},
      {2692, "mouseMove", 126, 0x06},   {2696, "mouseWheel", 126, 0x102},
      {2699, "keyDown", 126, 0x20},     {2703, "soundComplete", 126, 0x40},
      {2711, "frameConstructed", 126, 0x10}, {2718, "exitFrame", 126, 0x200},
      {2719, "render", 126, 0x80},      {2727, "mouseLeave", 96, 0x02},
      {2727, "mouseLeave", 126, 0},     {2701, "timer", 126, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(ixa_builtin_name_get(c.id), c.name);
    EXPECT_EQ(ixa_event_listener_bits(c.id, c.type), c.bits);
  }
  EXPECT_EQ(ixa_event_name_id(IXA_EV_ENTER_FRAME), 2689);
  EXPECT_EQ(ixa_event_name_id(IXA_EV_RENDER), 2719);
  EXPECT_EQ(ixa_event_name_id(8), 0);
}

TEST_F(PlayEventsTest, InputGateFollowsTheLayersMouseAndKeyFlags) {
  EXPECT_FALSE(ixa_event_enabled(IXA_EV_CLICK));  // no current layer
  EXPECT_TRUE(ixa_event_enabled(IXA_EV_ENTER_FRAME));
  LoadTree();
  struct Case {
    uint32_t flags;
    bool click, mouse_move, key_down, enter_frame;
  } cases[] = {
      {IXA_RENDER_MOUSE | IXA_RENDER_KEYS, true, true, true, true},
      {IXA_RENDER_KEYS, false, false, true, true},
      {IXA_RENDER_MOUSE, true, true, false, true},
      {0, false, false, false, true},
  };
  for (const Case &c : cases) {
    ixa_layer_clear_flags(IXA_RENDER_MOUSE | IXA_RENDER_KEYS);
    ixa_layer_raise_flags(c.flags);
    EXPECT_EQ(ixa_event_enabled(IXA_EV_CLICK), c.click);
    EXPECT_EQ(ixa_event_enabled(IXA_EV_MOUSE_MOVE), c.mouse_move);
    EXPECT_EQ(ixa_event_enabled(IXA_EV_KEY_DOWN), c.key_down);
    EXPECT_EQ(ixa_event_enabled(IXA_EV_ENTER_FRAME), c.enter_frame);
  }
}

TEST_F(PlayEventsTest, NoClickIsQueuedWithMouseInputOff) {
  LoadTree();
  Listen(Clip(), "click");
  EXPECT_TRUE(Layer()->state & IXA_LAYER_MOUSE_TARGETS);
  ixa_layer_clear_flags(IXA_RENDER_MOUSE);
  EXPECT_FALSE(ixa_play_work_dispatch(Clip(), IXA_EV_CLICK, 7));
  EXPECT_TRUE(Queued().empty());
  ixa_layer_raise_flags(IXA_RENDER_MOUSE);
  EXPECT_TRUE(ixa_play_work_dispatch(Clip(), IXA_EV_CLICK, 7));
  EXPECT_EQ(Queued(), (std::vector<std::string>{"clip:click@7"}));
  // No listener of the event: nothing queued.
  EXPECT_FALSE(ixa_play_work_dispatch(Inner(), IXA_EV_CLICK, 7));
  EXPECT_EQ(Queued().size(), 1u);
  ixa_exec_queue_reset(&Layer()->script_queue);
}

// Placement gives a newer-dialect interactive object the pointer-target
// bit of its own; a one-frame sprite never advances, a shape is neither,
// and a movie's root timeline is no target of its own.
TEST_F(PlayEventsTest, PlacedObjectsWaitForTheEventsOfTheirKind) {
  rec.shapes["kinds_shape20"] = {5, {0, 10, 0, 10}};
  for (bool newer : {false, true}) {
    SCOPED_TRACE(newer ? "newer" : "older");
    ixaw::Movie m;
    m.name = "kinds";
    m.xmax = 100, m.ymax = 50;
    if (newer) m.flags |= IXA_DATA_NEWER_SCRIPTS;
    const float rect[4] = {0, 10, 0, 10};
    ixaw::Timeline two, one;
    ixaw::add_frame(two, {});
    ixaw::add_frame(two, {});
    ixaw::add_frame(one, {});
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, two, strings, false),
                             ixaw::sprite_tag(11, one, strings, false), Put(strings, 1, 10, "two"),
                             Put(strings, 2, 11, "one"), Put(strings, 3, 20, "s")});
    Load(m);
    const uint16_t target = newer ? IXA_EVENT_MOUSE_BUTTON : 0;
    EXPECT_EQ(Child(Root(), "two")->self_events, IXA_EVENT_ADVANCE | target);
    EXPECT_EQ(Child(Root(), "one")->self_events, target);
    EXPECT_EQ(Child(Root(), "s")->self_events & IXA_EVENT_MOUSE_BUTTON, 0);
    EXPECT_EQ(Root()->self_events & IXA_EVENT_MOUSE_BUTTON, 0);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(PlayEventsTest, ChildrenHearOfTheFrameBeforeTheirParents) {
  LoadTree();
  Listen(Root(), "enterFrame");
  Listen(Root(), "frameConstructed");
  Listen(Inner(), "enterFrame");
  Listen(Clip(), "exitFrame");
  EXPECT_EQ(Root()->subtree_events & 0x210, 0x210);
  uint16_t own = Root()->self_events | Root()->header.listener_bits;
  ixa_play_work_frame_events(Root(), own);
  // A listener is called for its own event only: inner has no
  // frameConstructed listener.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"inner:enterFrame@6", "root:enterFrame@6",
                                                "root:frameConstructed@7", "clip:exitFrame@8"}));
  ixa_exec_queue_reset(&Layer()->script_queue);

  // Without listeners below, the subtree bits drop on the next walk.
  ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id("enterFrame"), 0};
  ixa_object_delete_event_member(&Inner()->header, &key);
  ixa_object_update_listener_bits(&Inner()->header);
  key.id = (uint16_t)ixa_script_name_id("exitFrame");
  ixa_object_delete_event_member(&Clip()->header, &key);
  ixa_object_update_listener_bits(&Clip()->header);
  ixa_play_work_frame_events(Root(), own);
  EXPECT_EQ(Root()->subtree_events & 0x210, 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"root:enterFrame@6", "root:frameConstructed@7"}));
  ixa_exec_queue_reset(&Layer()->script_queue);
}

TEST_F(PlayEventsTest, ATickQueuesAndRunsFrameEventsOfListeners) {
  LoadTree();
  Listen(Inner(), "enterFrame");
  host.clear();
  Tick(1);
  // The listener call is queued and run once.
  ASSERT_EQ(host.at(1).size(), 1u);
  EXPECT_TRUE(host.logged(1, "inc local data not exist(7/"));
  EXPECT_TRUE(Queued().empty());
}

// Removing a newer-dialect child tells it, then its subtree children first
// that it left the stage; attaching data tells the clip it is on it. The
// older dialect hears of neither. The removal's calls lose their owner with
// the removal, so they end without running.
TEST_F(PlayEventsTest, RemovalAndAttachQueueTheirDisplayListEvents) {
  LoadTree();
  Listen(Clip(), "removed");
  Listen(Clip(), "removedFromStage");
  Listen(Inner(), "removedFromStage");
  ixa_play_work *clip = Clip(), *inner = Inner();
  ASSERT_EQ(ixa_remove_object_at_depth(Root(), clip->place_frame + 1, 1), 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"clip!:removed@7", "inner!:removedFromStage@7",
                                                "clip!:removedFromStage@7"}));
  EXPECT_TRUE(clip->play_flags & IXA_PLAY_DEAD);
  EXPECT_TRUE(inner->play_flags & IXA_PLAY_DEAD);
  ixa_exec_queue_reset(&Layer()->script_queue);

  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  LoadTree();
  for (ixa_play_work *w : {Root(), Clip(), Inner()}) w->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
  Listen(Clip(), "removed");
  ASSERT_EQ(ixa_remove_object_at_depth(Root(), Clip()->place_frame + 1, 1), 0);
  EXPECT_TRUE(Queued().empty());

  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  LoadTree();
  Listen(Clip(), "addedToStage");
  ixa_data *data = Root()->data;
  data->flags |= IXA_DATA_NEWER_DIALECT;
  ixa_play_work_attach_data(Clip(), data);
  data->flags &= ~(uint32_t)IXA_DATA_NEWER_DIALECT;
  EXPECT_EQ(Queued(), (std::vector<std::string>{"clip:addedToStage@7"}));
  ixa_exec_queue_reset(&Layer()->script_queue);
}

// The pointer walk keeps a state word on every play work with mouse
// listeners and reaches buttons below; an object of the older dialect keeps
// a word that was never valid, and the first update of a newer one sends
// nothing. No key is ever pressed, so key listeners get nothing.
TEST_F(PlayEventsTest, PointerAndKeyWalksReachListenersAndButtons) {
  LoadTree();
  for (ixa_play_work *w : {Root(), Clip(), Inner()}) w->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
  Listen(Inner(), "click");
  Listen(Inner(), "keyDown");
  EXPECT_TRUE(Layer()->state & IXA_LAYER_KEY_TARGETS);
  ixa_play_work *button = ixa_play_work_add_child_by_depth(Clip(), 5);
  ASSERT_NE(button, nullptr);
  button->header.type = IXA_TYPE_BUTTON;
  host.clear();
  Tick(1);
  EXPECT_NE(ixa_object_find_key(&Inner()->header, 18), nullptr) << "the mouse state word";
  EXPECT_EQ(ixa_object_find_key(&Clip()->header, 18), nullptr) << "no mouse listener";
  EXPECT_NE(ixa_object_find_key(&button->header, IXA_BUTTON_STATE_SLOT), nullptr) << "the button was updated";
  EXPECT_EQ(ixa_object_key_get_integer(&Inner()->header, 18, nullptr), 0) << "never valid for the older dialect";
  EXPECT_TRUE(host.at(1).empty());

  Inner()->play_flags |= IXA_PLAY_NEWER;
  host.clear();
  Tick(1);
  EXPECT_EQ(ixa_object_key_get_integer(&Inner()->header, 18, nullptr) & 1, 1) << "a valid word now";
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(host.at(1).empty());
}

// An unload request clears the clip's display list and character at the
// start of the next pass, and the request bits go from the tree.
TEST_F(PlayEventsTest, UnloadRequestsAreCarriedOutAtTheNextPass) {
  LoadTree();
  ixa_play_work *clip = Clip();
  clip->play_flags |= IXA_PLAY_UNLOAD_REQUESTED;
  clip->self_events |= IXA_EVENT_UNLOAD;
  ixa_play_work_raise_events(clip, IXA_EVENT_UNLOAD);
  EXPECT_TRUE(Root()->subtree_events & IXA_EVENT_UNLOAD);
  Tick(1);
  EXPECT_EQ(Child(Root(), "clip"), clip);
  EXPECT_EQ(clip->src_tag, nullptr);
  EXPECT_EQ(clip->first_child, nullptr) << "the removed child was swept";
  EXPECT_FALSE(clip->play_flags & IXA_PLAY_UNLOAD_REQUESTED);
  EXPECT_FALSE((clip->self_events | Root()->subtree_events) & IXA_EVENT_UNLOAD);
}

// A hit area is the clip its path names, cached; a removed one is let go
// before it is freed, and the path found nothing more: logged once.
TEST_F(PlayEventsTest, HitAreasFollowTheirPathAndLetGoOfRemovedClips) {
  LoadTree();
  ixa_play_work *clip = Clip(), *inner = Inner();
  ixa_member *path = ixa_object_add_key(&clip->header, 23, true);
  ASSERT_NE(path, nullptr);
  ixa_variant_set_text(&path->value, "inner");
  EXPECT_EQ(ixa_play_work_get_hit_area(clip), nullptr) << "only with play flag 0x80000";
  clip->play_flags |= IXA_PLAY_HIT_AREA;
  EXPECT_EQ(ixa_play_work_get_hit_area(clip), inner);
  const ixa_member *cached = ixa_object_find_key(&clip->header, 42);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->value.tag, IXA_TAG_POINTER) << "the cache holds no share";
  EXPECT_EQ(ixa_play_work_get_hit_area(clip), inner);

  host.clear();
  ixa_play_work_remove(inner);
  ixa_play_work_sweep_removed(Layer()->roots);
  EXPECT_EQ(clip->first_child, nullptr);
  EXPECT_EQ(host.at(1).size(), 1u);
  EXPECT_TRUE(host.logged(1, "hitArea [inner] is vanished"));
  EXPECT_EQ(ixa_play_work_get_hit_area(clip), nullptr);
  EXPECT_EQ(host.at(1).size(), 1u);
}

}  // namespace
