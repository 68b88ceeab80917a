// A newer-dialect clip's members named like its timeline children refer to
// them while they are placed.
#include "ixa-place.h"
#include "ixa-play-fixture.h"
#include "ixa-str32.h"

namespace {

class PlaceVariableTest : public IxaPlayFixture {
 protected:
  // Four frames: child "b" placed at depth 1 in frame 1, removed in frame 3.
  void LoadTimeline() {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::Timeline one;
    ixaw::add_frame(one, {});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(11, one, strings, false)});
    ixaw::add_frame(m.root, {Put(strings, 1, 11, "b")});
    ixaw::add_frame(m.root, {});
    ixaw::add_frame(m.root, {ixaw::remove_tag(1)});
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
  }
  // "b" is a built-in name: scripts hold the member by its id.
  static ixa_name_key Key() {
    static const Str32 text("b");
    ixa_name_key raw = {text.c_str(), 1, 0};
    return ixa_name_key_canonical(&raw);
  }
  ixa_member *Member() {
    ixa_name_key key = Key();
    return ixa_object_find_member(&Root()->header, &key);
  }
  void Declare(ixa_variant value) {
    ixa_name_key key = Key();
    ixa_object_store_member(&Root()->header, &key, &value, IXA_COPY_TRANSFER, true, 0, 0);
  }
};

TEST_F(PlaceVariableTest, MembersFollowTheNamedChild) {
  enum Start { kNone, kUndefined, kNull, kNumber };
  struct Case {
    const char *name;
    bool newer;
    Start start;
    bool bound;     // the member refers to the child once it is placed
    bool reported;  // "variable[b] is not ..."
  } cases[] = {
      {"no member", true, kNone, false, false},
      {"undefined", true, kUndefined, true, false},
      {"null", true, kNull, true, false},
      {"a number is replaced", true, kNumber, true, true},
      {"older dialect", false, kNull, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadTimeline();
    if (c.newer) Root()->play_flags |= IXA_PLAY_NEWER;
    ixa_variant start = {};
    if (c.start == kNull) ixa_variant_set_null(&start);
    if (c.start == kNumber) ixa_variant_set_integer(&start, 5);
    if (c.start != kNone) Declare(start);
    Tick();
    ixa_play_work *b = Child(Root(), "b");
    ASSERT_NE(b, nullptr);
    ixa_member *m = Member();
    EXPECT_EQ(m != nullptr, c.start != kNone);
    if (m) {
      EXPECT_EQ(m->value.v.p == b, c.bound);
    }
    EXPECT_EQ(host.logged(1, "variable[b] is not "), c.reported);
    Tick(2);
    EXPECT_EQ(Child(Root(), "b"), nullptr);
    if ((m = Member()) && c.bound) {
      EXPECT_EQ(m->value.tag, IXA_TAG_POINTER);
      EXPECT_EQ(m->value.v.p, nullptr);
    }
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

}  // namespace
