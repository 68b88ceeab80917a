// Path strings and target path resolution.
#include <string>

#include "ixa-play-fixture.h"

namespace {

// The tree under test is the root with children a and c, and b inside a. The cases start from
// different works in it, so that a path has to climb, descend or restart at the root.
class PathTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    m.frame_rate = 60;
    ixaw::Timeline inner_b, inner_a;
    ixaw::add_frame(inner_b, {});
    ixaw::add_frame(inner_a, {Put(strings, 1, 11, "b")});
    // Sprite 11 comes before sprite 10, whose timeline places it as b. The root places sprite 11
    // again as c, so b and c share one character and differ only in where they stand.
    ixaw::add_frame(m.root, {ixaw::sprite_tag(11, inner_b, strings, false), ixaw::sprite_tag(10, inner_a, strings, false),
                             Put(strings, 1, 10, "a"), Put(strings, 2, 11, "c")});
    Load(m);
    a = Child(Root(), "a");
    b = Child(a, "b");
    c = Child(Root(), "c");
  }
  std::string Path(const ixa_play_work *w, const char *sep) {
    char out[256];
    ixa_play_work_path(w, out, sizeof out, sep);
    return out;
  }
  ixa_play_work *a = nullptr, *b = nullptr, *c = nullptr;
};

// The separator also selects the form of the start: a slash path begins at the root with a bare
// slash, a dotted one with _level0.
TEST_F(PathTest, PathStrings) {
  EXPECT_EQ(Path(b, "/"), "/a/b");
  EXPECT_EQ(Path(b, "."), "_level0.a.b");
  EXPECT_EQ(Path(Root(), "/"), "/");
  EXPECT_EQ(Path(nullptr, "/"), "null");
  // Even the shorter form, /a/b, needs 5 bytes with its terminator, so 4 cannot hold it and the
  // call returns false.
  char small[4];
  EXPECT_FALSE(ixa_play_work_target_path(b, small, sizeof small));
  EXPECT_TRUE(host.logged(1, "path name is too long to make"));
}

TEST_F(PathTest, Resolution) {
  // From b, "../b" climbs to a and comes down to b again. A trailing slash is accepted, so "a/"
  // finds a from the root, but from b it gives null because b has no child a.
  struct Case {
    ixa_play_work *from;
    const char *path;
    ixa_play_work *expected;
  } cases[] = {
      {b, "../b", b},     {a, "b", b},        {Root(), "a.b", b}, {Root(), "a/b", b}, {b, "/", Root()},
      {b, "/c", c},       {b, "_root", Root()}, {b, "..", a},     {b, "this", b},     {b, "", b},
      {b, "a/", nullptr}, {Root(), "a/", a},  {a, "../c", c},     {b, "../../c", c},  {Root(), "x.y", nullptr},
  };
  for (const Case &k : cases)
    EXPECT_EQ(ixa_play_work_resolve_path(k.from, k.from, k.path, 0x3), k.expected) << k.path;
  // With 0x3 in the table above these two strings gave b; with 0 they give nothing.
  EXPECT_EQ(ixa_play_work_resolve_path(b, b, "this", 0), nullptr);
  EXPECT_EQ(ixa_play_work_resolve_path(b, b, "", 0), nullptr);
}

TEST_F(PathTest, TargetValues) {
  ixa_variant v = {};
  ixa_variant_set_text(&v, "a/b");
  // The work passed is c, which has no child a, so this path is found from the root argument. The
  // text "this" below gives c itself.
  EXPECT_EQ(ixa_play_work_resolve_target(&v, c, Root(), "tellTarget"), b);
  ixa_value_clear(&v);
  ixa_variant_set_text(&v, "this");
  EXPECT_EQ(ixa_play_work_resolve_target(&v, c, Root(), "tellTarget"), c);
  ixa_value_clear(&v);
  ixa_variant_set_pointer(&v, a, a->header.type);
  EXPECT_EQ(ixa_play_work_resolve_target(&v, c, Root(), "tellTarget"), a);
  ixa_variant_set_text(&v, "nowhere");
  EXPECT_EQ(ixa_play_work_resolve_target(&v, c, Root(), "tellTarget"), nullptr);
  EXPECT_TRUE(host.logged(1, "tellTarget target[nowhere] error"));
  ixa_value_clear(&v);
  ixa_variant_set_integer(&v, 3);
  EXPECT_EQ(ixa_play_work_resolve_target(&v, c, Root(), "tellTarget"), nullptr);
  EXPECT_TRUE(host.logged(1, "tellTarget target[???] error"));
}

TEST_F(PathTest, LongHeadResolvesToNothing) {
  std::string head(255, 'x');
  EXPECT_EQ(ixa_play_work_resolve_path(a, a, (head + "/b").c_str(), 0), nullptr);
  EXPECT_TRUE(host.logged(1, "is too long to get target"));
  // At 254 characters the head is one shorter than the one logged above, and the answer is null
  // because a has no such child. The string of 300 has no separator and so no head to split off.
  std::string fits(254, 'y');
  EXPECT_EQ(ixa_play_work_resolve_path(a, a, (fits + "/b").c_str(), 0), nullptr);
  EXPECT_EQ(ixa_play_work_resolve_path(a, a, std::string(300, 'z').c_str(), 0), nullptr);
}

}  // namespace

namespace {

TEST_F(PathTest, ScenesAndContentSize) {
  ixaw::Movie m;
  m.frame_rate = 60;
  for (int i = 0; i < 10; i++) ixaw::add_frame(m.root, {});
  m.root.scenes = {{0, "intro"}, {4, "main"}};
  Load(m);
  int32_t index, start, length;
  // A scene runs to the start of the next one or to the end of the timeline: intro has 4 - 0 = 4
  // frames, main 10 - 4 = 6. An unknown name fails but still sets length to all 10 frames.
  EXPECT_EQ(ixa_play_work_find_scene(Root(), "main", &index, &start, &length), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(ixa_play_work_find_scene(Root(), "intro", &index, &start, &length), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(ixa_play_work_find_scene(Root(), "outro", &index, &start, &length), IXA_E_ID);
  EXPECT_EQ(length, 10);
  // The root's size is that of the whole loaded block, a sprite's is the length of its own tag.
  EXPECT_EQ(ixa_play_work_content_size(Root()), (uint32_t)blocks.back().size());
  EXPECT_EQ(ixa_play_work_content_size(a), ixa_tag_length(a->src_tag));
}

}  // namespace
