// Animation data written by the project's writer and read back by the
// player: restore in both byte orders and with scrambled strings, the
// header, tag lists, the id index, and data refused for reaching outside
// its block.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-data-fixture.h"
#include "ixa-display.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

using Block = std::vector<uint8_t>;

namespace {

// The body bytes go in as given, so the caller lays out the fields. For code 125 the character id
// sits in bytes 2 and 3, low byte first.
ixaw::Tag raw_tag(uint16_t code, std::vector<uint8_t> body) {
  ixaw::Tag tag;
  tag.code = code;
  tag.body.raw(body);
  return tag;
}

// A movie using every header field the reader reads and one of each tag
// the player builds records for.
ixaw::Movie fixture(ixaw::Strings &strings) {
  ixaw::Movie m;
  m.name = "stage";
  m.content_version = 9;
  // The bounds do not start at zero, so a reader that took the maxima for the size would be
  // caught: the width is 650 - 10 = 640 and the height 500 - 20 = 480.
  m.xmin = 10;
  m.xmax = 650;
  m.ymin = 20;
  m.ymax = 500;
  m.frame_rate = 59.94f;
  m.has_background = true;
  m.background = 0xFF102030;
  m.has_scale = true;
  m.scale_numerator = 3;
  m.scale_denominator = 2;
  m.has_extra_block = true;
  m.extra_block = {1, 2, 3, 4};
  m.bytecode_blocks = {{1, 2, 3, 4}};
  m.symbols = {{9, "Hero"}, {4, "Bg"}};
  m.exports = {{4, "banner"}, {7, "Avatar"}, {9, "cell%s1"}};
  // Slots are numbered through all sources in order, so ids 30, 31 and 32 become slots 0, 1 and 2
  // although they come from two libraries.
  m.imports = {{"lib_a", {{30, "coin"}}}, {"lib_b", {{31, "gem"}, {32, "star"}}}};
  ixaw::Timeline inner;
  inner.tags.push_back(ixaw::remove_tag(3));
  inner.frames = {{0, 1}};
  // The order of the root tags matters to the tests, which address them by position: the sprite is
  // tag 0, the bitmap tag 1, the text definition tag 2 and the grid for the sprite tag 3.
  m.root.tags.push_back(ixaw::sprite_tag(9, inner, strings, true));
  m.root.tags.push_back(ixaw::bitmap_tag(4, 64, 32, "bg.png", strings));
  m.root.tags.push_back(raw_tag(125, {0, 0, 7, 0}));
  const int32_t grid[4] = {1, 2, 3, 4};
  m.root.tags.push_back(ixaw::scaling_grid_tag(9, grid));
  ixaw::Place place;
  // 0x2 writes the id and 0x20 the name; place fields without their flag are left out of the body.
  place.flags = 0x22;
  place.id = 9;
  place.name = "hero";
  m.root.tags.push_back(ixaw::place_tag(place, strings));
  m.root.tags.push_back(ixaw::remove_tag(1));
  // Each pair is the first tag and the number of tags, so the two frames cover tags 0 to 4 and tag
  // 5.
  m.root.frames = {{0, 5}, {5, 1}};
  m.root.labels = {{1, "start"}, {0, "intro"}};
  m.root.scenes = {{0, "Scene 1"}};
  return m;
}

}  // namespace

