// The DisplayObjectContainer methods over a writer-built movie: the root
// clip holds sprites "a", "b" and "c"; new objects are parked in the root
// list the way script-made ones are.
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"
#include "ixa-sprite.h"

namespace {

// Calls the container methods by name through ixa_container_method and checks the object handed
// back, the child order and where each object ends up. SetUp loads the movie afresh for every
// test, Run wraps the arguments in a NativeCall, and Order flattens the child list so that one
// string compare covers both membership and sequence. Bad arguments are expected to give status 0
// and a log line, not an error status, so most tests clear the host log just before the step whose
// message they look for. A null container stands for the Stage, whose children are the layer's
// root list.
class ContainerTest : public IxaPlayFixture {
 public:
  // The sprite tag comes first in the frame because the three placements refer to its character
  // 10. The layer has to be selected before a test runs: calls with a null container name no
  // layer, so they depend on the selected one. The child pointers are looked up last, once the
  // movie is loaded.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    m.frame_rate = 60;
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {});
    std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(10, inner, strings, false)};
    const char *names[] = {"a", "b", "c"};
    for (uint16_t i = 0; i < 3; i++) tags.push_back(Put(strings, (uint16_t)(i + 1), 10, names[i]));
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    root = Root();
    a = Child(root, "a"), b = Child(root, "b"), c = Child(root, "c");
  }
  // A new object parked in the root list, named unless `name` is null.
  ixa_play_work *Parked(const char *name) {
    // Allocating from root->data means root must already be set. Registering adds the object to
    // the layer's root list, so each call raises the Stage's child count by one until the object
    // is moved into another container.
    ixa_play_work *w = ixa_play_work_alloc(root->data);
    if (name) ixa_play_work_set_name(w, name);
    ixa_play_work_register_unparented(w);
    return w;
  }
  static ixa_variant Obj(ixa_play_work *w) {
    ixa_variant v = {};
    // The type is taken from the object's own header, so the helper serves root clips, placed
    // sprites and parked objects alike.
    ixa_variant_set_pointer(&v, w, w->header.type);
    return v;
  }
  // Runs a method of the container (null: the Stage); its status.
  int32_t Run(ixa_play_work *container, const char *method, std::vector<ixa_variant> args,
              ixa_play_work **result = nullptr) {
    NativeCall call(method, std::move(args));
    int32_t status = ixa_container_method(container, &call.call);
    // The raw pointer outlives the NativeCall that produced it, so callers rely on a container or
    // the root list to keep the object alive. A call that yields no object stores null here, which
    // is how the tests recognise a refusal.
    if (result) *result = static_cast<ixa_play_work *>(ixa_variant_get_object(&call.result));
    return status;
  }
  // Names of the container's children by index.
  static std::string Order(ixa_play_work *container) {
    // The walk uses the visible count and visible indexes, so children flagged dead do not appear.
    // An empty container gives an empty string.
    std::string out;
    int32_t n = ixa_container_num_children(container);
    for (int32_t i = 0; i < n; i++) {
      if (!out.empty()) out += ' ';
      out += ixa_play_work_name_text(ixa_container_child_at(container, i));
    }
    return out;
  }
  // Matches a fragment of a message, which lets tests leave out printed values and addresses.
  // Earlier messages count too unless the log was cleared.
  bool Logged(const char *part) const { return host.logged(1, part); }
  ixa_play_work *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ContainerTest, ATreeNeverTakesItselfOrAnAncestorAsAChild) {
  // Builds the chain root, a, b with c beside a, so the cases can try an object itself, its parent
  // and its grandparent as the new child.
  ASSERT_EQ(Run(a, "addChild", {Obj(b)}), 0);
  ASSERT_EQ(Order(a), "b");
  struct {
    ixa_play_work *container, *child;
    const char *method;
  } cases[] = {
      {a, a, "addChild"},    {b, a, "addChild"},   {b, root, "addChild"},
      {b, b, "addChildAt"},  {b, a, "addChildAt"}, {a, root, "addChildAt"},
  };
  for (const auto &k : cases) {
    host.clear();
    std::vector<ixa_variant> args = {Obj(k.child)};
    // Index 0 is in range for both containers, even for the childless b, so a refusal can only
    // come from the ancestry check.
    if (std::string(k.method) == "addChildAt") args.push_back(IntArg(0));
    ixa_play_work *result = nullptr;
    EXPECT_EQ(Run(k.container, k.method, std::move(args), &result), 0);
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(Logged("child is itself")) << k.method << " of " << ixa_play_work_name_text(k.child);
    EXPECT_EQ(Order(root), "a c");
    EXPECT_EQ(Order(a), "b");
    EXPECT_EQ(Order(b), "");
    // The refusal must come before any relinking: b stays exactly one level below a, and all three
    // child lists keep their contents.
    EXPECT_EQ(b->level, a->level + 1);
  }
}

