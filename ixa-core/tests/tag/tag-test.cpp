// Tag names, the character id of each kind of tag, release of tag work and
// the character-id index.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-heap.h"
#include "ixa-tag.h"
#include "ixa-test-host.h"

using TagTest = IxaPlayerTest;

TEST_F(TagTest, NamesByCode) {
  // Codes 3, 135, 200 and 1023 check that a code without a name yields "UNKNOWN" instead of a null
  // pointer.
  const std::pair<uint32_t, const char *> cases[] = {
      {0, "END"},          {78, "DEFINE_SCALING_GRID"}, {86, "DEFINE_SCENE_AND_FRAME_LABEL_DATA"},
      {91, "DEFINE_FONT4"}, {104, "IXA_DEFINE_SHAPE"},   {111, "AEP_PLACE_CAMERA"},
      {137, "IX2_SCALING_GRID"}, {3, "UNKNOWN"},         {135, "UNKNOWN"},
      {200, "UNKNOWN"},    {1023, "UNKNOWN"}};
  for (const auto &c : cases) EXPECT_STREQ(ixa_tag_get_name(c.first), c.second) << c.first;
}

TEST_F(TagTest, CharacterIdByKind) {
  // Each possible id position holds a different little-endian value: 0xAAAA at byte 0, 7 at byte 2
  // and 9 at byte 4. The id returned therefore tells which offset was read.
  uint8_t body[8] = {0xAA, 0xAA, 0x07, 0x00, 0x09, 0x00, 0, 0};
  struct Case {
    uint32_t code;
    uint32_t length;
    bool with_body;
    uint16_t id;
    bool reported;
  };
  const Case cases[] = {
      {120, 8, true, 7, false},  {121, 8, true, 7, false},  {123, 8, true, 7, false},
      {125, 8, true, 7, false},  {126, 8, true, 9, false},  {130, 8, true, 9, false},
      {133, 8, true, 9, false},  {131, 8, true, 9, false},  {131, 0, false, 0xFFFF, false},
      {132, 8, true, 7, false}, {122, 8, true, 0xFFFF, false}, {127, 8, true, 0xFFFF, false},
      {137, 8, true, 0xFFFF, false}, {134, 8, true, 0xFFFF, true}, {135, 8, true, 0xFFFF, true},
      {126, 5, true, 0xFFFF, false}, {104, 8, true, 0xFFFF, true}};
  // 0xFFFF means no id, and the last column separates its two forms: 122, 127 and 137 give it
  // silently, while 134, 135 and 104 also log an error. Code 126 with length 5 is silent too,
  // since an id at bytes 4 and 5 needs 6 bytes.
  for (const Case &c : cases) {
    host.clear();
    ixa_tag tag = {ixa_tag_kind_word(c.code, c.length, false), c.with_body ? body : nullptr, nullptr};
    EXPECT_EQ(ixa_tag_get_character_id(&tag), c.id) << c.code;
    EXPECT_EQ(host.logged(1, "unknown tag group(" + std::to_string(c.code) + ":"), c.reported) << c.code;
  }
  EXPECT_TRUE(host.logged(1, "unknown tag group(104:IXA_DEFINE_SHAPE) to get id"));
  // Bitmaps and shapes read their id from their work record once built.
  uint16_t work[2] = {21, 22};
  // The body would give 9 and 7, so 22 and 21 prove that the work record wins. Code 131 reads its
  // second half-word and 132 its first.
  ixa_tag bits = {ixa_tag_kind_word(131, 8, false), body, work};
  ixa_tag shape = {ixa_tag_kind_word(132, 8, false), body, work};
  EXPECT_EQ(ixa_tag_get_character_id(&bits), 22);
  EXPECT_EQ(ixa_tag_get_character_id(&shape), 21);
}