class DataTest : public IxaDataFixture {
 protected:
  // Gives back what the previous read built before clearing the record, so a test can read many
  // blocks in a row without leaking. A length of 0 means the whole block, so this helper cannot
  // pass an actual length of 0. The data keeps pointers into the block, which must therefore
  // outlive its use.
  int32_t Read(Block &block, uint32_t length = 0) {
    ixa_data_release(&data);
    ixa_data_clear(&data);
    return ixa_data_init(&data, block.data(), length ? length : (uint32_t)block.size());
  }
  // Builds the movie and its strings afresh on each call. The tests compare blocks from separate
  // calls byte for byte, so the fixture has to stay free of anything that varies between runs.
  Block Written(ixaw::Order order = ixaw::Order::Native, bool scramble = false,
                std::vector<uint16_t> *swap = nullptr) {
    ixaw::Strings strings;
    ixaw::Movie m = fixture(strings);
    m.scramble = scramble;
    ixaw::Written w = ixaw::write(m, strings, order);
    if (swap) *swap = w.swap;
    return w.data;
  }
  // Each damage written over a copy of `good` is refused with its message.
  struct Damage {
    const char *what;
    // Byte offset from the start of the block. The bytes overwrite what is there and never
    // lengthen the block, so offset plus size must stay within it.
    size_t at;
    std::vector<uint8_t> bytes;
    const char *message;
  };
  void ExpectRefused(const Block &good, const std::vector<Damage> &damages) {
    for (const Damage &c : damages) {
      // A fresh copy for each case keeps damages from adding up, and clearing the host's reports
      // ties the message to this read. The null tag list then shows that a refused read leaves no
      // half-built timeline behind.
      Block block = good;
      memcpy(&block[c.at], c.bytes.data(), c.bytes.size());
      host.clear();
      EXPECT_EQ(Read(block), -7) << c.what;
      EXPECT_TRUE(host.logged(1, c.message)) << c.what << "\n" << Reports();
      EXPECT_EQ(data.root.tags, nullptr) << c.what;
    }
  }
  std::string Reports() const {
    std::string out;
    for (const IxaReport &r : host.reports) out += r.module + ": " + r.text + "\n";
    return out;
  }
};

TEST_F(DataTest, RoundTripOfTheHeaderAndTimeline) {
  Block block = Written();
  ASSERT_EQ(ixa_data_restore(block.data(), (uint32_t)block.size(), nullptr, 0), 0);
  ASSERT_EQ(Read(block), 0) << Reports();
  EXPECT_EQ(data.version, 0x200);
  EXPECT_EQ(data.content_version, 9);
  EXPECT_EQ(data.data_size, block.size());
  EXPECT_FLOAT_EQ(data.frame_rate, 59.94f);
  EXPECT_FLOAT_EQ(data.scale_factor, 1.5f);
  EXPECT_EQ(memcmp(data.ident, "AXI", 3), 0);
  EXPECT_EQ(data.extra_block[2], 3);
  EXPECT_EQ(data.flags & IXA_DATA_SYMBOLS_SORTED, IXA_DATA_SYMBOLS_SORTED);
  // The header stores the movie's name as a 16-bit string reference at 0x0A, not as text.
  EXPECT_STREQ(ixa_data_string(&data, ixa_get_u16(data.header, 0x0A)), "stage");
  ASSERT_EQ(data.root.count, 6);
  const uint32_t codes[] = {121, 131, 125, 137, 127, 128};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(ixa_tag_code(&data.root.tags[i]), codes[i]) << i;
  }
  ixa_tag *sprite = ixa_data_find_character(&data.index, 9);
  ASSERT_EQ(sprite, &data.root.tags[0]);
  auto *work = static_cast<ixa_sprite_work *>(sprite->work);
  EXPECT_EQ(work->tags.count, 1);
  EXPECT_EQ(ixa_tag_code(&work->tags.tags[0]), 128u);
  // The sprite's record points straight at the body of the grid tag, which comes three tags later
  // in the list. The address is compared, so a copy of the grid would fail here.
  EXPECT_EQ(work->scaling_grid, data.root.tags[3].body);
  EXPECT_EQ(work->marks & 1, 1u);  // "cell%s1" is a wildcard export
  EXPECT_EQ(ixa_data_find_character(&data.index, 4), &data.root.tags[1]);
  EXPECT_EQ(ixa_data_find_character(&data.index, 7), &data.root.tags[2]);
  ASSERT_EQ(data.import_slot_count, 3);
  EXPECT_EQ(data.import_slots[2].local_id, 32);
  // Imported characters live in their own tag array, parallel to the slots, and the index leads
  // there instead of to the root tags.
  EXPECT_EQ(ixa_data_find_character(&data.index, 32), &data.import_tags[2]);
  ixa_data_info info;
  ASSERT_EQ(ixa_data_fill_info(&info, block.data(), (uint32_t)block.size()), 0);
  EXPECT_EQ(info.content_version, 9);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.frame_count, 2u);
  EXPECT_TRUE(host.at(1).empty());
}

