// Movie descriptions read by the writer's front end and the data it writes,
// read back by the player: what the description says is what the reader
// finds, in both byte orders.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-data-fixture.h"
#include "ixa-data-lookup.h"
#include "ixa-writer-description.h"
#include "memory-document.h"

namespace {

// The first frame holds six tags, the second one and the third none, and the tests rely on this
// order when they address root tags by position. The label "start" belongs to frame 1 but also
// names frame 2 through its frame array. The code 12354 is 0x3042, a glyph beyond one byte.
const char kDescription[] = R"(<movie name="stage" content_version="9" bounds="10 650 20 500"
    frame_rate="59.94" background="0xFF102030" scale="3 2">
  <export id="4" name="banner"/>
  <export id="9" name="Avatar"/>
  <import source="lib_a"><character id="30" name="coin"/></import>
  <symbol id="9" name="Hero"/>
  <extra>01 02 03 04</extra>
  <timeline>
    <label frame="1" name="start" array_frame="2"/>
    <label frame="0" name="intro"/>
    <script_label frame="1" name="go"/>
    <scene frame="0" name="Scene 1"/>
    <frame>
      <sprite id="9" offset="1"><timeline><frame><remove depth="3"/></frame></timeline></sprite>
      <bitmap id="4" width="64" height="32" image="bg.png"/>
      <grid sprite="9" rect="1 2 3 4"/>
      <place depth="2" id="9" name="hero" translate="200 -40" extended="0" offset_z="7"/>
      <tag code="125" long="1">00000700</tag>
      <font id="12" name="Sans" second="Bold" codes="65 66 12354"/>
    </frame>
    <frame><remove depth="2"/></frame>
    <frame/>
  </timeline>
</movie>)";

}  // namespace

class DescriptionTest : public IxaDataFixture {
 protected:
  std::vector<uint8_t> Write(ixaw::Order order, std::vector<uint16_t> *swap = nullptr) {
    memory_document doc;
    // The size leaves out the terminating zero of the literal. The check does not stop the
    // function on failure, since the asserting form only works in functions that return void.
    EXPECT_EQ(memory_document_read(kDescription, sizeof kDescription - 1,
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, &doc),
              0);
    // The same string table has to serve both calls: reading the description puts strings in it,
    // and the writer lays them out in the block.
    ixaw::Strings strings;
    ixaw::Movie movie;
    ixaw::read_description(property_search(doc.prop, nullptr, "/"), &movie, &strings);
    ixaw::Written w = ixaw::write(movie, strings, order);
    if (swap) *swap = w.swap;
    return w.data;
  }
};

TEST_F(DescriptionTest, TheReaderFindsWhatTheDescriptionSays) {
  std::vector<uint8_t> block = Write(ixaw::Order::Native);
  EXPECT_EQ(block, Write(ixaw::Order::Native));  // same description, same bytes
  ixa_data_info info;
  // Works on the raw block, before any initialisation.
  ASSERT_EQ(ixa_data_get_info(&info, block.data(), (uint32_t)block.size()), 0);
  EXPECT_EQ(info.content_version, 9);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_FLOAT_EQ(info.frame_rate, 59.94f);
  EXPECT_EQ(info.frame_count, 3u);

  ASSERT_EQ(ixa_data_init(&data, block.data(), (uint32_t)block.size()), 0);
  EXPECT_FLOAT_EQ(data.scale_factor, 1.5f);
  EXPECT_EQ(data.extra_block[3], 4);
  EXPECT_STREQ(ixa_data_string(&data, ixa_get_u16(data.header, 0x0A)), "stage");
  EXPECT_EQ(ixa_get_u32(data.header, 0x1C), 0xFF102030u);
  EXPECT_EQ(ixa_get_u32(data.header, 0x0C) & 0x1, 0x1u);  // background valid
  // Character names match without regard to case, and imported names are searched as well as
  // exported ones: 30 is the local id of the import.
  EXPECT_EQ(ixa_data_find_character_by_name(&data, "avatar"), 9);
  EXPECT_EQ(ixa_data_find_character_by_name(&data, "COIN"), 30);
  ASSERT_EQ(data.root.count, 7);
  const uint32_t codes[] = {121, 131, 137, 127, 125, 120, 128};
  for (int i = 0; i < 7; i++) EXPECT_EQ(ixa_tag_code(&data.root.tags[i]), codes[i]) << i;
  const auto *font = static_cast<const ixa_font_work *>(ixa_data_find_character(&data.index, 12)->work);
  EXPECT_STREQ(font->name, "Sans");
  EXPECT_STREQ(font->second_name, "Bold");
  ASSERT_EQ(font->glyph_count, 3);
  EXPECT_EQ(font->glyphs[2].code, 12354);
  auto *sprite = static_cast<ixa_sprite_work *>(ixa_data_find_character(&data.index, 9)->work);
  EXPECT_EQ(sprite->tags.count, 1);
  EXPECT_EQ(sprite->scaling_grid, data.root.tags[2].body);
  EXPECT_EQ(ixa_data_find_character(&data.index, 7), &data.root.tags[4]);

  // Place: flags 0x80000000 | id | name | translate, and the extended word
  // with its z offset flag (its x and y need no flag of their own).
  const uint8_t *place = data.root.tags[3].body;
  // 0x400 stands for the translation, 0x20 for the name and 0x2 for the id. The extended word at 8
  // moves the id to 12 and the name to 14, so x is at 16, y at 20 and the z offset last at 24.
  EXPECT_EQ(ixa_get_u32(place, 0), 0x80000422u);
  EXPECT_EQ(ixa_get_u32(place, 8), 0x2u);
  EXPECT_EQ(ixa_get_u16(place, 12), 9);
  EXPECT_STREQ(ixa_data_string(&data, ixa_get_u16(place, 14)), "hero");
  EXPECT_EQ((int32_t)ixa_get_u32(place, 20), -40);
  EXPECT_EQ((int32_t)ixa_get_u32(place, 24), 7);

  // Frames: (first tag, count) of each frame; labels sorted by name.
  const uint8_t *t = data.root.timeline;
  const uint8_t *frames = t + ixa_get_u32(t, 0x10);
  // The first tag is in the low 20 bits and the count above them. The empty third frame still
  // names 7, the tag after the last, with a count of 0.
  EXPECT_EQ(ixa_get_u32(frames, 0), 6u << 20);
  EXPECT_EQ(ixa_get_u32(frames, 4), 6u | 1u << 20);
  EXPECT_EQ(ixa_get_u32(frames, 8), 7u);
  EXPECT_EQ(ixa_get_labeled_frame_no(&data, t, "START"), 1);
  EXPECT_EQ(ixa_get_script_labeled_frame_no(&data, t, "go"), 1);
  ixa_label label = {};
  ASSERT_EQ(ixa_get_label_of_frame(&data, t, 2, &label), 0);  // from the frame array
  EXPECT_STREQ(label.text, "start");
  EXPECT_TRUE(host.at(1).empty());
}

