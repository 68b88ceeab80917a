// Movie-clip ids, path resolution, name search, relations and placements.
#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"

namespace {

// A place tag built without giving it a name, which makes the wrapper that name lookups look
// through.
ixaw::Tag Unnamed(ixaw::Strings &strings, uint16_t depth, uint16_t id) {
  return ixaw::place_tag(ixaw::place_new(depth, id), strings);
}

// root: 1 (unnamed node: 1 x), 2 a (1 b (1 c)), 3 x, 4 aep_dummy (1 x).
class McPathTest : public IxaPlayFixture {
 protected:
  // Sprites are defined before the sprites that place them: 12 is the empty leaf, 11 places it as
  // "c", 10 places 11 as "b", and 13 places 12 as "x". Sprite 13 goes on the root twice, unnamed
  // and as "aep_dummy", so three clips are called "x".
  void LoadTree(uint32_t header_flags = 0) {
    ixaw::Movie m;
    m.flags = header_flags;
    ixaw::Timeline empty, tb, ta, node;
    ixaw::add_frame(empty, {});
    ixaw::add_frame(tb, {Put(strings, 1, 12, "c")});
    ixaw::add_frame(ta, {Put(strings, 1, 11, "b")});
    ixaw::add_frame(node, {Put(strings, 1, 12, "x")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(12, empty, strings, false), ixaw::sprite_tag(11, tb, strings, false),
                             ixaw::sprite_tag(10, ta, strings, false), ixaw::sprite_tag(13, node, strings, false),
                             Unnamed(strings, 1, 13), Put(strings, 2, 10, "a"), Put(strings, 3, 12, "x"),
                             Put(strings, 4, 13, "aep_dummy")});
    Load(m);
    // The unnamed node cannot be asked for by name, so its child is reached through the
    // first-child links. This relies on the node having the lowest depth on the root.
    node_x = Root()->first_child->first_child;
    a = Child(Root(), "a");
    b = Child(a, "b");
    c = Child(b, "c");
    x = Child(Root(), "x");
    dummy_x = Child(Root(), "aep_dummy")->first_child;
  }
  // Error codes are negative, so every failed lookup becomes null and can be compared with an
  // expected null clip.
  ixa_play_work *Of(ixa_mc_id id) const { return id < 0 ? nullptr : ixa_play_work_by_id((uint32_t)id); }
  ixa_mc_id RootId() { return ixa_mc_get_id(layer, ""); }

