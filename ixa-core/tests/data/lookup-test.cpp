// Characters by name, names of characters, the byte-order test and the
// frame and script labels of a timeline.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-data-fixture.h"
#include "ixa-data-lookup.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"
#include "ixa-writer.h"

// Movies are assembled in memory with the ixaw writer, loaded as bytes and questioned through the
// lookup functions. Load writes the movie and its strings into block and initialises data from
// those bytes; root() then hands the root timeline to the label lookups. Tags built beforehand
// take the same Strings object that Load gets. Failed lookups show as 0xFFFF or null for
// characters and as -4 for labels. A test that loads more than once releases data between loads.
class LookupTest : public IxaDataFixture {
 protected:
  void Load(ixaw::Movie &m, ixaw::Strings &strings) {
    // The bytes stay in a member because data is initialised from a pointer to them and is queried
    // after Load has returned.
    block = ixaw::write(m, strings).data;
    ixa_data_clear(&data);
    ASSERT_EQ(ixa_data_init(&data, block.data(), (uint32_t)block.size()), 0);
  }
  const uint8_t *root() const { return data.root.timeline; }
  std::vector<uint8_t> block;
};

TEST_F(LookupTest, CharactersByNameAndNamesOfCharacters) {
  ixaw::Strings strings;
  ixaw::Movie m;
  // Mixed case and ids out of name order: "ALPHA" has to find "alpha" with id 2, although "Zeta"
  // with id 1 is written first.
  m.exports = {{1, "Zeta"}, {2, "alpha"}, {3, "Mid"}, {4, "beta"}, {5, "omega"}};
  // Two libraries import names that differ only in case. "SHARED" is expected to give 22, the
  // entry of the later library, while id 20 still reports its own spelling.
  m.imports = {{"lib_a", {{20, "Shared"}, {21, "coin"}}}, {"lib_b", {{22, "shared"}}}};
  Load(m, strings);
  struct Case {
    const char *name;
    uint16_t id;
  };
  const Case cases[] = {{"zeta", 1},   {"ALPHA", 2}, {"mid", 3},     {"Beta", 4}, {"omega", 5},
                        {"coin", 21},  {"SHARED", 22}, {"gamma", 0xFFFF}, {"", 0xFFFF}};
  for (const Case &c : cases) EXPECT_EQ(ixa_data_find_character_by_name(&data, c.name), c.id) << c.name;
  EXPECT_STREQ(ixa_data_character_name(&data, 3), "Mid");
  EXPECT_STREQ(ixa_data_character_name(&data, 20), "Shared");
  EXPECT_EQ(ixa_data_character_name(&data, 99), nullptr);
  EXPECT_EQ(ixa_data_character_name(&data, 0xFFFF), nullptr);
}

// Which character a move record may give an instance: (current tag,
// new id, allowed).
TEST_F(LookupTest, CharacterChangesOfAPlacedInstance) {
  ixaw::Strings strings;
  ixaw::Movie m;
  ixaw::Timeline inner;
  inner.frames = {{0, 0}};
  // The push order matters, because the cases name the current tag by its index: 0 is the sprite,
  // 1 and 2 are the bitmaps and 3 is the tag with code 125.
  m.root.tags.push_back(ixaw::sprite_tag(5, inner, strings, false));
  m.root.tags.push_back(ixaw::bitmap_tag(3, 8, 8, "a.png", strings));
  m.root.tags.push_back(ixaw::bitmap_tag(4, 8, 8, "b.png", strings));
  ixaw::Tag text;
  text.code = 125;
  text.body.raw({0, 0, 7, 0});
  m.root.tags.push_back(text);
  Load(m, strings);
  struct Case {
    int current;  // root tag index, -1: none
    uint16_t id;
    bool allowed;
  };
  // Bitmap 3 may become bitmap 4 but not itself; tag 3 may become bitmap 3 but not sprite 5. An
  // unknown id such as 99 is refused, and so is 0xFFFF. Id 7 is refused for the sprite but allowed
  // when there is no current tag.
  const Case cases[] = {{0, 7, false}, {1, 3, false}, {1, 4, true},  {3, 3, true},
                        {3, 5, false}, {3, 99, false}, {-1, 7, true}, {3, 0xFFFF, false}};
  for (const Case &c : cases) {
    ixa_play_work w = {};
    w.data = &data;
    w.src_tag = c.current < 0 ? nullptr : &data.root.tags[c.current];
    EXPECT_EQ(ixa_play_work_can_change_character(&w, c.id), c.allowed) << c.current << " -> " << c.id;
  }
}

TEST_F(LookupTest, ByteOrderTest) {
  ixaw::Strings a, b;
  ixaw::Movie m;
  std::vector<uint8_t> native = ixaw::write(m, a).data;
  std::vector<uint8_t> other = ixaw::write(m, b, ixaw::Order::Other).data;
  EXPECT_FALSE(ixa_data_is_swapped(native.data()));
  EXPECT_TRUE(ixa_data_is_swapped(other.data()));
  other[1] |= 0x80;  // bit 7 of the letters is ignored
  EXPECT_TRUE(ixa_data_is_swapped(other.data()));
  // False means only that the letters are not those of the other byte order. Four unrelated
  // letters give false just as the native file does, so the result does not prove a valid file.
  const uint8_t neither[4] = {'A', 'B', 'C', 'D'};
  EXPECT_FALSE(ixa_data_is_swapped(neither));
}