TEST_F(DataTest, OtherByteOrderAndScrambledStringsRestoreToTheNativeBlock) {
  Block native = Written();
  std::vector<uint16_t> swap;
  Block other = Written(ixaw::Order::Other, false, &swap);
  ASSERT_NE(other, native);
  // The native block starts with 0x0A, '2', 'X', 'I'. With its first word reversed it starts with
  // 'I', 'X', '2', which is how the other order shows.
  EXPECT_EQ(memcmp(other.data(), "IX2", 3), 0);
  Block kept = other;
  // Without the swap list the block cannot be converted. The refusal must leave every byte alone,
  // so that the same block can still be restored below with the list.
  EXPECT_EQ(ixa_data_restore(other.data(), (uint32_t)other.size(), nullptr, 0), -7);
  EXPECT_TRUE(host.logged(2, "no change byte order info"));
  EXPECT_EQ(other, kept);
  ASSERT_EQ(ixa_data_restore(other.data(), (uint32_t)other.size(), swap.data(), (uint32_t)swap.size()), 0);
  EXPECT_EQ(other, native);

  Block scrambled = Written(ixaw::Order::Native, true);
  ASSERT_NE(scrambled, native);
  EXPECT_EQ(Read(scrambled), -7);
  EXPECT_TRUE(host.logged(1, "ixa data is not restored"));
  // A size of 0 and no swap list are enough here, since the block is already in native order and
  // only its strings need restoring.
  ASSERT_EQ(ixa_data_restore(scrambled.data(), 0, nullptr, 0), 0);
  EXPECT_EQ(scrambled, native);
  ASSERT_EQ(ixa_data_restore(scrambled.data(), 0, nullptr, 0), 0);  // once only
  EXPECT_EQ(scrambled, native);
}

// The smallest movie, laid out by hand: one frame holding one remove tag.
TEST_F(DataTest, TinyMovieBytes) {
  // The size field 0x60 is 96 bytes: a header of 56, a timeline of 24, a frame table of 4, a tag
  // of 8 and a string area of 4. Header offsets count from the block's start, so the timeline is
  // at 0x38 and the strings at 0x5C, while offsets in the timeline count from the timeline itself.
  // The tag word 0x20000004 is code 128 shifted left by 22 with length 4, and the frame word
  // 0x00100000 is first tag 0 with a count of 1 in the bits from 20 up.
  const Block expected = {
      0x0A, '2',  'X',  'I',  0x60, 0,    0,    0,    0x00, 0x02, 0,    0,    0,    0,    0,    0,
      0,    0,    0x80, 0x02, 0,    0,    0xE0, 0x01, 0,    0,    0xF0, 0x41, 0,    0,    0,    0,
      0,    0,    0,    0,    0x38, 0,    0,    0,    0x38, 0,    0,    0,    0x38, 0,    0,    0,
      0x5C, 0,    0,    0,    4,    0,    0,    0,
      // timeline
      0,    0,    0,    0,    1,    0,    0,    0,    1,    0,    0,    0,    0x18, 0,    0,    0,
      0x18, 0,    0,    0,    0x1C, 0,    0,    0,
      0,    0,    0x10, 0,                                                    // frame table
      4,    0,    0,    0x20, 0,    0,    1,    0,                            // remove depth 1
      0,    0,    0,    0};                                                   // strings
  ixaw::Strings strings;
  ixaw::Movie m;
  m.xmax = 640;
  m.ymax = 480;
  m.root.tags.push_back(ixaw::remove_tag(1));
  m.root.frames = {{0, 1}};
  Block block = ixaw::write(m, strings).data;
  EXPECT_EQ(block, expected);
  ASSERT_EQ(Read(block), 0);
  EXPECT_EQ(data.root.count, 1);
}

