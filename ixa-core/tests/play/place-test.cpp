// Place records: decoding of every field (within the tag's body only) and
// what placement writes into the child.
#include <math.h>

#include "ixa-place.h"
#include "ixa-play-fixture.h"

namespace {

// Encodes a place and decodes it again. The tag and its bytes are gone when this returns, so
// callers may use only values held in the record itself; those who need the bytes build the tag
// themselves.
ixa_place_record Decode(ixaw::Strings &strings, const ixaw::Place &p, int32_t *status = nullptr) {
  ixaw::Tag tag = ixaw::place_tag(p, strings);
  ixa_place_record r;
  int32_t s = ixa_place_record_decode(&r, tag.body.data().data(), (uint32_t)tag.body.size());
  if (status) *status = s;
  return r;
}

TEST(PlaceRecord, DecodesEveryField) {
  ixaw::Strings strings;
  ixaw::Place p;
  p.flags = 0x4 | 0x8 | 0x2000 | 0x400;
  // The packed colour is read from the top byte down: 0x80 is 128 / 255 for the first channel,
  // 0xFF is 1, 0x00 is 0 and 0x40 is 64 / 255.
  p.packed_mul = 0x80FF0040u;
  p.translate[0] = 200;
  p.translate[1] = -40;
  ixa_place_record r = Decode(strings, p);
  EXPECT_FLOAT_EQ(r.cxform[0], 128.0f / 255);
  EXPECT_FLOAT_EQ(r.cxform[1], 1.0f);
  EXPECT_FLOAT_EQ(r.cxform[2], 0.0f);
  EXPECT_FLOAT_EQ(r.cxform[3], 64.0f / 255);
  EXPECT_FLOAT_EQ(r.matrix[12], 10.0f) << "200 twips are 10 pixels";
  EXPECT_FLOAT_EQ(r.matrix[13], -2.0f);

  // A matrix flag alone gives the identity; a colour flag alone the identity colour.
  p = {};
  p.flags = 0x4 | 0x8;
  r = Decode(strings, p);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; i++) EXPECT_EQ(r.matrix[i], identity[i]) << i;
  for (int i = 0; i < 8; i++) EXPECT_EQ(r.cxform[i], i < 4 ? 1.0f : 0.0f) << i;

  // Fields after the extended flags, the 16-bit colours and the compact matrix.
  p = {};
  p.flags = 0x80000000u | 0x2 | 0x10 | 0x20 | 0x40 | 0x20000 | 0x800 | 0x1000 | 0x40000 | 0x80000 | 0x100000 |
            0x1000000 | 0x2000000 | 0x8000000 | 0x20000000;
  p.extended = 0x2;
  p.id = 7, p.ratio = 9, p.name = "n", p.clip_depth = 12, p.blend = 3;
  // 16-bit colours are also divided by 255: -255 gives -1 and 510 gives 2, so values outside 0 to
  // 1 are kept. The four add terms follow the four multipliers, which puts colour_add[3] in
  // cxform[7].
  p.colour_mul[0] = -255, p.colour_add[3] = 510;
  // Compact matrix terms count in 1/32768: 16384 gives 0.5 and -32768 gives -1.
  p.short_scale[0] = 16384, p.short_skew[1] = -32768;
  p.class_name = "K";
  // Offsets and z are in twips, 20 to a pixel: 20 gives 1, -60 gives -3 and a z of 100 gives 5.
  // The filter entry is split into 3 from its low end, then 4 and 5 from its two upper bytes.
  p.offset3d[0] = 20, p.offset3d[2] = -60, p.place_word = 77, p.z = 100, p.filter_entry = 0x05040003;
  int32_t status = -1;
  r = Decode(strings, p, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.extended, 0x2u);
  EXPECT_EQ(r.character, 7);
  EXPECT_EQ(r.ratio, 9);
  EXPECT_EQ(r.name, strings.ref("n"));
  EXPECT_EQ(r.clip_depth, 12);
  EXPECT_EQ(r.blend, 3);
  EXPECT_FLOAT_EQ(r.cxform[0], -1.0f);
  EXPECT_FLOAT_EQ(r.cxform[7], 2.0f);
  EXPECT_FLOAT_EQ(r.matrix[0], 0.5f);
  EXPECT_FLOAT_EQ(r.matrix[4], -1.0f);
  EXPECT_EQ(r.class_name, strings.ref("K"));
  EXPECT_FLOAT_EQ(r.pivot[0], 1.0f);
  EXPECT_FLOAT_EQ(r.pivot[2], -3.0f);
  EXPECT_EQ(r.host_shape, 77u);
  EXPECT_FLOAT_EQ(r.matrix[14], 5.0f);
  EXPECT_EQ(r.special[0], 3);
  EXPECT_EQ(r.special[1], 4);
  EXPECT_EQ(r.special[2], 5);
  ixaw::Tag tag = ixaw::place_tag(p, strings);
  const uint8_t *body = tag.body.data().data();
  uint32_t length = (uint32_t)tag.body.size();
  // Flags, depth and end frame fill the first 8 bytes. The extended word comes next and moves the
  // first field from 8 to 12. A field that the flags do not announce has the offset -1.
  EXPECT_EQ(ixa_place_record_field(body, length, IXA_PLACE_FIELD_EXTENDED), 8);
  EXPECT_EQ(ixa_place_record_field(body, length, IXA_PLACE_FIELD_FIRST), 12);
  EXPECT_EQ(ixa_place_record_field(body, length, IXA_PLACE_FIELD_NAME), 16);
  EXPECT_EQ(ixa_place_record_field(body, length, IXA_PLACE_FIELD_ACTIONS), -1);
}