TEST_F(DescriptionTest, TheOtherByteOrderRestoresToTheNativeBytes) {
  std::vector<uint16_t> swap;
  std::vector<uint8_t> other = Write(ixaw::Order::Other, &swap);
  std::vector<uint8_t> native = Write(ixaw::Order::Native);
  ixa_data_info a, b;
  // The info can be read from a block in the other byte order as it is. This has to come before
  // the restore, which rewrites the block in place.
  ASSERT_EQ(ixa_data_get_info(&a, other.data(), (uint32_t)other.size()), 0);
  ASSERT_EQ(ixa_data_get_info(&b, native.data(), (uint32_t)native.size()), 0);
  EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
  ASSERT_EQ(ixa_data_restore(other.data(), (uint32_t)other.size(), swap.data(), (uint32_t)swap.size()), 0);
  EXPECT_EQ(other, native);
}

// Damage a description asks for lands where it says, in either byte order,
// and the reader refuses it.
TEST_F(DescriptionTest, DamageFromADescription) {
  // The first damage counts from the timeline, where offset 8 is the tag count; the second names
  // no base and counts from the start of the block.
  const char *text = R"(<movie><timeline><frame><remove depth="1"/></frame></timeline>
      <damage from="timeline" at="8">ffffff0f</damage><damage at="0x10">0a0b</damage></movie>)";
  memory_document doc;
  ASSERT_EQ(memory_document_read(text, strlen(text), PROP_FLAG_READ | PROP_FLAG_CREATE | PROP_FLAG_APPEND, &doc), 0);
  for (ixaw::Order order : {ixaw::Order::Native, ixaw::Order::Other}) {
    ixaw::Strings strings;
    ixaw::Movie movie;
    ixaw::read_description(property_search(doc.prop, nullptr, "/"), &movie, &strings);
    ixaw::Written w = ixaw::write(movie, strings, order);
    uint32_t t = ixa_get_u32(w.data.data(), 0x24);
    // The offset was written in the other byte order and the getter reads native order, so it has
    // to be turned round before use.
    if (order == ixaw::Order::Other) t = __builtin_bswap32(t);
    // Damage bytes are laid down as given and are not swapped, so ff ff ff 0f reads as the same
    // number in both orders.
    EXPECT_EQ(ixa_get_u32(w.data.data(), t + 8), 0x0FFFFFFFu);
    EXPECT_EQ(w.data[0x10], 0x0A);
    EXPECT_EQ(w.data[0x11], 0x0B);
    // Only the native block can go straight to the reader; the other one would first have to be
    // restored.
    if (order == ixaw::Order::Native) {
      ixa_data_release(&data);
      EXPECT_EQ(ixa_data_init(&data, w.data.data(), (uint32_t)w.data.size()), -7);
      EXPECT_TRUE(host.logged(1, "tag count("));
    }
  }
  ixaw::Movie movie;
  // The string area of a movie without strings is 4 bytes long, so offset 4 is the first byte past
  // it. The writer throws instead of growing the block.
  movie.damage.push_back({ixaw::Damage::From::Strings, 4, {1}});
  ixaw::Strings strings;
  EXPECT_THROW(ixaw::write(movie, strings), std::out_of_range);
}
