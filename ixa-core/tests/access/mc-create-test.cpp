// Clips made, removed and given new content: created children, library
// symbols, another stream's movie and bitmaps.
#include "ixa-image-record.h"
#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"

namespace {

// root: "clip" (an empty sprite), "box" (children c0..c2); the library
// symbol "lib" is a sprite with a child "inside".
class McCreateTest : public IxaPlayFixture {
 protected:
  // "lib" is defined and exported but never placed, so the tests can reach its child only by
  // attaching the symbol.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    ixaw::Timeline empty, box, lib;
    ixaw::add_frame(empty, {});
    ixaw::add_frame(box, {Put(strings, 1, 10, "c0"), Put(strings, 2, 10, "c1"), Put(strings, 3, 10, "c2")});
    ixaw::add_frame(lib, {Put(strings, 1, 10, "inside")});
    // The export binds the name to character 12, the id under which the sprite is defined just
    // below; the two must stay equal.
    m.exports = {{12, "lib"}};
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, empty, strings, false), ixaw::sprite_tag(11, box, strings, false),
                             ixaw::sprite_tag(12, lib, strings, false), Put(strings, 1, 10, "clip"),
                             Put(strings, 2, 11, "box")});
    Load(m);
    main_layer = layer;
    clip = ixa_mc_get_id(layer, "clip");
    root = ixa_mc_get_id(layer, "");
  }
  // Negative ids are error codes; the cast would turn -1 into 0xFFFFFFFF, so they give null here
  // instead.
  ixa_play_work *W(ixa_mc_id id) { return id < 0 ? nullptr : ixa_play_work_by_id((uint32_t)id); }

  int32_t main_layer = 0;
  ixa_mc_id clip = -1, root = -1;
};