TEST(PlaceRecord, FieldsPastTheBodyAreRefused) {
  ixaw::Strings strings;
  ixaw::Place p;
  p.flags = 0x400 | 0x10000 | 0x80;
  p.filters = ixaw::filter_block({ixaw::blur_filter(0x20000, 0x10000, 1)});
  p.clip_actions = std::vector<uint8_t>(12, 0);
  ixaw::Tag tag = ixaw::place_tag(p, strings);
  const std::vector<uint8_t> &b = tag.body.data();
  ixa_place_record r;
  EXPECT_EQ(ixa_place_record_decode(&r, b.data(), (uint32_t)b.size()), 0);
  // The translation takes bytes 8 to 15, so the actions start at 16; their 12 bytes end at 28,
  // where the filters begin.
  EXPECT_EQ(ixa_place_record_field(b.data(), (uint32_t)b.size(), IXA_PLACE_FIELD_ACTIONS), 16);
  // The last cut ends inside the filter list, before the body's padding.
  uint32_t filters_end = 28 + (uint32_t)p.filters.size();
  // The cuts fall after the flags, after the header, inside the translation, inside the actions,
  // one byte before the actions end, and one byte before the filters end. Each must be refused,
  // though the bytes behind the cut are still there.
  for (uint32_t cut : {4u, 8u, 12u, 20u, 27u, filters_end - 1}) {
    EXPECT_EQ(ixa_place_record_decode(&r, b.data(), cut), IXA_E_REFUSED) << cut;
  }
}

// A body may end inside the padding the framing adds: it is whole when
// every field its flags announce lies within its length.
TEST(PlaceRecord, BodyEndingBeforeItsPaddingIsWhole) {
  struct Case {
    uint32_t flags;
    uint32_t length;
    int32_t status;
  };
  // With the 8-byte header, a character id ends at 10, so 9 is one too few. A blend byte makes it
  // 11. A class name is aligned to 12 and takes two bytes, so it needs 14.
  const Case cases[] = {{0x2, 10, 0},
                        {0x2, 9, IXA_E_REFUSED},
                        {0x20002, 11, 0},  // blend byte at 10
                        {0x20002, 10, IXA_E_REFUSED},
                        {0x2 | 0x400, 10, IXA_E_REFUSED},  // translation behind the padding
                        {0x100002, 14, 0},                  // class name at 12
                        {0x100002, 12, IXA_E_REFUSED}};
  for (const Case &c : cases) {
    // The buffer is 3 bytes longer than the length passed on, which leaves room for the whole id
    // even at length 9. The decoder has to go by the length, as the bytes behind it are readable.
    std::vector<uint8_t> body(c.length + 3, 0);
    memcpy(body.data(), &c.flags, 4);
    const uint16_t depth = 1, end = 0xFFFF, id = 20;
    memcpy(&body[4], &depth, 2);
    memcpy(&body[6], &end, 2);
    memcpy(&body[8], &id, 2);
    ixa_place_record r;
    EXPECT_EQ(ixa_place_record_decode(&r, body.data(), c.length), c.status) << c.flags << "/" << c.length;
    if (c.status == 0) {
      EXPECT_EQ(r.character, 20);
    }
  }
}