// Fonts, shapes and bytecode blocks: what initialisation builds for them
// (and release gives back, under ASan and the heap count at term).
TEST_F(DataTest, DefinitionsGetTheirWorkRecords) {
  // Callback ids start at 1 and the array at 0, hence the subtraction. The plus sign turns the
  // lambda into a plain function pointer, which the cast needs.
  host.block.callbacks[IXA_RENDER_GET_SHAPE_ID - 1] = reinterpret_cast<ixa_render_callback>(
      +[](int32_t *shape, const char *name) -> int32_t {
        // The name asked for is made of the movie's name, "_shape" and the character id, so shape
        // 5 of "stage" is known here and shape 6 is not.
        if (strcmp(name, "stage_shape5") != 0) return 0;
        *shape = 77;
        return 1;
      });
  host.block.callbacks[IXA_RENDER_GET_SHAPE_RECT - 1] = reinterpret_cast<ixa_render_callback>(
      +[](uint32_t, float *rect) -> int32_t {
        // The order is xmin, xmax, ymin, ymax. The values differ from the 0 to 10 bounds in the
        // shape tag, so the check of xmax against 2 shows that the host's rectangle is the one
        // kept.
        const float r[4] = {-1, 2, -3, 4};
        memcpy(rect, r, sizeof r);
        return 1;
      });
  // Must come before the read, because shape ids and rectangles are asked of the host while the
  // data is initialised.
  ixa_render_set_params(&host.block);
  ixaw::Strings strings;
  ixaw::Movie m;
  m.name = "stage";
  m.has_bytecode_count = true;
  m.bytecode_blocks = {{1, 2, 3, 4}, {5, 6}};
  // 0x3042 does not fit one byte and 0x8001 has its top bit set, so a narrowed glyph code or a
  // sign-extended first value would show in the checks below.
  m.root.tags.push_back(ixaw::font_tag(3, "Sans", "Bold", {65, 66, 0x3042}, strings, 0x8001, {7, 8}));
  const float bounds[4] = {0, 10, 0, 10};
  m.root.tags.push_back(ixaw::shape_tag(5, bounds));
  m.root.tags.push_back(ixaw::shape_tag(6, bounds));  // unknown to the host
  Block block = ixaw::write(m, strings).data;
  ASSERT_EQ(Read(block), 0) << Reports();

  const ixa_tag *font_tag = ixa_data_find_character(&data.index, 3);
  ASSERT_EQ(font_tag, &data.root.tags[0]);
  const auto *font = static_cast<const ixa_font_work *>(font_tag->work);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->first, 0x8001);
  EXPECT_EQ(font->id, 3);
  EXPECT_STREQ(font->name, "Sans");
  EXPECT_STREQ(font->second_name, "Bold");
  EXPECT_EQ(font->body, font_tag->body);
  ASSERT_EQ(font->glyph_count, 3);
  EXPECT_EQ(font->glyphs[0].code, 65);
  EXPECT_EQ(font->glyphs[2].code, 0x3042);

  const ixa_tag *shape_tag = ixa_data_find_character(&data.index, 5);
  ASSERT_NE(shape_tag, nullptr);
  const auto *shape = static_cast<const ixa_shape_character *>(shape_tag->work);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->shape.id, 77);
  EXPECT_EQ(shape->shape.rect.xmax, 2.0f);
  // A shape the host does not know is no error: it gets a record with id -1 and a report, and the
  // index still finds it.
  EXPECT_EQ(static_cast<const ixa_shape_character *>(data.root.tags[2].work)->shape.id, -1);
  EXPECT_TRUE(host.logged(2, "can not find geo id [stage_shape6]"));
  EXPECT_EQ(ixa_data_find_character(&data.index, 6), &data.root.tags[2]);

  ASSERT_EQ(data.bytecode_block_count, 2);
  EXPECT_EQ(data.bytecode_blocks[0][3], 4);
  EXPECT_EQ(data.bytecode_blocks[1][1], 6);

  // A glyph count the body cannot hold is refused.
  Block bad = block;
  // Follows the header to the timeline and the timeline to its first tag. From there, 4 skips the
  // tag word and 10 reaches the low byte of the font's glyph count, which goes from 3 to 9 while
  // the body stays at 22 bytes.
  uint32_t first = ixa_get_u32(bad.data(), 0x24);
  first += ixa_get_u32(bad.data(), first + 0x14);
  bad[first + 4 + 10] = 9;
  EXPECT_EQ(Read(bad), -7);
  EXPECT_TRUE(host.logged(1, "font body of 22 bytes is too short"));
}

