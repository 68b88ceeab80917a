// BitmapData records: images by name or character, sized by the host and
// the data's display ratio, looked up once.
#include <math.h>

#include "ixa-bitmap-data.h"
#include "ixa-graphics.h"
#include "ixa-play-fixture.h"
#include "ixa-sys-state.h"

namespace {

// Runs BitmapData lookups against the recording host: rec.bitmaps is what the host can find,
// rec.trace what it was asked.
class BitmapDataTest : public IxaPlayFixture {
 protected:
  // A movie exporting bitmap 30 (image "hud_bar", tag flags `flags`) as
  // "Bar", with the display ratio num / den.
  ixa_data *LoadBitmaps(uint16_t flags = 0, uint16_t num = 1, uint16_t den = 1) {
    ixaw::Movie m;
    m.name = "bits";
    m.flags = IXA_DATA_NEWER_SCRIPTS;
    // The scale is written only for a ratio other than 1 / 1, so the default movie carries none.
    m.has_scale = num != 1 || den != 1;
    m.scale_numerator = num, m.scale_denominator = den;
    m.exports = {{30, "Bar"}};
    ixaw::add_frame(m.root, {ixaw::bitmap_tag(30, 64, 8, "hud_bar", strings, flags)});
    Load(m);
    return Root()->data;
  }
  // Counts the image lookups since the trace was last cleared; rfind with position 0 is a test for
  // the prefix.
  int Asked() const {
    int n = 0;
    for (const std::string &l : rec.trace) n += l.rfind("get_bitmap_info ", 0) == 0;
    return n;
  }
};

TEST_F(BitmapDataTest, ConstructedSizesAndArguments) {
  struct Case {
    int32_t argc, width, height;
    bool made;
    bool argc_reported;
    int32_t shown_width, shown_height;
  };
  // Two and four arguments pass quietly, five still make a record but are reported, and one makes
  // none. Sizes are clamped to 0 through 32767, so -5 gives 0 and 70000 gives 32767.
  const Case cases[] = {
      {2, 100, 50, true, false, 100, 50},  {4, 100, 50, true, false, 100, 50},
      {5, 3, 4, true, true, 3, 4},         {1, 100, 50, false, true, 0, 0},
      {2, -5, 70000, true, false, 0, 32767},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.argc);
    host.clear();
    ixa_bitmap_data *b = ixa_bitmap_data_construct(c.argc, c.width, c.height);
    EXPECT_TRUE(host.logged(1, "construct BitmapData is not supported."));
    EXPECT_EQ(host.logged(1, "new[BitmapData] unsupported variable nr"), c.argc_reported);
    ASSERT_EQ(b != nullptr, c.made);
    if (!b) continue;
    EXPECT_EQ(ixa_bitmap_data_width(b), c.shown_width);
    EXPECT_EQ(ixa_bitmap_data_height(b), c.shown_height);
    float rect[4];
    ixa_bitmap_data_rect(b, rect);
    EXPECT_EQ(rect[2], (float)c.shown_width);
    ixa_bitmap_data_release(b);
  }
  // Data made from a plain size has no image to find, so the host is not asked in any of the
  // cases.
  EXPECT_EQ(Asked(), 0);
}

