// Listings: names and paths under a clip, placements of timelines, the
// dump of a subtree and the source queries.
#include <cstring>

#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"
#include "ixa-stream-table.h"

namespace {

// root: "a" (with "b"), "c", and at depths 3..5 three unnamed placements
// of the empty sprite; a label "go" at frame 0.
class McListTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    ixaw::Timeline empty, ta;
    ixaw::add_frame(empty, {});
    ixaw::add_frame(ta, {Put(strings, 1, 10, "b")});
    std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(10, empty, strings, false), ixaw::sprite_tag(11, ta, strings, false),
                                   Put(strings, 1, 11, "a"), Put(strings, 2, 10, "c")};
    // No name is given here, so the listing by name skips these three while the placement counts
    // include them.
    for (uint16_t d = 3; d <= 5; d++) tags.push_back(ixaw::place_tag(ixaw::place_new(d, 10), strings));
    ixaw::add_frame(m.root, tags);
    // The second frame makes the root's frame count 2, distinct from the single frame of the
    // sprites in the source queries.
    ixaw::add_frame(m.root, {});
    m.root.labels = {{0, "go"}};
    Load(m);
    root = ixa_mc_get_id(layer, "");
  }
  // Layout read here: a two-byte count of names stored, a two-byte count of names found, then text
  // pointers from offset 8. The copies avoid misaligned reads, since a list starting at buffer + 4
  // has its pointers at buffer + 12, not on an 8-byte boundary.
  std::vector<std::string> Names(const void *list) {
    const auto *base = static_cast<const uint8_t *>(list);
    uint16_t stored;
    std::memcpy(&stored, base, 2);
    std::vector<std::string> out;
    for (uint16_t i = 0; i < stored; i++) {
      const char *text;
      std::memcpy(&text, base + 8 + 8 * i, sizeof text);
      out.emplace_back(text);
    }
    return out;
  }
  uint16_t Found(const void *list) {
    uint16_t found;
    std::memcpy(&found, static_cast<const uint8_t *>(list) + 2, 2);
    return found;
  }
  ixa_mc_id root = -1;
};

TEST_F(McListTest, NamesAndPathsUnderAClip) {
  alignas(8) uint8_t buffer[1024];
  void *list = nullptr;
  // 3 takes the whole subtree as full paths, 0 the direct children by bare name, and 1, further
  // down, the subtree by bare name.
  EXPECT_EQ(ixa_mc_list(root, buffer, sizeof buffer, 3, &list), IXA_OK);
  EXPECT_EQ(list, buffer);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"/a", "/a/b", "/c"}));
  EXPECT_EQ(ixa_mc_list(root, buffer, sizeof buffer, 0, &list), IXA_OK);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
  // Too little room still yields a readable list: no name stored, but two found, so the caller can
  // tell that names are missing.
  EXPECT_EQ(ixa_mc_list(root, buffer, 16, 0, &list), IXA_E_SPACE);
  EXPECT_EQ(Names(list).size(), 0u);
  EXPECT_EQ(Found(list), 2);
  // An unaligned start is aligned up first.
  EXPECT_EQ(ixa_mc_list(root, buffer + 1, 1000, 1, &list), IXA_OK);
  EXPECT_EQ(list, buffer + 4);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
  // Aligning buffer + 1 costs three of the six bytes; the three left cannot hold even the two
  // counts.
  EXPECT_EQ(ixa_mc_list(root, buffer + 1, 6, 0, &list), IXA_E_ARG);
  EXPECT_EQ(ixa_mc_list(root, nullptr, 100, 0, &list), IXA_E_ARG);
  EXPECT_EQ(ixa_mc_list(root ^ 0x40000, buffer, 100, 0, &list), IXA_E_ID);  // another serial
}