TEST_F(DataTest, ScaleFactorOfTheHeader) {
  struct Case {
    bool has_scale;
    uint16_t numerator, denominator;
    float factor;
  };
  // A denominator of 0 must not be divided by: 4/0 gives 4.0, as if it were 4/1, yet the stored
  // denominator still reads 0.
  const Case cases[] = {{false, 1, 1, 1.0f}, {true, 3, 2, 1.5f}, {true, 4, 0, 4.0f}, {true, 7, 7, 1.0f}};
  for (const Case &c : cases) {
    ixaw::Strings strings;
    ixaw::Movie m;
    m.has_scale = c.has_scale;
    m.scale_numerator = c.numerator;
    m.scale_denominator = c.denominator;
    Block block = ixaw::write(m, strings).data;
    ASSERT_EQ(Read(block), 0);
    EXPECT_FLOAT_EQ(data.scale_factor, c.factor) << c.numerator << "/" << c.denominator;
    EXPECT_EQ(data.scale_denominator, c.denominator);
  }
}

TEST_F(DataTest, TagFramingShortAndLongForms) {
  ixaw::Strings strings;
  ixaw::Movie m;
  m.root.tags.push_back(raw_tag(128, {0, 0, 1, 0, 9, 9}));  // length 6: next tag 8 bytes on
  ixaw::Tag long_tag = raw_tag(128, {0, 0, 2, 0, 7, 7});
  long_tag.long_form = true;
  m.root.tags.push_back(long_tag);
  m.root.tags.push_back(ixaw::remove_tag(3));
  Block block = ixaw::write(m, strings).data;
  // This movie has no frames and so no frame table, which puts the first tag right after the
  // 56-byte header and the 24-byte timeline. That tag takes a word of 4 bytes and a body of 6
  // padded to 8, so the second starts 12 bytes on with its length word 4 bytes further.
  uint32_t first = 56 + 24;
  // The long form's length word with bit 0 set still reads 6.
  block[first + 12 + 4] |= 1;
  ASSERT_EQ(Read(block), 0);
  ASSERT_EQ(data.root.count, 3);
  // The first 8 is the padded body of the first tag, the second the tag word and length word of
  // the long form.
  EXPECT_EQ(data.root.tags[1].body - data.root.tags[0].body, 8 + 8);
  EXPECT_EQ(ixa_tag_length(&data.root.tags[1]), 6u);
  EXPECT_EQ(data.root.tags[1].body[2], 2);
  EXPECT_EQ(data.root.tags[2].body[2], 3);
}

TEST_F(DataTest, DenseOrSparseIndex) {
  struct Case {
    std::vector<uint16_t> ids;
    bool dense;
  };
  // Eight ids in an unbroken run get a direct array, while two ids far apart do not, and neither
  // does a single id 0. Lookups must answer alike in both forms, and 1234 lies between the ids of
  // the sparse case and beyond those of the dense one.
  const Case cases[] = {{{0, 1, 2, 3, 4, 5, 6, 7}, true}, {{5, 4000}, false}, {{0}, false}};
  for (const Case &c : cases) {
    ixaw::Strings strings;
    ixaw::Movie m;
    for (uint16_t id : c.ids) m.root.tags.push_back(raw_tag(125, {0, 0, (uint8_t)id, (uint8_t)(id >> 8)}));
    Block block = ixaw::write(m, strings).data;
    ASSERT_EQ(Read(block), 0) << Reports();
    EXPECT_EQ(data.index.dense != nullptr, c.dense) << c.ids.size();
    EXPECT_EQ(data.index.id_count, (int32_t)c.ids.size());
    for (size_t k = 0; k < c.ids.size(); k++) {
      EXPECT_EQ(ixa_data_find_character(&data.index, c.ids[k]), &data.root.tags[k]);
    }
    EXPECT_EQ(ixa_data_find_character(&data.index, 1234), nullptr);
  }
}