TEST_F(BitmapDataTest, NameLookupIsAskedOnceAndFollowsTheRatio) {
  // The host is asked with hyphens for underscores, so the source "hud_bar" finds this record. At
  // the ratio 3 / 2 its 64 x 8 reads as 64 * 3 / 2 = 96 by 8 * 3 / 2 = 12.
  rec.bitmaps["hud-bar"] = {11, 64, 8};
  ixa_data *d = LoadBitmaps(0, 3, 2);
  rec.trace.clear();
  ixa_bitmap_data *b = ixa_bitmap_data_new(d, 0, "hud_bar");
  EXPECT_EQ(ixa_bitmap_data_width(b), 96);
  EXPECT_EQ(ixa_bitmap_data_height(b), 12);
  float rect[4];
  ixa_bitmap_data_rect(b, rect);
  EXPECT_EQ(rect[2], 64.0f) << "the rectangle is not in the display ratio";
  EXPECT_EQ(rect[3], 8.0f);
  ASSERT_NE(ixa_bitmap_get_image(b), nullptr);
  EXPECT_EQ(ixa_bitmap_get_image(b)->image_id, 11u);
  // Width, height, rectangle and image were all read by now, yet they cost a single lookup.
  EXPECT_EQ(Asked(), 1);

  ixa_bitmap_data *missing = ixa_bitmap_data_new(d, 0, "gone");
  for (int i = 0; i < 3; i++) EXPECT_EQ(ixa_bitmap_data_width(missing), 0);
  EXPECT_EQ(ixa_bitmap_data_height(missing), 0);
  EXPECT_EQ(Asked(), 2) << "a failed lookup is never retried";
  EXPECT_TRUE(host.logged(1, "BitmapData can not find src [gone]"));

  // A clone keeps the failure and copies a found record.
  ixa_bitmap_data *c1 = ixa_bitmap_data_clone(missing), *c2 = ixa_bitmap_data_clone(b);
  EXPECT_EQ(ixa_bitmap_data_width(c1), 0);
  EXPECT_EQ(ixa_bitmap_data_width(c2), 96);
  // The clone has a record of its own with equal contents, so releasing one of the two does not
  // touch the other's image.
  ASSERT_NE(ixa_bitmap_get_image(c2), ixa_bitmap_get_image(b));
  EXPECT_STREQ(ixa_bitmap_get_image(c2)->name, "hud-bar");
  EXPECT_EQ(Asked(), 2);
  for (ixa_bitmap_data *x : {b, missing, c1, c2}) ixa_bitmap_data_release(x);
}

TEST_F(BitmapDataTest, UnderscoresStayWithSystemFlag0x40) {
  // Only the spelling with the underscore is known here, so a converted name would read as width
  // 0.
  rec.bitmaps["hud_bar"] = {21, 10, 10};
  ixa_data *d = LoadBitmaps();
  ixa_sys.flags |= 0x40;
  ixa_bitmap_data *b = ixa_bitmap_data_new(d, 0, "hud_bar");
  EXPECT_EQ(ixa_bitmap_data_width(b), 10);
  // ixa_sys is global and outlives the test; a flag left set would change the names later tests
  // ask for.
  ixa_sys.flags &= ~0x40u;
  ixa_bitmap_data_release(b);
}

TEST_F(BitmapDataTest, LibraryNamesAndCharacters) {
  rec.bitmaps["hud-bar"] = {11, 64, 8};
  rec.bitmaps["ZAZI-hud-bar"] = {12, 64, 8};
  rec.bitmaps["Bar"] = {13, 32, 4};
  ixa_data *d = LoadBitmaps(0x1);
  EXPECT_EQ(ixa_bitmap_create_by_name("Nothing", d), nullptr);
  // An unprepared character with the alpha flag: its name is looked up
  // with its alpha image.
  ixa_bitmap_data *b = ixa_bitmap_create_by_name("Bar", d);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->source_id, 30);
  rec.trace.clear();
  ASSERT_NE(ixa_bitmap_get_image(b), nullptr);
  // 13 is the id of the "Bar" record, so the lookup went by the export name and not by the tag's
  // image name "hud_bar".
  EXPECT_EQ(ixa_bitmap_get_image(b)->image_id, 13u);
  ixa_bitmap_data_release(b);

  // A prepared character gives a copy of its record without asking.
  ixa_data *named = nullptr;
  {
    ixaw::Movie m;
    m.name = "bits2";
    m.flags = IXA_DATA_NEWER_SCRIPTS;
    m.exports = {{30, "Bar"}};
    // Placing the character makes loading look up its image, which the tag then keeps because of
    // bit 2 in the flags 0x7.
    ixaw::add_frame(m.root, {ixaw::bitmap_tag(30, 64, 8, "hud_bar", strings, 0x7), Put(strings, 1, 30, "bar")});
    Load(m);
    named = Root()->data;
  }
  // Drops the lookups made while loading, so that the count of 0 below speaks for the creation by
  // name alone.
  rec.trace.clear();
  ixa_bitmap_data *p = ixa_bitmap_create_by_name("Bar", named);
  ASSERT_NE(p, nullptr);
  // The hold is undone by the release after it, which leaves the creator's own hold; `p` stays
  // usable until the last release.
  ixa_bitmap_data_hold(p);
  ixa_bitmap_data_release(p);
  ASSERT_NE(ixa_bitmap_get_image(p), nullptr);
  EXPECT_EQ(ixa_bitmap_get_image(p)->image_id, 11u);
  // The alpha image is the one found under the same name with "ZAZI-" in front.
  EXPECT_EQ(ixa_bitmap_get_image(p)->alpha_id, 12u);
  EXPECT_EQ(Asked(), 0);
  ixa_bitmap_data_release(p);
}