TEST_F(LookupTest, LabelsByNameSortedOrInDataOrder) {
  // Without the flag a label is found whatever its case. With 0x8 the spelling must match too, so
  // "LOOP" finds frame 5 in the first pass and nothing in the second.
  for (bool data_order : {false, true}) {
    ixaw::Strings strings;
    ixaw::Movie m;
    if (data_order) m.flags = 0x8;
    // "Intro" stands at 20 and, later in the list, at 12. The lookup by name gives 20 in both
    // passes: the one written first, not the lowest frame.
    m.root.labels = {{20, "Intro"}, {5, "loop"}, {9, "end"}, {12, "Intro"}};
    m.root.frames = std::vector<std::pair<uint32_t, uint32_t>>(30, {0, 0});
    Load(m, strings);
    EXPECT_EQ(ixa_get_labeled_frame_no(&data, root(), "intro"), data_order ? -4 : 20) << data_order;
    EXPECT_EQ(ixa_get_labeled_frame_no(&data, root(), "Intro"), data_order ? 20 : 20) << data_order;
    EXPECT_EQ(ixa_get_labeled_frame_no(&data, root(), "LOOP"), data_order ? -4 : 5);
    EXPECT_EQ(ixa_get_labeled_frame_no(&data, root(), "none"), -4);
    // The two numbers are a start frame and a count, not a start and an end: 10 and 5 reach 12 but
    // not 20, while 0 and 5 stop short of both.
    EXPECT_EQ(ixa_get_labeled_frame_in_range(&data, root(), 10, 5, "Intro"), 12);
    EXPECT_EQ(ixa_get_labeled_frame_in_range(&data, root(), 0, 5, "Intro"), -4);
    host.clear();
    // A null timeline gives -4 like a missing label, but also leaves a log line. The log is
    // emptied first so that the match can come only from this call.
    EXPECT_EQ(ixa_get_labeled_frame_no(&data, nullptr, "x"), -4);
    EXPECT_TRUE(host.logged(1, "ixa_get_labeled_frame_no(x) src don't have timeline data."));
    ixa_data_release(&data);
  }
}

TEST_F(LookupTest, LabelsByIndexInFrameOrder) {
  struct Case {
    std::vector<ixaw::Label> labels;
    int32_t index;
    int32_t frame;
  };
  // The index counts labels by rising frame. In the four-label rows the order is 1, 10, 20, 30, so
  // index 2 is 20 (name order would give 30) and index 4 is one past the end.
  const Case cases[] = {{{{20, "b"}, {5, "a"}}, 1, 20},
                        {{{20, "b"}, {5, "a"}}, 0, 5},
                        {{{7, "only"}}, 0, 7},
                        {{{30, "c"}, {10, "a"}, {20, "b"}, {1, "d"}}, 2, 20},
                        {{{30, "c"}, {10, "a"}, {20, "b"}, {1, "d"}}, 4, -4}};
  for (const Case &c : cases) {
    ixaw::Strings strings;
    ixaw::Movie m;
    m.root.labels = c.labels;
    Load(m, strings);
    ixa_label label = {};
    int32_t r = ixa_get_label_at(&label, &data, root(), c.index);
    // Folds the error code into the frame column, which works because no label in the table has a
    // negative frame.
    EXPECT_EQ(r == 0 ? label.frame : r, c.frame) << c.index;
    ixa_data_release(&data);
  }
}

TEST_F(LookupTest, LabelCoveringAFrame) {
  ixaw::Strings strings;
  ixaw::Movie m;
  m.flags = 0x8;  // data order, as written
  m.root.labels = {{1, "first"}, {10, "tenth"}};
  Load(m, strings);
  ixa_label label = {};
  ASSERT_EQ(ixa_get_label_at_or_before(&data, root(), 9, &label), 0);
  EXPECT_STREQ(label.text, "first");
  ASSERT_EQ(ixa_get_label_at_or_before(&data, root(), 10, &label), 0);
  EXPECT_STREQ(label.text, "tenth");
  EXPECT_EQ(ixa_get_label_at_or_before(&data, root(), 0, &label), -4);
  ASSERT_EQ(ixa_get_label_in_order(&data, root(), 12, &label), 0);
  EXPECT_STREQ(label.text, "tenth");
  // This lookup wants the exact frame: 9 fails here, although the at-or-before lookup above
  // answers 9 with "first".
  ASSERT_EQ(ixa_get_label_of_frame(&data, root(), 10, &label), 0);
  EXPECT_EQ(label.frame, 10);
  EXPECT_EQ(ixa_get_label_of_frame(&data, root(), 9, &label), -4);
}