TEST_F(DataTest, PlaceTagFieldOffsets) {
  ixaw::Strings strings;
  struct Case {
    uint32_t flags;
    std::vector<std::pair<size_t, uint16_t>> u16_at;
    size_t size;
  };
  // Every field is filled once, and the flags of each case alone decide which are written and so
  // where the later ones land.
  ixaw::Place p;
  p.id = 0x1234;
  p.name = "n";
  p.extended = 0x1;
  p.blend = 7;
  p.translate[0] = 0x4444;
  uint16_t name = strings.ref("n");
  // The top flag 0x80000000 inserts a 4-byte word at offset 8 and moves the id from 8 to 12 and
  // the name from 10 to 14. The blend byte of 0x20000 takes offset 10 and is padded, so the
  // translation of 0x400 starts at 12 and its two 4-byte values end the body at 20.
  const Case cases[] = {
      {0x80000022, {{8, 1}, {12, 0x1234}, {14, name}}, 16},
      {0x22, {{8, 0x1234}, {10, name}}, 12},
      {0x20002, {{8, 0x1234}}, 12},
      {0x20402, {{8, 0x1234}, {12, 0x4444}}, 20},
  };
  for (const Case &c : cases) {
    p.flags = c.flags;
    ixaw::Tag tag = ixaw::place_tag(p, strings);
    const std::vector<uint8_t> &b = tag.body.data();
    ASSERT_EQ(b.size(), c.size) << c.flags;
    for (const auto &f : c.u16_at) {
      EXPECT_EQ(b[f.first] | b[f.first + 1] << 8, f.second) << c.flags << " @" << f.first;
    }
    if (c.flags & 0x20000) {
      EXPECT_EQ(b[10], 7);
    }
  }
}

// Bad data of every kind is refused with the reader's code and nothing is
// left allocated.
TEST_F(DataTest, BadDataIsRefused) {
  const Block good = Written();
  // An export entry starts with its id, so its name reference is 2 bytes in. The optional words of
  // the header follow at 56, 60 and 64 in the order extra block, symbol table and bytecode.
  uint32_t exports = ixa_get_u32(good.data(), 0x28);
  ExpectRefused(good, {
      {"wrong magic", 1, {'2', 'X', 'J'}, "this is not ixa data"},
      {"uncompressed signature", 0, {'F', 'W', 'S'}, "this is not ixa data"},
      {"compressed signature", 0, {'C', 'W', 'S'}, "this is not ixa data"},
      {"version 0x0300", 8, {0x00, 0x03}, "unknown ixa data version 0x300"},
      {"data size below the header", 4, {20, 0, 0, 0}, "does not fit the block"},
      {"data size past the block", 4, {0, 0, 1, 0}, "does not fit the block"},
      {"timeline past the end", 0x24, {0xF0, 0xFF, 0, 0}, "timeline at"},
      {"export table past the end", 0x28, {0xF0, 0xFF, 0, 0}, "export table runs past"},
      {"import table past the end", 0x2C, {0xF0, 0xFF, 0, 0}, "import table runs past"},
      {"string area past the end", 0x30, {0xF0, 0xFF, 0, 0}, "string area runs past"},
      {"string area size past the end", 0x34, {0xF0, 0xFF, 0, 0}, "string area runs past"},
      {"export count", 0x20, {0xFF, 0x7F}, "export table runs past"},
      {"import count", 0x22, {0xFF, 0x7F}, "import table runs past"},
      {"extra block offset", 56, {0xF0, 0xFF, 0xFF, 0}, "extra block offset"},
      {"symbol table offset", 60, {0xF0, 0xFF, 0xFF, 0}, "symbol table runs past"},
      {"bytecode block offset", 64, {0xF0, 0xFF, 0xFF, 0}, "bytecode block runs past"},
      {"export name reference", exports + 2, {0xFC, 0xFF}, "export name reference runs past"},
  });
}