// Data names come from content: one the host could not hold finds nothing
// (and is no fatal report); native library names are not warned about.
TEST_F(BitmapDataTest, DataByName) {
  LoadBitmaps();
  host.clear();
  rec.trace.clear();
  // 255 characters is the longest name passed on to the host; one more is refused before the host
  // is asked.
  std::string longest(255, 'n'), over(256, 'n');
  EXPECT_EQ(ixa_data_by_name(over.c_str(), false), nullptr);
  EXPECT_TRUE(host.logged(1, "flash name(nnnn"));
  EXPECT_TRUE(rec.trace.empty()) << "the host is not asked";
  EXPECT_EQ(ixa_data_by_name(longest.c_str(), false), nullptr);
  EXPECT_EQ(rec.trace.size(), 1u);
  EXPECT_TRUE(host.logged(2, "can not get flash data("));
  host.clear();
  EXPECT_EQ(ixa_data_by_name("asdlib3", false), nullptr);
  EXPECT_TRUE(host.reports.empty());
  // Gives the loaded stream the name "bits", after which the lookup by that name returns the
  // movie's data.
  ASSERT_EQ(ixa_stream_set_user_data(streams.back(), "bits", 0), 0);
  EXPECT_EQ(ixa_data_by_name("bits", false), Root()->data) << "loaded data of the name";
}

TEST(BitmapDataVector, LengthIsWidthTimesHeight) {
  struct Case {
    double w, h;
    uint32_t length;
  };
  // Both sides are cut to whole numbers before they are multiplied, so 2.9 x 2 gives 2 * 2 = 4 and
  // not 5. A negative side counts as 0, which keeps -2 x -3 from becoming 6, NaN gives 0 too, and
  // 1e12 stops at UINT32_MAX.
  const Case cases[] = {{4, 3, 12}, {3, 4, 12}, {2.9, 2, 4}, {0, 5, 0}, {-2, -3, 0},
                        {NAN, 3, 0}, {1e6, 1e6, UINT32_MAX}};
  for (const Case &c : cases) EXPECT_EQ(ixa_bitmap_data_vector_length(c.w, c.h), c.length) << c.w << "x" << c.h;
  EXPECT_EQ(IXA_CHANNEL_ALPHA, 8);
}

}  // namespace

namespace {

// Script values share a BitmapData: releasing one value leaves the record
// to the others, and the last release frees it.
TEST_F(BitmapDataTest, AValueReleaseLeavesTheRecordToItsOtherHolders) {
  ixa_variant first = {};
  first.tag = IXA_TAG_OBJECT;
  first.sub = IXA_TYPE_BITMAP_DATA;
  // Without movie data the name serves as a mark: reading it back later shows that the record is
  // still alive.
  first.v.p = ixa_bitmap_data_new(nullptr, 0, "skin");
  ixa_variant second = {};
  ixa_variant_copy(&second, &first, IXA_COPY_SHARE);
  ASSERT_EQ(second.tag, IXA_TAG_OBJECT) << "a counted share";
  variant_object_free(&first);
  auto *b = static_cast<ixa_bitmap_data *>(second.v.p);
  // The field is not the plain number of holders, since it reads 2 with just `second` left.
  EXPECT_EQ(b->count, 2) << "one holder left";
  EXPECT_STREQ(b->source_name, "skin");
  variant_object_free(&second);
}

}  // namespace