TEST_F(McCreateTest, CreateFollowsTheDepthRulesOfEachDialect) {
  host.clear();
  // Missing parents are not made on the way: "nothing" does not exist, so the call fails and names
  // the whole path in its report.
  EXPECT_EQ(ixa_mc_create(root, "nothing/made", 1), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_create path[nothing/made] parent is not exist."));
  EXPECT_EQ(ixa_mc_create(root, nullptr, 1), IXA_E_ARG);

  // Scripted depths are stored with 0x4000 added, so depth 5 is kept as 0x4005, apart from low
  // depths such as the 1 and 2 that SetUp places at.
  ixa_mc_id made = ixa_mc_create(root, "/made", 5);
  ASSERT_GE(made, 0);
  EXPECT_EQ(W(made)->parent, Root());
  EXPECT_EQ(W(made)->depth, 0x4005);
  EXPECT_TRUE(W(made)->play_flags & IXA_PLAY_BY_SCRIPT);
  EXPECT_EQ(ixa_mc_get_id(layer, "made"), made);
  ixa_mc_id under = ixa_mc_create(root, "clip/under", 0);
  EXPECT_EQ(ixa_mc_get_id(layer, "clip/under"), under);
  // A second clip at the same scripted depth replaces the first.
  ixa_mc_id again = ixa_mc_create(root, "again", 5);
  ASSERT_GE(again, 0);
  // Either state is accepted, because the replaced clip may be gone already or still be held and
  // marked dead; in both, its name must no longer resolve.
  EXPECT_TRUE(W(made) == nullptr || (W(made)->play_flags & IXA_PLAY_DEAD));
  EXPECT_EQ(ixa_mc_get_id(layer, "made"), IXA_E_ID);

  // Newer dialect: the depth is a child index up to the child count.
  ixa_play_work *box = Child(Root(), "box");
  // The movie was written in the older dialect, so the flag is set by hand, on the parent and its
  // children alike.
  box->play_flags |= IXA_PLAY_NEWER;
  for (ixa_play_work *c = box->first_child; c; c = c->next_sibling) c->play_flags |= IXA_PLAY_NEWER;
  ixa_mc_id bid = ixa_mc_get_id(layer, "box");
  host.clear();
  // "box" has three children, so the valid indexes are 0 to 3, and 4 would leave a gap.
  EXPECT_EQ(ixa_mc_create(bid, "x", 4), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_create depth value[4] error."));
  // This insert raises the count to four, which is what makes index 4 valid on the next line; in
  // the other order "last" would be refused as "x" was.
  EXPECT_GE(ixa_mc_create(bid, "first", 0), 0);
  EXPECT_GE(ixa_mc_create(bid, "last", 4), 0);
  EXPECT_EQ(ixa_mc_create(bid, "y", -1), IXA_E_ID);
  // Walking the sibling links shows the real order: index 0 went in front and moved the old
  // children up, and the refused "x" and "y" left nothing behind.
  std::string order;
  for (ixa_play_work *c = box->first_child; c; c = c->next_sibling) order += std::string(ixa_play_work_name_text(c)) + " ";
  EXPECT_EQ(order, "first c0 c1 c2 last ");
}

TEST_F(McCreateTest, RemovedClipsAreNoLongerFound) {
  ixa_mc_id made = ixa_mc_create(root, "made", 1);
  EXPECT_EQ(ixa_mc_remove(made), IXA_OK);
  // The id still resolves right after the removal, which this line relies on when it reads the
  // flags; the name lookup drops the clip at once.
  EXPECT_TRUE(W(made)->play_flags & IXA_PLAY_DEAD);
  EXPECT_EQ(ixa_mc_get_id(layer, "made"), IXA_E_ID);
  // Two frames later the id itself is refused, so a caller must not go on using it after a
  // removal.
  Tick(2);
  EXPECT_EQ(ixa_mc_remove(made), IXA_E_ID);
}

TEST_F(McCreateTest, LibrarySymbolsAndStreamsReplaceTheContent) {
  EXPECT_EQ(ixa_mc_attach_library(clip, "lib"), IXA_OK);
  EXPECT_NE(Child(W(clip), "inside"), nullptr);
  EXPECT_EQ(ixa_mc_get_id(layer, "clip/inside") >= 0, true);
  host.clear();
  EXPECT_EQ(ixa_mc_attach_library(clip, "none"), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_attach_movie_as2 no none."));
  EXPECT_NE(Child(W(clip), "inside"), nullptr) << "a failing attach keeps the clip as it was";
  EXPECT_EQ(ixa_mc_attach_library(clip, nullptr), IXA_E_ARG);

  // Another stream's movie plays inside the clip.
  ixaw::Movie other;
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  ixaw::add_frame(other.root, {ixaw::sprite_tag(20, empty, strings, false), Put(strings, 1, 20, "guest")});
  // With the first frame this makes five, so two ticks from frame 0 reach frame 2 with no wrap to
  // confuse the check.
  for (int f = 0; f < 4; f++) ixaw::add_frame(other.root, {});
  blocks.push_back(ixaw::write(other, strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(stream);
  host.clear();
  EXPECT_EQ(ixa_mc_attach_stream(clip, 0x12345), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(2, "ixa_mc_attach_stream stream_id[0x12345] is invalid."));
  EXPECT_EQ(ixa_mc_attach_stream(clip, stream), IXA_OK);
  ixa_play_work *w = W(clip);
  EXPECT_EQ(w->data->stream_id, (uint32_t)stream);
  EXPECT_EQ(Child(w, "inside"), nullptr);
  EXPECT_NE(Child(w, "guest"), nullptr);
  EXPECT_EQ(w->frame, 0);
  Tick(2);
  EXPECT_EQ(w->frame, 2);
  // The layer holds the stream while it plays it.
  int32_t user = 0;
  EXPECT_EQ(ixa_stream_is_used(stream, &user), 1);
}

// A placed clip given another stream's movie keeps it when its parent's
// timeline goes back over the frame that placed it, even where the guest
// stream defines a shape under the id the parent placed the clip with.
TEST_F(McCreateTest, AnAttachedStreamOutlivesItsParentGoingBack) {
  ixaw::Movie looping;
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  ixaw::add_frame(looping.root, {ixaw::sprite_tag(10, empty, strings, false), Put(strings, 1, 10, "slot")});
  for (int f = 0; f < 3; f++) ixaw::add_frame(looping.root, {});
  Load(looping);
  ixa_mc_id slot = ixa_mc_get_id(layer, "slot");
  ASSERT_GE(slot, 0);

  ixaw::Movie guest;
  const float bounds[4] = {0, 10, 0, 10};
  ixaw::add_frame(guest.root, {ixaw::shape_tag(10, bounds), ixaw::sprite_tag(20, empty, strings, false),
                               Put(strings, 1, 20, "guest")});
  blocks.push_back(ixaw::write(guest, strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(stream);
  ASSERT_EQ(ixa_mc_attach_stream(slot, stream), IXA_OK);

  // Frame 3 is the last; going back to 1 passes frame 0, which placed "slot", so the placement is
  // met again.
  ixa_play_work_goto_frame(Root(), 3);
  ixa_play_work_goto_frame(Root(), 1);
  // Looked up by name again, since a clip placed anew would be another object and an old pointer
  // would not show it.
  ixa_play_work *w = W(ixa_mc_get_id(layer, "slot"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->data->stream_id, (uint32_t)stream);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_ROOT_TIMELINE);
  EXPECT_NE(Child(w, "guest"), nullptr);
}

TEST_F(McCreateTest, Bitmaps) {
  rec.bitmaps["pic"] = {7, 64, 32};
  host.clear();
  // Only the bare name counts: folders with either slash and the extension are cut, so the lookup
  // asks for "pic".
  EXPECT_EQ(ixa_mc_set_bitmap(clip, "dir\\sub/pic.png", 0), IXA_OK);
  EXPECT_EQ(TraceFrom("get_bitmap_info").at(0), "get_bitmap_info pic");
  ASSERT_NE(W(clip)->image, nullptr);
  EXPECT_EQ(W(clip)->image->image_id, 7u);
  EXPECT_EQ(ixa_mc_set_bitmap(clip, "missing", 0), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_load_bitmap no missing."));
  EXPECT_EQ(ixa_mc_set_bitmap(clip, nullptr, 0), IXA_E_ARG);

  // Attaching needs content with an area; the clip is kept as it was.
  ixa_mc_id empty = ixa_mc_create(root, "empty", 9);
  host.clear();
  // A clip just made measures 0x0, so attach mode refuses it and no image is set.
  EXPECT_EQ(ixa_mc_set_bitmap(empty, "pic", 1), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(2, "ixa_mc_set_bitmap(MovieClip=empty, bitmap=pic, attach=TRUE) MovieClip size error(0x0)"));
  EXPECT_EQ(W(empty)->image, nullptr);

  ixa_mc_bitmap_info info = {9, 100, 50, 0.0f, 0.5f, 0.25f, 1.0f};
  EXPECT_EQ(ixa_mc_set_bitmap_info(clip, &info, 0), IXA_OK);
  ixa_image_record *first = W(clip)->image;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->image_id, 9u);
  EXPECT_EQ(first->rect[1], 100);  // half the width (50 pixels) in half pixels
  // A quarter of the 50-pixel height is 12.5 pixels, or 25 half pixels.
  EXPECT_EQ(first->rect[2], 25);
  EXPECT_EQ(ixa_mc_set_bitmap_info(clip, &info, 0), IXA_OK);
  EXPECT_EQ(W(clip)->image, first) << "the same bitmap again changes nothing";
  EXPECT_EQ(ixa_mc_set_bitmap_info(clip, nullptr, 0), IXA_E_ARG);
  int32_t found[2] = {-1, -1};
  EXPECT_EQ(ixa_mc_path_query(layer, "Anything", found), IXA_E_ID) << "an older-dialect movie has no classes";
}

}  // namespace