class PlaceTest : public IxaPlayFixture {};

TEST_F(PlaceTest, UnknownBlendDrawsNormalAfterAnError) {
  ixaw::Movie m;
  m.frame_rate = 60;
  const float rect[4] = {0, 8, 0, 8};
  ixaw::Place p = ixaw::place_new(1, 20);
  // The flag is added to those place_new has set; without it the blend value would not be
  // announced in the body.
  p.flags |= 0x20000;
  p.blend = 15;
  ixaw::Place q = ixaw::place_new(2, 20);
  q.flags |= 0x20000;
  q.blend = 53;
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::place_tag(p, strings), ixaw::place_tag(q, strings)});
  Load(m);
  EXPECT_TRUE(host.logged(1, "set_display_object_has_blend unknown blend(0xf)"));
  EXPECT_EQ(ixa_play_work_find_child(Root(), 1)->blend_mode, 0);
  // Only 15 falls back to 0; the equally high-looking 53 is a known mode and is kept as it is.
  EXPECT_EQ(ixa_play_work_find_child(Root(), 2)->blend_mode, 53);
}

TEST_F(PlaceTest, UnusedDepthIsRefused) {
  ixaw::Movie m;
  m.frame_rate = 60;
  const float rect[4] = {0, 8, 0, 8};
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::place_tag(ixaw::place_new(0x3000, 20), strings)});
  Load(m);
  EXPECT_TRUE(host.logged(1, "IXA_UNUSED_DEPTH used"));
  // The refusal must leave no half-made child behind.
  EXPECT_EQ(Root()->first_child, nullptr);
}

TEST_F(PlaceTest, FieldsLandInTheChild) {
  ixaw::Movie m;
  m.frame_rate = 60;
  const float rect[4] = {0, 8, 0, 8};
  ixaw::Place p = ixaw::place_at(1, 20, 10, 20);
  // Every flag here but 0x200000 goes with a value set by place_at or below; that one carries no
  // value and makes the child hidden.
  p.flags |= 0x20 | 0x100 | 0x8 | 0x2000 | 0x200000 | 0x10 | 0x10000 | 0x40;
  p.name = "kid";
  p.scale[0] = -2048;
  p.packed_mul = 0xFF80FFFFu;
  p.ratio = 5;
  p.clip_depth = 9;
  int32_t matrix[20] = {};
  // A step of 6 through rows of 5 hits entries 0, 6, 12 and 18, the diagonal. 0x10000 is 1 in
  // 16.16 fixed point, so this is the identity colour matrix.
  for (int i = 0; i < 20; i += 6) matrix[i] = 0x10000;
  p.filters = ixaw::filter_block({ixaw::blur_filter(0x20000, 0x10000, 1), ixaw::colour_matrix_filter(matrix),
                                  ixaw::hsv_filter(100, -30, 20, 10)});
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::place_tag(p, strings)});
  Load(m);
  ixa_play_work *kid = Child(Root(), "kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_FLOAT_EQ(kid->matrix[12], 10);
  EXPECT_FLOAT_EQ(kid->matrix[13], 20);
  // The scale counts in 1/1024, so -2048 gives -2. The minus sign must stay in the scale: rotation
  // 0 shows that it was not taken for a half turn.
  EXPECT_FLOAT_EQ(kid->xscale, -2);
  EXPECT_FLOAT_EQ(kid->rotation[2], 0);
  EXPECT_TRUE(kid->display_flags & IXA_DISPLAY_CXFORM);
  EXPECT_FLOAT_EQ(kid->cxform[1], 128.0f / 255);
  EXPECT_TRUE(kid->play_flags & IXA_PLAY_HIDDEN);
  EXPECT_EQ(kid->ratio, 5);
  EXPECT_EQ(kid->clip_depth, 9);
  ASSERT_EQ(kid->filters.count, 3);
  // A stored record has its filter type in byte 0 and its first float at byte 4, which is copied
  // out because the record is read as bytes. The blur's 0x20000 has become 2.0.
  EXPECT_EQ(kid->filters.records[0][0], 1);
  float blur_x;
  memcpy(&blur_x, kid->filters.records[0] + 4, 4);
  EXPECT_FLOAT_EQ(blur_x, 2.0f);
  EXPECT_EQ(kid->filters.records[1][0], 6);
  EXPECT_EQ(kid->filters.records[2][0], 100);
  float hue;
  memcpy(&hue, kid->filters.records[2] + 4, 4);
  EXPECT_FLOAT_EQ(hue, -30.0f);
  EXPECT_EQ(kid->place_frame, 0);
  EXPECT_EQ(kid->end_frame, 0xFFFF);
}