TEST_F(LookupTest, ScriptLabelsFollowTheFrameLabels) {
  ixaw::Strings strings;
  ixaw::Movie m;
  m.root.labels = {{1, "frame", 4}};  // with the frame array: all three optional words
  m.root.script_labels = {{8, "Go"}, {3, "ready"}};
  m.root.scenes = {{0, "Scene 1"}};
  Load(m, strings);
  EXPECT_EQ(ixa_get_script_labeled_frame_no(&data, root(), "go"), 8);
  EXPECT_EQ(ixa_get_script_labeled_frame_no(&data, root(), "READY"), 3);
  EXPECT_EQ(ixa_get_script_labeled_frame_no(&data, root(), "frame"), -4);
  ixa_label label = {};
  // Script labels are indexed by frame as well: "ready" at 3 comes before "Go" at 8, which was
  // written first.
  ASSERT_EQ(ixa_get_script_label_at(&label, &data, root(), 0), 0);
  EXPECT_STREQ(label.text, "ready");
}

// Label-at-frame matches the timeline's frame array when it has one, and
// gives each label text's value: its built-in name id, or 1.
TEST_F(LookupTest, LabelOfFrameFromTheFrameArrayWithValues) {
  ixaw::Strings strings;
  ixaw::Movie m;
  // The third number is the label's entry in the frame array. "_root" is therefore found at 7 and
  // no longer at its own frame 2.
  m.root.labels = {{2, "_root", 7}, {5, "plain"}, {9, "this"}};
  m.root.scenes = {{0, "Scene 1"}};
  Load(m, strings);
  const int32_t root_id = ixa_builtin_name_find(Str32("_root")), this_id = ixa_builtin_name_find(Str32("this"));
  ASSERT_GE(root_id, 256);
  // The area's first string, the empty one, is a built-in name too.
  ASSERT_EQ(data.builtin_name_count, 3);
  EXPECT_EQ(data.builtin_names[0].reference, 0);
  EXPECT_EQ(data.builtin_names[0].id, ixa_builtin_name_find(Str32("")));
  EXPECT_EQ(data.builtin_names[1].reference, strings.ref("_root"));
  EXPECT_EQ(data.builtin_names[1].id, root_id);
  EXPECT_EQ(data.builtin_names[2].id, this_id);
  struct Case {
    int32_t frame;
    const char *text;
    int32_t value;
  };
  const Case cases[] = {{7, "_root", root_id}, {2, nullptr, 0}, {5, "plain", 1}, {9, "this", this_id}};
  for (const Case &c : cases) {
    ixa_label label = {};
    ASSERT_EQ(ixa_get_label_of_frame(&data, root(), c.frame, &label), c.text ? 0 : -4) << c.frame;
    if (!c.text) continue;
    EXPECT_STREQ(label.text, c.text);
    EXPECT_EQ(label.value, c.value);
  }
  ixa_label label = {};
  // The at-or-before search goes by the labels' own frames, not the array: "_root" at 2 covers
  // frame 3, whereas the array's 7, 5 and 9 all lie after it.
  ASSERT_EQ(ixa_get_label_at_or_before(&data, root(), 3, &label), 0);
  EXPECT_EQ(label.value, root_id);
  ixa_string_info info;
  ixa_data_string_info(&data, 0xFFFC, &info);  // past the area
  EXPECT_STREQ(info.text, "");
  EXPECT_EQ(info.value, 1);

  // The array's offset (behind the scene words) is checked like the others.
  uint32_t t = ixa_get_u32(block.data(), 0x24);
  const uint8_t past[4] = {0xF0, 0xFF, 0xFF, 0};
  memcpy(&block[t + 32], past, 4);
  // The bytes were patched in place, so only a new init sees them; the first load is released
  // before data is reused.
  ixa_data_release(&data);
  EXPECT_EQ(ixa_data_init(&data, block.data(), (uint32_t)block.size()), -7);
  EXPECT_TRUE(host.logged(1, "label frame array of 3 labels runs past the data"));
}

// Every built-in name in a string area is listed with its own id.
TEST_F(LookupTest, EveryBuiltInNameOfTheAreaIsListed) {
  ixaw::Strings strings;
  std::vector<int32_t> ids;
  for (int32_t id = IXA_NAME_FIRST; id <= IXA_NAME_LAST; id++) {
    const char *name = ixa_builtin_name_get(id);
    // Keeps an id only if its name leads back to it, so a name shared by several ids is counted
    // once.
    if (!name || ixa_builtin_name_find(name) != id) continue;  // ids without a name of their own
    strings.ref(name);
    ids.push_back(id);
  }
  ASSERT_EQ(ids.size(), (size_t)IXA_NAME_COUNT);
  // An ordinary string must add no entry; the count below would otherwise be one too high.
  strings.ref("not a built-in name");
  ixaw::Movie m;
  Load(m, strings);
  ASSERT_EQ(data.builtin_name_count, IXA_NAME_COUNT);
  for (int32_t i = 0; i < IXA_NAME_COUNT; i++) {
    ixa_string_info info;
    ixa_data_string_info(&data, data.builtin_names[i].reference, &info);
    EXPECT_EQ(info.value, data.builtin_names[i].id);
    EXPECT_EQ(ixa_builtin_name_find(Str32(info.text)), data.builtin_names[i].id) << info.text;
  }
}