TEST_F(TagTest, ReleaseFreesWorkAndWarnsForKindsWithoutWork) {
  // Work on 120 and 133 is released quietly, while 122 and 110 draw the warning; in both cases
  // kind and work end up cleared.
  for (uint32_t code : {120u, 122u, 133u, 110u}) {
    host.clear();
    ixa_tag tag = {ixa_tag_kind_word(code, 4, false), nullptr, ixa_alloc(24)};
    ixa_tag_release(&tag);
    EXPECT_EQ(tag.kind, 0u);
    EXPECT_EQ(tag.work, nullptr);
    EXPECT_EQ(host.logged(2, "remain tag work("), code == 122 || code == 110) << code;
  }
  EXPECT_TRUE(host.logged(2, "remain tag work(110:AEP_PLACE_OBJECT)."));
}

// Index of four tags and one import. Entries refer to them by a joint position: 0 to 3 are the
// tags, and 4, the tag count, is the first import.
class IdIndexTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    for (int i = 0; i < 4; i++) tags[i].kind = ixa_tag_kind_word(125, 4, false);
    imports[0].kind = 1;
    index.tags = tags;
    index.tag_count = 4;
    index.imports = imports;
    index.import_count = 1;
  }
  ixa_tag tags[4] = {};
  ixa_tag imports[1] = {};
  ixa_id_index index = {};
};

TEST_F(IdIndexTest, SparseListKeepsIdOrderAndTheFirstDefinition) {
  // Flat list of id and position pairs, so eight words hold the capacity of 4 passed to each add.
  uint32_t pairs[8] = {};
  index.sparse = pairs;
  index.max_id = 0xFFFE;
  ixa_data_add_id_entry(&index, 4, 40000, 0);
  ixa_data_add_id_entry(&index, 4, 7, 1);
  ixa_data_add_id_entry(&index, 4, 300, 4);
  // Id 7 is already listed at position 1; the repeat is reported and dropped, so the lookup below
  // still finds tags[1].
  ixa_data_add_id_entry(&index, 4, 7, 2);
  EXPECT_TRUE(host.logged(2, "??? tag id (7) multi entried"));
  // Ids were added as 40000, 7, 300 but are stored ascending, each moving together with its
  // position.
  EXPECT_EQ(std::vector<uint32_t>(pairs, pairs + 6), std::vector<uint32_t>({7, 1, 300, 4, 40000, 0}));
  // Id 5 takes the fourth and last place; id 6 then overflows, is reported, and leaves the count
  // at 4.
  ixa_data_add_id_entry(&index, 4, 5, 3);
  ixa_data_add_id_entry(&index, 4, 6, 3);
  EXPECT_TRUE(host.logged(2, "??? tag id list nr(4) overflow"));
  EXPECT_EQ(index.id_count, 4);
  EXPECT_EQ(ixa_data_find_character(&index, 7), &tags[1]);
  // Position 4 lies just past the four tags, so it resolves to imports[0].
  EXPECT_EQ(ixa_data_find_character(&index, 300), &imports[0]);
  EXPECT_EQ(ixa_data_find_character(&index, 40000), &tags[0]);
  EXPECT_EQ(ixa_data_find_character(&index, 5), &tags[3]);
  EXPECT_EQ(ixa_data_find_character(&index, 6), nullptr);
  EXPECT_EQ(ixa_data_find_character(&index, 0xFFFF), nullptr);
}

TEST_F(IdIndexTest, DenseTableLookups) {
  // Here the id itself is the subscript and the element is the tag position; -1 marks an id
  // without a definition.
  int32_t dense[4] = {0, -1, 2, -1};
  index.dense = dense;
  // The highest id is inclusive: with 0, id 0 is still found, although id 2 has an entry.
  index.max_id = 0;
  EXPECT_EQ(ixa_data_find_character(&index, 0), &tags[0]);
  EXPECT_EQ(ixa_data_find_character(&index, 2), nullptr);  // above max id
  index.max_id = 2;
  EXPECT_EQ(ixa_data_find_character(&index, 1), nullptr);
  EXPECT_EQ(ixa_data_find_character(&index, 2), &tags[2]);
  // A highest id of -1 makes the index empty, so even id 0 is not found despite its valid entry.
  index.max_id = -1;
  EXPECT_EQ(ixa_data_find_character(&index, 0), nullptr);
}