TEST_F(McListTest, PlacementsOfTimelines) {
  ixa_mc_place_record records[10];
  // The fill makes an untouched entry show as 0xEEEE in its depth.
  std::memset(records, 0xEE, sizeof records);
  // The last argument 2 keeps only unnamed placements, here depths 3 to 5; 0 keeps all five.
  EXPECT_EQ(ixa_mc_list_place_objects(root, records, 10, 0, 2), 3);
  EXPECT_EQ(records[0].depth, 3);
  EXPECT_EQ(records[2].depth, 5);
  EXPECT_EQ(records[0].kind, 1);
  EXPECT_EQ(records[0].character, 10);
  EXPECT_EQ(records[0].name, nullptr);
  EXPECT_EQ(records[3].depth, 0xEEEE) << "entries past the placements are left alone";

  // Null with room for 0 only counts; a real array with room for 0 is an error, as checked below.
  EXPECT_EQ(ixa_mc_list_place_objects(root, nullptr, 0, 0, 0), 5);
  EXPECT_EQ(ixa_mc_list_place_objects(root, nullptr, 0, 1, 0), 6);  // "b" inside "a"
  // The order is depth first: "b" at level 1 comes right after "a" and before "c".
  EXPECT_EQ(ixa_mc_list_place_objects(root, records, 10, 1, 0), 6);
  EXPECT_STREQ(records[0].name, "a");
  EXPECT_EQ(records[1].level, 1);
  EXPECT_STREQ(records[1].name, "b");
  EXPECT_EQ(records[2].level, 0);
  // With room for two the result is 2, not the five present; the total has to be asked for with a
  // null array.
  EXPECT_EQ(ixa_mc_list_place_objects(root, records, 2, 0, 0), 2);
  EXPECT_EQ(ixa_mc_list_place_objects(root, records, 0, 0, 0), IXA_E_ARG);
  EXPECT_EQ(ixa_mc_list_place_objects(root, nullptr, 0, 0, 1), IXA_E_ARG);

  EXPECT_EQ(ixa_stream_list_place_objects(streams[0], 0, nullptr, 0, 0, 0), 5);
  EXPECT_EQ(ixa_stream_list_place_objects(streams[0], 11, records, 10, 0, 0), 1);
  EXPECT_STREQ(records[0].name, "b");
  // An unknown character gives 0, an unknown stream an error.
  EXPECT_EQ(ixa_stream_list_place_objects(streams[0], 99, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(ixa_stream_list_place_objects(0x1234, 0, nullptr, 0, 0, 0), IXA_E_ARG);
}

TEST_F(McListTest, SpritesNestedInThemselvesAreListedOnce) {
  ixaw::Movie m;
  ixaw::Timeline self;
  ixaw::add_frame(self, {Put(strings, 1, 30, "again"), Put(strings, 2, 30, "twice")});
  ixaw::add_frame(m.root, {ixaw::sprite_tag(30, self, strings, false), Put(strings, 1, 30, "top")});
  blocks.push_back(ixaw::write(m, strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(stream);
  // "top", then its two placements; the sprite is not entered again.
  EXPECT_EQ(ixa_stream_list_place_objects(stream, 0, nullptr, 0, 1, 0), 3);
  // Starting at 30 itself, the sprite already counts as entered, so only its two placements are
  // seen.
  EXPECT_EQ(ixa_stream_list_place_objects(stream, 30, nullptr, 0, 1, 0), 2);
}

TEST_F(McListTest, DumpOfASubtree) {
  ixa_mc_id b = ixa_mc_get_id(layer, "a/b");
  host.clear();
  EXPECT_EQ(ixa_mc_dump(b), IXA_OK);
  EXPECT_TRUE(host.logged(3, "top[/a/b] 0x"));
  host.clear();
  EXPECT_EQ(ixa_mc_dump(root), IXA_OK);
  EXPECT_TRUE(host.logged(3, "top[/] "));
  std::vector<std::string> lines;
  // Keeps the level 3 lines that start with a path, which leaves out the "top[" heading, and cuts
  // each before " in ".
  for (const IxaReport &r : host.reports)
    if (r.level == 3 && r.text[0] == '/') lines.push_back(r.text.substr(0, r.text.find(" in ")));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "/a");
  EXPECT_EQ(lines[1], "/a/b");
  EXPECT_EQ(lines[2], "/c");
  // Unnamed clips do appear in a dump, under a generated name; only the start of that name is
  // checked.
  EXPECT_EQ(lines[3].rfind("/instance", 0), 0u);
}

TEST_F(McListTest, SourceQueries) {
  int32_t n = -1;
  EXPECT_EQ(ixa_source_query(IXA_NO_STREAM_SPRITE, 0, 0x1011, &n), IXA_OK);
  EXPECT_EQ(n, 1);
  n = -1;
  // The call succeeds without writing, so n keeps the -1 put in before it; a caller has to preset
  // the output.
  EXPECT_EQ(ixa_source_query(IXA_NO_STREAM_LAYER, 0, 0x101F, &n), IXA_OK);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(ixa_source_query(streams[0], 0, 0x1011, &n), IXA_OK);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ixa_source_query(streams[0], 0, 0x101F, &n), IXA_OK);
  EXPECT_EQ(n, 1);
  const char *name = nullptr;
  // Index 0 is the only label; its name and its frame, 0, both come back. Index 5, below, is past
  // the end and fails.
  EXPECT_EQ(ixa_source_query(streams[0], 0, 0x1020, 0u, &name, &n), IXA_OK);
  EXPECT_STREQ(name, "go");
  EXPECT_EQ(n, 0);
  host.clear();
  EXPECT_LT(ixa_source_query(streams[0], 0, 0x1020, 5u, &name, nullptr), 0);
  EXPECT_TRUE(host.logged(1, "ixa_data_tags_get_label_name 5 failed"));
  EXPECT_EQ(ixa_source_query(streams[0], 11, 0x1011, &n), IXA_OK);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ixa_source_query(streams[0], 0, 0x1011, nullptr), IXA_OK);
  EXPECT_EQ(ixa_source_query(streams[0], 0, 0x1000, &n), IXA_E_MODE);
  EXPECT_TRUE(host.logged(2, "ixa_source_query mode[0x1000] is not supported now."));
  // A source it does not know is refused, not fatal.
  host.clear();
  EXPECT_EQ(ixa_source_query(0x1234, 0, 0x1011, &n), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_source_query unkenown src type(0x1234)"));
}

}  // namespace