TEST_F(ContainerTest, ReAddingTheLastChildKeepsItLast) {
  ixa_play_work *result = nullptr;
  // The order cannot show that anything happened, since c was last already. The changed depth
  // does: the call still takes c over from the timeline. Adding a afterwards moves it from index 0
  // to the end.
  EXPECT_EQ(Run(root, "addChild", {Obj(c)}, &result), 0);
  EXPECT_EQ(result, c);
  EXPECT_EQ(Order(root), "a b c");
  EXPECT_EQ(c->parent, root);
  EXPECT_EQ(c->depth, IXA_DEPTH_ROOT) << "placed by script now";
  EXPECT_EQ(Run(root, "addChild", {Obj(a)}), 0);
  EXPECT_EQ(Order(root), "b c a");
}

TEST_F(ContainerTest, AddChildAtPutsOutOfRangeIndexesFirst) {
  // With three children the valid indexes are 0 to 3, where 3 appends. Anything else is neither
  // refused nor clamped to the nearest end: 4, 99 and -1 all insert at the front.
  const struct {
    int32_t index;
    const char *order;
  } cases[] = {{0, "n a b c"}, {1, "a n b c"}, {2, "a b n c"}, {3, "a b c n"},
               {4, "n a b c"}, {99, "n a b c"}, {-1, "n a b c"}};
  for (const auto &k : cases) {
    ixa_play_work *n = Parked("n");
    EXPECT_TRUE(ixa_play_work_is_parked(n));
    EXPECT_EQ(Run(root, "addChildAt", {Obj(n), IntArg(k.index)}), 0);
    EXPECT_EQ(Order(root), k.order) << "index " << k.index;
    EXPECT_FALSE(ixa_play_work_is_parked(n));
    EXPECT_EQ(n->level, 1);
    // Taking n out again restores "a b c" for the next case. Each round parks a new object, and
    // the earlier ones stay in the root list under the same name.
    EXPECT_EQ(Run(root, "removeChild", {Obj(n)}), 0);
    EXPECT_TRUE(ixa_play_work_is_parked(n)) << "removed children are parked again";
    EXPECT_EQ(Order(root), "a b c");
  }
}

TEST_F(ContainerTest, SetChildIndexMovesWithinTheRange) {
  // The index is the child's final position, so a moved to 2 gives "b c a". Unlike addChildAt, the
  // range ends at the last child: 3 is reported and leaves the order alone.
  const struct {
    ixa_play_work *ContainerTest::*child;
    int32_t index;
    const char *order;
    bool reported;
  } cases[] = {
      {&ContainerTest::a, 2, "b c a", false}, {&ContainerTest::c, 0, "c a b", false},
      {&ContainerTest::b, 1, "a b c", false}, {&ContainerTest::a, 3, "a b c", true},
      {&ContainerTest::a, -1, "a b c", true},
  };
  for (const auto &k : cases) {
    // These two moves restore "a b c" from whatever the previous case left. From "c a b", the
    // first gives "a c b" and the second "a b c". The log is cleared only afterwards, so their
    // output cannot affect the check.
    Run(root, "setChildIndex", {Obj(a), IntArg(0)});
    Run(root, "setChildIndex", {Obj(b), IntArg(1)});
    ASSERT_EQ(Order(root), "a b c");
    host.clear();
    EXPECT_EQ(Run(root, "setChildIndex", {Obj(this->*k.child), IntArg(k.index)}), 0);
    EXPECT_EQ(Order(root), k.order) << k.index;
    EXPECT_EQ(Logged("index value("), k.reported) << k.index;
  }
}