TEST_F(PlaceTest, DuplicateTakesThePlacement) {
  ixaw::Movie m;
  m.frame_rate = 60;
  const float rect[4] = {0, 8, 0, 8};
  ixaw::Place p = ixaw::place_at(1, 20, 10, 20);
  p.flags |= 0x20 | 0x8 | 0x2000 | 0x10;
  p.name = "kid";
  p.packed_mul = 0xFF80FFFFu;
  p.ratio = 5;
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::place_tag(p, strings)});
  Load(m);
  ixa_layer_select(Layer());
  ixa_play_work *kid = Child(Root(), "kid");
  // A copy made by script gets a depth in the script range, away from the timeline's depth 1 where
  // kid stands.
  ixa_play_work *copy = ixa_play_work_add_child_by_depth(Root(), IXA_DEPTH_SCRIPT + 1);
  ixa_play_work_copy_placement(copy, kid);
  EXPECT_EQ(copy->src_tag, kid->src_tag);
  EXPECT_EQ(copy->matrix[12], 10);
  EXPECT_EQ(copy->cxform[1], kid->cxform[1]);
  EXPECT_TRUE(copy->display_flags & IXA_DISPLAY_CXFORM);
  EXPECT_EQ(copy->ratio, 5);
  EXPECT_TRUE(copy->play_flags & IXA_PLAY_KEPT);
  // The jump is only noted in the work, not carried out. The second call replaces the first: frame
  // 2 is to stop, so the plays flag goes while the pending flag stays.
  ixa_play_work_defer_goto(copy, 3, true);
  EXPECT_EQ(copy->pending_frame, 3);
  EXPECT_TRUE(copy->display_flags & IXA_DISPLAY_GOTO_PLAYS);
  ixa_play_work_defer_goto(copy, 2, false);
  EXPECT_FALSE(copy->display_flags & IXA_DISPLAY_GOTO_PLAYS);
  EXPECT_TRUE(copy->display_flags & IXA_DISPLAY_GOTO_PENDING);
  ixa_layer_select(nullptr);
}

}  // namespace

// A place tag of length 10 (flags, depth, end frame, character id) is
// padded to 12 by the framing and places its child.
TEST_F(PlaceTest, TenBytePlaceBodyPlacesItsChild) {
  ixaw::Movie m;
  m.name = "pad";
  m.frame_rate = 60;
  const float rect[4] = {0, 8, 0, 8};
  // The key joins the movie's name and the shape's id. The 5 registered here is the number that
  // must show up in the draw_shape line at the end.
  rec.shapes["pad_shape20"] = {5, {0, 8, 0, 8}};
  ixaw::Tag place;
  // The tag is put together by hand to fix its body at 4 + 2 + 2 + 2 = 10 bytes, the case where
  // the last field ends right before the padding.
  place.code = 127;
  place.body.u32(0x2);
  place.body.u16(1);
  place.body.u16(0xFFFF);
  place.body.u16(20);
  ASSERT_EQ(place.body.size(), 10u);
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), place});
  Load(m);
  EXPECT_FALSE(host.logged(1, "cut short"));
  ixa_play_work *child = ixa_play_work_find_child(Root(), 1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ixa_tag_get_character_id(child->src_tag), 20);
  // The place carries no colour, so the shape is drawn with multipliers of 1 and adds of 0.
  EXPECT_EQ(DrawnLines("draw_shape"), (std::vector<std::string>{"draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}