  ixa_play_work *node_x = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *x = nullptr, *dummy_x = nullptr;
};

TEST_F(McPathTest, PathsFromTheLayerRoot) {
  LoadTree();
  // One slash at either end is ignored, but an empty step in the middle fails. ".." is not
  // understood here, and "c" or "b" alone fails because a path does not search deeper levels.
  struct Case {
    const char *path;
    ixa_play_work *expected;
  } cases[] = {
      {"a/b/c", c}, {"/a/b/c", c}, {"a/b/", b}, {"/", Root()}, {"", Root()}, {"x", x},
      {"c", nullptr}, {"a/c", nullptr}, {"a//b", nullptr}, {"..", nullptr}, {"b", nullptr},
  };
  for (const Case &k : cases) {
    ixa_mc_id id = ixa_mc_get_id(layer, k.path);
    EXPECT_EQ(Of(id), k.expected) << k.path;
    // Of() turns any negative id into null, so the exact error code needs its own check.
    if (!k.expected) {
      EXPECT_EQ(id, IXA_E_ID) << k.path;
    }
  }
  // A direct child wins over an earlier one inside an unnamed node; a
  // name below the wrapper is found through it when nothing is direct.
  ixa_play_work_kill(x);
  // Both remaining clips called "x" sit inside wrappers, and the one in the earlier wrapper wins.
  EXPECT_EQ(Of(ixa_mc_get_id(layer, "x")), node_x);
  host.clear();
  EXPECT_EQ(ixa_mc_get_id(layer, nullptr), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_mc_get_id path is NULL"));
  // An id that is no layer is an argument error, unlike a path that leads nowhere, which gives
  // IXA_E_ID.
  EXPECT_EQ(ixa_mc_get_id(0x1234, "a"), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "layer ID 0x1234 is not layer ID."));
}

TEST_F(McPathTest, ChildPathsWrappersAndDeadChildren) {
  LoadTree();
  ixa_mc_id aid = ixa_mc_get_id(layer, "a");
  EXPECT_EQ(Of(ixa_mc_get_child_id(aid, "b/c")), c);
  EXPECT_EQ(Of(ixa_mc_get_child_id(aid, "/")), a);
  // Killing the clips in this order uncovers the next candidate each time: first x, then node_x,
  // then dummy_x, then none. It shows that dead clips are skipped and that "aep_dummy" is looked
  // through although it has a name.
  ixa_play_work_kill(x);
  ixa_play_work_kill(node_x);
  EXPECT_EQ(Of(ixa_mc_get_id(layer, "x")), dummy_x);
  ixa_play_work_kill(dummy_x);
  EXPECT_EQ(ixa_mc_get_id(layer, "x"), IXA_E_ID);
  EXPECT_EQ(ixa_mc_get_child_id(aid, nullptr), IXA_E_ARG);
}

TEST_F(McPathTest, AepPrefixStartsBelowTheStartUnlessTheHeaderSaysOtherwise) {
  for (uint32_t flags : {0x0u, 0x40u, 0x80u, 0xC0u}) {
    LoadTree(flags);
    // Either header bit alone changes nothing; only 0x40 and 0x80 together make the prefixed path
    // start at the root.
    bool at_start = flags == 0xC0;
    // Otherwise the path starts at the root's first child, the unnamed node. That holds only "x",
    // so "x" gives node_x, "a/b" is not found, and an empty rest gives the node itself.
    EXPECT_EQ(Of(ixa_mc_get_id(layer, "aep:x")), at_start ? x : node_x) << flags;
    EXPECT_EQ(Of(ixa_mc_get_id(layer, "aep:a/b")), at_start ? b : nullptr) << flags;
    EXPECT_EQ(Of(ixa_mc_get_id(layer, "aep:")), at_start ? Root() : Root()->first_child) << flags;
    // Only the exact prefix counts.
    EXPECT_EQ(ixa_mc_get_id(layer, "AEP:x"), IXA_E_ID);
  }
}

TEST_F(McPathTest, IdsMustBeLiveAndReturnedByALookup) {
  LoadTree();
  ixa_mc_id aid = ixa_mc_get_id(layer, "a");
  ASSERT_GE(aid, 0);
  EXPECT_EQ((uint32_t)aid & 0x60000000u, 0x40000000u);
  host.clear();
  // A valid id has 0x40000000 set and 0x20000000 clear. Breaking either bit is refused without any
  // report.
  EXPECT_EQ(ixa_mc_query(aid | 0x20000000, IXA_MC_PARENT), IXA_E_ID);
  EXPECT_EQ(ixa_mc_query(aid & ~0x40000000, IXA_MC_PARENT), IXA_E_ID);
  EXPECT_TRUE(host.reports.empty());
  // Never returned: refused with the warning.
  EXPECT_EQ(ixa_mc_goto((ixa_mc_id)c->mc_id, IXA_MC_STOP), IXA_E_ID);
  // The id printed between the brackets is not fixed, so the message is matched in two pieces
  // around it.
  EXPECT_TRUE(host.logged(2, "mc_get_play_work_body ixa_mc_id[" ));
  EXPECT_TRUE(host.logged(2, "] work is not refered."));
  // Stale: the layer and its clips went, the slots were taken again.
  uint32_t slot = (uint32_t)aid & 0x3FFFF;
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  Frame(1.0f / 30);
  LoadTree();
  ixa_mc_id again = ixa_mc_get_id(layer, "a");
  ASSERT_GE(again, 0);
  // The low 18 bits are compared as the slot. Reuse of the same slot is not guaranteed, so the ids
  // are compared only when it happens; then the higher bits must differ.
  if (((uint32_t)again & 0x3FFFF) == slot) {
    EXPECT_NE(again, aid);
  }
  host.clear();
  EXPECT_EQ(ixa_mc_goto(aid, IXA_MC_STOP), IXA_E_ID);
  // The error code is the same as for an id never returned by a lookup, so the absent warning is
  // what tells a stale id apart.
  EXPECT_FALSE(host.logged(2, "work is not refered"));
}

TEST_F(McPathTest, FindByName) {
  LoadTree();
  ixa_mc_id root = RootId();
  ixa_mc_id aid = ixa_mc_get_id(layer, "a");
  // Unlike a path, a find goes down through all levels, and it also tests the clip it starts from,
  // as "a" from a shows. Among equal names the direct child wins over node_x, and the search never
  // leaves the start's subtree.
  EXPECT_EQ(Of(ixa_mc_find(root, "c")), c);
  EXPECT_EQ(Of(ixa_mc_find(aid, "a")), a);
  EXPECT_EQ(Of(ixa_mc_find(root, "x")), x);
  EXPECT_EQ(ixa_mc_find(aid, "x"), IXA_E_ID);
  host.clear();
  EXPECT_EQ(ixa_mc_find(root, "a/b"), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_mc_find name(a/b) can not specify path."));
  EXPECT_EQ(ixa_mc_find(0, nullptr), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_mc_find name is NULL"));
}

TEST_F(McPathTest, Relations) {
  LoadTree();
  ixa_mc_id root = RootId();
  ixa_mc_id aid = ixa_mc_get_id(layer, "a");
  ixa_mc_id cid = ixa_mc_get_id(layer, "a/b/c");
  // The root's first child is already node_x, and a find starting on a clip with the wanted name
  // returns that clip, so nx is node_x's id.
  ixa_mc_id nx = ixa_mc_find(ixa_mc_query(root, IXA_MC_FIRST_CHILD), "x");
  // The unnamed node is transparent here: its child stands in its place as first child and as
  // sibling of a. "aep_dummy" has a name and is answered itself. The root is its own first and
  // last sibling, and the same-name steps cross from inside the node to the root's level.
  struct Case {
    ixa_mc_id from;
    uint32_t direct;
    ixa_play_work *expected;
  } cases[] = {
      {root, IXA_MC_PARENT, nullptr},      {root, IXA_MC_FIRST_SIBLING, Root()},
      {root, IXA_MC_LAST_SIBLING, Root()}, {root, IXA_MC_FIRST_CHILD, node_x},
      {cid, IXA_MC_PARENT, b},             {aid, IXA_MC_PARENT, Root()},
      {aid, IXA_MC_NEXT_SIBLING, x},       {aid, IXA_MC_PREV_SIBLING, node_x},
      {nx, IXA_MC_NEXT_SIBLING, a},        {nx, IXA_MC_FIRST_SIBLING, node_x},
      {aid, IXA_MC_LAST_SIBLING, Child(Root(), "aep_dummy")},
      {nx, IXA_MC_NEXT_SAME_NAME, x},      {ixa_mc_get_id(layer, "x"), IXA_MC_PREV_SAME_NAME, node_x},
      {cid, IXA_MC_NEXT_SIBLING, nullptr},
  };
  for (const Case &k : cases) EXPECT_EQ(Of(ixa_mc_query(k.from, k.direct)), k.expected) << k.direct;
  host.clear();
  EXPECT_EQ(ixa_mc_query(root, 8), IXA_E_MODE);
  EXPECT_TRUE(host.logged(2, "ixa_mc_query direct[0x8] is not supported now."));
}

TEST_F(McPathTest, FindPlaced) {
  LoadTree();
  ixa_mc_id aid = ixa_mc_get_id(layer, "a");
  // The arguments after the start are the level below the root, the depth and the sprite id: b is
  // at level 2, depth 1, sprite 11. A start that is a clip takes -1 as level, and 0 is refused.
  EXPECT_EQ(Of(ixa_mc_find_placed(layer, 0, 0, 0)), Root());
  EXPECT_EQ(Of(ixa_mc_find_placed(layer, 1, 2, 10)), a);
  EXPECT_EQ(Of(ixa_mc_find_placed(layer, 2, 1, 11)), b);
  EXPECT_EQ(Of(ixa_mc_find_placed(aid, -1, 1, 11)), b);
  // Depth 2 on the root holds sprite 10, so a matching depth with another sprite id is not enough.
  EXPECT_EQ(ixa_mc_find_placed(layer, 1, 2, 11), IXA_E_ID);
  EXPECT_EQ(ixa_mc_find_placed(aid, 0, 1, 11), IXA_E_ARG);
  // This id is read from the clip itself and not obtained by a lookup. The answer is the argument
  // error, where ixa_mc_goto gives IXA_E_ID.
  EXPECT_EQ(ixa_mc_find_placed((ixa_mc_id)c->mc_id, -1, 1, 11), IXA_E_ARG);
  EXPECT_EQ(ixa_mc_find_placed(0x1234, 1, 2, 10), IXA_E_ARG);
}

}  // namespace