TEST_F(ContainerTest, SwapsByChildAndByIndex) {
  // The steps build on each other: "a b c" becomes "c b a", and swapping indexes 1 and 2 then
  // gives "c a b". The failing calls at the end must leave that last order untouched.
  EXPECT_EQ(Run(root, "swapChildren", {Obj(a), Obj(c)}), 0);
  EXPECT_EQ(Order(root), "c b a");
  EXPECT_EQ(Run(root, "swapChildren", {Obj(b), Obj(b)}), 0);
  EXPECT_EQ(Order(root), "c b a") << "a child swapped with itself stays";
  EXPECT_EQ(Run(root, "swapChildrenAt", {IntArg(1), IntArg(2)}), 0);
  EXPECT_EQ(Order(root), "c a b");
  host.clear();
  EXPECT_EQ(Run(root, "swapChildrenAt", {IntArg(0), IntArg(3)}), 0);
  EXPECT_TRUE(Logged("index2 value(") && Logged(") is unknown type."));
  ixa_play_work *n = Parked("n");
  EXPECT_EQ(Run(root, "swapChildren", {Obj(a), Obj(n)}), 0);
  EXPECT_TRUE(Logged("child2[")) << "a parked object is no child";
  EXPECT_EQ(Order(root), "c a b");
}