TEST_F(DataTest, BadTimelineCountsAndLengthsAreRefused) {
  const Block good = Written();
  uint32_t t = ixa_get_u32(good.data(), 0x24);
  // The offset at 0x14 counts from the timeline, so the timeline's own position is added. The bad
  // tag word 0x1E1FFFFE reads as code 120 with a length of 0x1FFFFE, far more than the block
  // holds.
  uint32_t first = t + ixa_get_u32(good.data(), t + 0x14);
  ExpectRefused(good, {
      {"tag count", t + 8, {0xFF, 0xFF, 0xFF, 0x0F}, "tag count("},
      {"frame count", t + 4, {0xFF, 0xFF, 0xFF, 0x0F}, "frame table of"},
      {"label count", t + 2, {0xFF, 0xFF}, "label table of"},
      {"label table offset", t + 0x0C, {0xF0, 0xFF, 0xFF, 0}, "label table of"},
      {"scene count", t + 24, {0xFF, 0xFF, 0, 0}, "scene table of"},
      {"tag length", first, {0xFE, 0xFF, 0x1F, 0x1E}, "body of"},
      {"sprite timeline offset", first + 8, {0xF0, 0xFF, 0xFF, 0}, "timeline at"},
  });
}

// With the string area last, any block cut short is refused, whether the
// header still states the full size or was cut to match.
TEST_F(DataTest, EveryTruncationIsRefused) {
  const Block good = Written();
  for (uint32_t size = 0; size < good.size(); size++) {
    Block block(good.begin(), good.begin() + size);
    // Cuts inside the header are filled up with zeros to 56 bytes, so the reader always has a full
    // header to look at and the length passed is never 0, which would mean the whole block.
    block.resize(size < 56 ? 56 : size);
    EXPECT_EQ(Read(block, size < 56 ? 56 : size), -7) << size;
    if (size < 56) continue;
    // With the stated size matching the cut, the size check no longer catches it, and the checks
    // on the tables and strings inside have to.
    memcpy(&block[4], &size, 4);
    EXPECT_EQ(Read(block), -7) << size;
  }
}

TEST_F(DataTest, SwapListDamageIsRefused) {
  std::vector<uint16_t> swap;
  Block other = Written(ixaw::Order::Other, false, &swap);
  const Block kept = other;
  for (uint16_t kind = 4; kind <= 7; kind++) {
    std::vector<uint16_t> bad = swap;
    // The top three bits of an entry hold the kind, which leaves 4 to 7 as the unknown ones. The
    // damage sits at the fourth entry, after good ones, so the unchanged block shows that the list
    // is checked before the first swap.
    bad[3] = (uint16_t)(kind << 13);
    host.clear();
    EXPECT_EQ(ixa_data_restore(other.data(), (uint32_t)other.size(), bad.data(), (uint32_t)bad.size()), -7);
    EXPECT_TRUE(host.logged(1, "unknown byte order data type(" + std::to_string(kind) + ")."));
    EXPECT_EQ(other, kept);  // nothing swapped
  }
  // 0x1FFF leaves the kind bits at 0 and sets all 13 bits below them; four of these come before an
  // entry of kind 2. This list too must be refused before a byte changes.
  std::vector<uint16_t> past = {0x1FFF, 0x1FFF, 0x1FFF, 0x1FFF, (uint16_t)(2 << 13), 0};
  EXPECT_EQ(ixa_data_restore(other.data(), (uint32_t)other.size(), past.data(), 0), -7);
  EXPECT_EQ(other, kept);
}