TEST_F(ContainerTest, LookupsByIndexAndNameSkipHiddenChildren) {
  ixa_play_work *n = Parked(nullptr);
  // An unnamed object answers to "instance" followed by this number. With 12, the lookup of
  // "instance1" proves that a mere prefix does not match.
  n->instance = 12;
  ASSERT_EQ(Run(root, "addChild", {Obj(n)}), 0);
  ixa_play_work *found = nullptr;
  EXPECT_EQ(Run(root, "getChildByName", {TextArg("instance12")}, &found), 0);
  EXPECT_EQ(found, n);
  EXPECT_EQ(Run(root, "getChildByName", {TextArg("instance1")}, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(Run(root, "getChildByName", {TextArg("b")}, &found), 0);
  EXPECT_EQ(found, b);
  // The flag hides b without unlinking it. The remaining indexes close up, so c moves from 2 to 1
  // and the unnamed object from 3 to 2.
  b->play_flags |= IXA_PLAY_DEAD;
  EXPECT_EQ(ixa_container_num_children(root), 3);
  EXPECT_EQ(Order(root), "a c instance12");
  EXPECT_EQ(ixa_container_child_index(root, b), -1);
  EXPECT_EQ(Run(root, "getChildByName", {TextArg("b")}, &found), 0);
  EXPECT_EQ(found, nullptr) << "hidden children are not found by name";
  EXPECT_EQ(Run(root, "getChildAt", {IntArg(1)}, &found), 0);
  EXPECT_EQ(found, c);
  host.clear();
  // Index 3 is the first invalid one because only three of the four linked children are visible.
  EXPECT_EQ(Run(root, "getChildAt", {IntArg(3)}, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(Logged("getChildAt index value(") && Logged(") error."));
  // Text is not converted to a number, even where it spells a valid index.
  EXPECT_EQ(Run(root, "getChildAt", {TextArg("1")}, &found), 0);
  EXPECT_TRUE(Logged("index is not Number"));
  b->play_flags &= ~(uint32_t)IXA_PLAY_DEAD;
}

TEST_F(ContainerTest, TheStageHoldsTheRootList) {
  EXPECT_EQ(ixa_container_num_children(nullptr), 1);
  ixa_play_work *found = nullptr;
  EXPECT_EQ(Run(nullptr, "getChildByName", {TextArg("root1")}, &found), 0);
  EXPECT_EQ(found, nullptr) << "the root clip answers root1 only as a newer-dialect root";
  root->play_flags |= IXA_PLAY_NEWER;
  EXPECT_EQ(Run(nullptr, "getChildByName", {TextArg("root1")}, &found), 0);
  EXPECT_EQ(found, root);
  ixa_play_work *n = Parked("n");
  // A parked object already counts as an entry of the root list. Adding it to the Stage therefore
  // moves an existing entry and also puts it on the stage, which parking alone does not.
  EXPECT_EQ(ixa_container_num_children(nullptr), 2);
  EXPECT_EQ(Run(nullptr, "addChildAt", {Obj(n), IntArg(0)}), 0);
  EXPECT_EQ(ixa_container_child_at(nullptr, 0), n);
  EXPECT_TRUE(ixa_play_work_on_stage(n));
  EXPECT_EQ(Run(nullptr, "addChild", {Obj(a)}), 0);
  // The root list is now n, root, a, so a has index 2. Its level drops from 1 to 0 because it no
  // longer has a parent clip.
  EXPECT_EQ(ixa_container_child_index(nullptr, a), 2);
  EXPECT_EQ(a->level, 0);
  EXPECT_EQ(Order(root), "b c");
  NativeCall contains("contains", {Obj(b)});
  EXPECT_EQ(ixa_container_method(nullptr, &contains.call), 0);
  EXPECT_TRUE(ixa_variant_get_boolean(&contains.result)) << "the Stage contains every tree of the root list";
}

TEST_F(ContainerTest, ContainsLooksThroughTheSubtree) {
  // Putting b under a makes b a grandchild of root, so the first case needs a search deeper than
  // the direct children. An object contains itself, but a child does not contain its parent.
  ASSERT_EQ(Run(a, "addChild", {Obj(b)}), 0);
  const struct {
    ixa_play_work *ContainerTest::*container, *ContainerTest::*child;
    bool expected;
  } cases[] = {
      {&ContainerTest::root, &ContainerTest::b, true}, {&ContainerTest::a, &ContainerTest::a, true},
      {&ContainerTest::a, &ContainerTest::c, false},   {&ContainerTest::b, &ContainerTest::a, false},
  };
  for (const auto &k : cases) {
    NativeCall call("contains", {Obj(this->*k.child)});
    EXPECT_EQ(ixa_container_method(this->*k.container, &call.call), 0);
    EXPECT_EQ(ixa_variant_get_boolean(&call.result), k.expected);
  }
  NativeCall not_display("contains", {IntArg(3)});
  EXPECT_EQ(ixa_container_method(a, &not_display.call), 0);
  EXPECT_FALSE(ixa_variant_get_boolean(&not_display.result));
}

TEST_F(ContainerTest, MisuseIsReportedAndChangesNothing) {
  const struct {
    const char *method;
    // The arguments come from a function, not a stored list, because some cases must park a new
    // object on the running fixture. Each function is called after the log is cleared.
    std::vector<ixa_variant> (*args)(ContainerTest *);
    const char *message;
  } cases[] = {
      {"addChild", [](ContainerTest *) { return std::vector<ixa_variant>{IntArg(1)}; },
       "addChild child is not DisplayObject"},
      {"removeChild", [](ContainerTest *t) { return std::vector<ixa_variant>{Obj(t->Parked("n"))}; },
       "is not child of ["},
      {"removeChildAt", [](ContainerTest *) { return std::vector<ixa_variant>{IntArg(5)}; }, "removeChildAt index value("},
      {"getChildIndex", [](ContainerTest *t) { return std::vector<ixa_variant>{Obj(t->root)}; }, "is not child of ["},
      {"getChildAt", [](ContainerTest *) { return std::vector<ixa_variant>{}; }, "unsupported variable nr(0)"},
      {"getChildAt", [](ContainerTest *) { return std::vector<ixa_variant>{}; }, "getChildAt index is not Number"},
  };
  // The two getChildAt rows make the same call without arguments: it logs both the wrong argument
  // count and the missing index, and each row looks for one of the messages.
  for (const auto &k : cases) {
    host.clear();
    Run(root, k.method, k.args(this));
    EXPECT_TRUE(Logged(k.message)) << k.method;
    EXPECT_EQ(Order(root), "a b c");
  }
  // Status -4 tells the caller that the name was not handled here, whereas a known method given
  // bad arguments returns 0 and logs.
  EXPECT_EQ(Run(root, "stop", {}), -4) << "other names are not the container's";
}

TEST_F(ContainerTest, RemoveChildAtParksTheChild) {
  ixa_play_work *removed = nullptr;
  EXPECT_EQ(Run(root, "removeChildAt", {IntArg(1)}, &removed), 0);
  EXPECT_EQ(removed, b);
  EXPECT_EQ(Order(root), "a c");
  EXPECT_TRUE(ixa_play_work_is_parked(b));
  EXPECT_FALSE(ixa_play_work_on_stage(b));
  // Adopting b takes it out of the parked state and places it two levels below the top, under root
  // and c. The two ticks then check that frame processing does not discard it as a leftover parked
  // object.
  EXPECT_EQ(Run(c, "addChild", {Obj(b)}), 0);
  EXPECT_EQ(b->level, 2);
  EXPECT_TRUE(ixa_play_work_on_stage(b));
  Tick(2);
  EXPECT_EQ(Order(c), "b") << "a child taken back from the root list lives on";
}

TEST_F(ContainerTest, ObjectsUnderAPointComeAsAnArray) {
  // The key joins the movie name, "_shape" and the character number, so it must agree with the
  // name "under" and shape 20 used below. It is set before Load so the shape is known when the
  // movie is loaded.
  rec.shapes["under_shape20"] = {5, {0, 10, 0, 10}};
  ixaw::Movie m;
  m.name = "under";
  m.frame_rate = 60;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), Put(strings, 1, 20, "s"), Put(strings, 2, 20, "t")});
  // This replaces the movie from SetUp, so the test goes through Root() and leaves the root, a, b
  // and c members alone.
  Load(m);
  ixa_layer_select(Layer());
  ixa_object *point = ixa_geom_new_point();
  // The pointer leads into the Point's own storage, so writing xy moves the same object between
  // cases. Both shapes cover 0 to 10 on each axis: (5, 5) hits two, while (20, 20) hits none and
  // still yields an array.
  float *xy = ixa_geom_point_data(point);
  const struct {
    float x, y;
    int32_t count;
  } cases[] = {{5, 5, 2}, {20, 20, 0}};
  for (const auto &k : cases) {
    xy[0] = k.x, xy[1] = k.y;
    ixa_variant arg = {};
    ixa_variant_set_pointer(&arg, point, IXA_TYPE_POINT);
    NativeCall call("getObjectsUnderPoint", {arg});
    EXPECT_EQ(ixa_container_method(Root(), &call.call), 0);
    ixa_object *list = ixa_array_of_value(&call.result);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ixa_array_length(list), k.count) << k.x << "," << k.y;
  }
  NativeCall not_point("getObjectsUnderPoint", {IntArg(1)});
  EXPECT_EQ(ixa_container_method(Root(), &not_point.call), 0);
  EXPECT_TRUE(Logged("point is not Point"));
  ASSERT_NE(ixa_array_of_value(&not_point.result), nullptr) << "an empty Array all the same";
  ixa_object_delete(point);
}

}  // namespace
