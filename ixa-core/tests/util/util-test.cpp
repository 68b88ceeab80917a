/*
 * Checks the sorted-array search and insert, the classifiers for number texts, half-up rounding
 * and the conversions of image records. Return codes are compared as literal numbers, -4 being a
 * key that was not found. The array tests share the comparer by_int; the image tests fill records
 * from raw bytes and, where a record has a name, follow it through copy and release.
 */
#include <gtest/gtest.h>
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-util.h"

// Key first, element second: a negative result sorts the key before the element. Keys and elements
// here are small, so the difference fits an int32_t.
static int32_t by_int(const void *key, const void *element) {
  return *(const int32_t *)key - *(const int32_t *)element;
}

TEST(UtilTest, SortedFindTable) {
  const int32_t data[] = {1, 3, 5, 7};
  struct Case {
    int32_t key, result, index;
  } cases[] = {{5, 0, 2}, {4, -4, 2}, {9, -4, 4}, {0, -4, 0}, {1, 0, 0}, {7, 0, 3}};
  for (const Case &c : cases) {
    // No case expects -1, so an index the search failed to write would show. On a miss the index
    // is the insertion point: 4 belongs at 2, and 9 at 4, one past the end.
    int32_t index = -1;
    EXPECT_EQ(ixa_sorted_find(&index, data, 4, sizeof(int32_t), by_int, &c.key), c.result) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
  int32_t index = -1, key = 1;
  // A null array counts as empty, whatever the count says.
  EXPECT_EQ(ixa_sorted_find(&index, nullptr, 4, 4, by_int, &key), -4);
  EXPECT_EQ(index, 0);
}

TEST(UtilTest, SortedFindOverManySizes) {
  int32_t data[40];
  for (int32_t n = 1; n <= 40; n++) {
    for (int32_t i = 0; i < n; i++) data[i] = 2 * i;
    // The data are the even numbers from 0 to 2n - 2, so these keys meet each element, each gap
    // and both ends.
    for (int32_t key = -1; key <= 2 * n; key++) {
      int32_t index;
      int32_t r = ixa_sorted_find(&index, data, n, sizeof(int32_t), by_int, &key);
      if (key >= 0 && key % 2 == 0 && key < 2 * n) {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(index, key / 2);
      } else {
        EXPECT_EQ(r, -4);
        // An odd key goes before the next even number: 5 gives 3, the place of 6. The key 2n gives
        // n, the end.
        EXPECT_EQ(index, key < 0 ? 0 : (key + 1) / 2) << n << " " << key;
      }
    }
  }
}

TEST(UtilTest, SortedInsert) {
  int32_t data[8] = {};
  int32_t index, element = 5;
  EXPECT_EQ(ixa_sorted_insert(&index, data, 0, 4, 0, by_int, &element, false), 0);
  EXPECT_EQ(index, 0);
  element = 3;
  EXPECT_EQ(ixa_sorted_insert(&index, data, 1, 4, 0, by_int, &element, false), 0);
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(data[1], 5);
  EXPECT_EQ(ixa_sorted_insert(&index, data, 2, 4, 0, by_int, &element, false), -6);
  // The last flag lets a duplicate in. Both calls answer -6, but this one moves 5 up to data[2]
  // and puts the second 3 before it.
  EXPECT_EQ(ixa_sorted_insert(&index, data, 2, 4, 0, by_int, &element, true), -6);
  EXPECT_EQ(data[1], 3);
  EXPECT_EQ(data[2], 5);
  EXPECT_EQ(ixa_sorted_insert(&index, nullptr, 2, 4, 0, by_int, &element, true), -7);
}

TEST(UtilTest, NumberTextTests) {
  struct Case {
    const char *text;
    int32_t integer_kind;
  } kinds[] = {{"012", 2}, {"0", 1}, {"-12", 1}, {"1.5", 0}, {"", 0}, {"-", 0}, {nullptr, 0}};
  for (const auto &c : kinds) EXPECT_EQ(ixa_text_integer_kind(c.text), c.integer_kind) << (c.text ? c.text : "null");

  struct NumberCase {
    const char *text;
    bool strict, open;
  } numbers[] = {{"1e-", false, true}, {".", false, false}, {"1.2.3", false, false},
                 {".5", true, true},  {"-.5", true, true}, {"1e", true, true},
                 {"1e+", true, true}, {"e5", false, false}, {"1.5e3", true, true},
                 {"1e3.5", false, false}, {"+-1", false, false}};
  for (const auto &c : numbers) {
    // The open form also takes a number still being typed; in this table just "1e-" tells the two
    // apart.
    EXPECT_EQ(ixa_text_is_number(c.text, false), c.strict) << c.text;
    EXPECT_EQ(ixa_text_is_number(c.text, true), c.open) << c.text;
  }
}

TEST(UtilTest, RoundHalfUp) {
  EXPECT_EQ(ixa_round_half_up(-2.5f), -2.0f);
  EXPECT_EQ(ixa_round_half_up(2.5f), 3.0f);
  EXPECT_EQ(ixa_round_half_up(-0.6f), -1.0f);
  // Floats near 1e10 lie 1024 apart, so adding 0.5 changes nothing.
  EXPECT_EQ(ixa_round_half_up(1e10f), 1e10f + 0.5f);
}

using ImageRecordTest = IxaPlayerTest;

TEST_F(ImageRecordTest, ReferencesThenReleaseWithTheName) {
  ixa_image_record *r = ixa_image_record_new();
  ASSERT_NE(r, nullptr);
  r->name = ixa_str32_dup("title-bg");
  // The field counts owners beyond the first, so 1 means two owners and two releases.
  r->references = 1;
  ixa_image_record copy;
  ixa_image_record_copy(&copy, r);
  EXPECT_NE(copy.name, r->name);
  EXPECT_STREQ(copy.name, "title-bg");
  EXPECT_EQ(copy.references, 0);
  // The copy is on the stack and owns nothing but its duplicated name.
  ixa_free(copy.name);
  ixa_image_record_release(r);  // one of two owners
  EXPECT_EQ(r->references, 0);
  EXPECT_STREQ(r->name, "title-bg");
  ixa_image_record_release(r);
  ixa_image_record_release(nullptr);
  EXPECT_EQ(ixa_allocators[IXA_POOL_BITMAP].blocks[0].used, 0);
}

TEST(ImageRegion, FractionsBecomeHalfPixels) {
  struct Case {
    int32_t width, height;
    float left, right, top, bottom;
    uint16_t w, h, rect[4];
  };
  // Edges are fraction times size times two, cut to whole numbers: 0.9 of 32 is 57.6 half pixels,
  // stored as 57. Sizes and edges are held within 0 to 65535.
  const Case cases[] = {
      {100, 50, 0.0f, 1.0f, 0.0f, 1.0f, 100, 50, {0, 200, 0, 100}},
      {64, 32, 0.25f, 0.5f, 0.1f, 0.9f, 64, 32, {32, 64, 6, 57}},
      {-3, 70000, -1.0f, 2.0f, 0.0f, 1.0f, 0, 65535, {0, 0, 0, 65535}},
  };
  for (const Case &c : cases) {
    uint8_t region[28];
    uint32_t id = 9;
    memcpy(region, &id, 4);
    memcpy(region + 4, &c.width, 4);
    memcpy(region + 8, &c.height, 4);
    // Copies left, right, top and bottom in one go, so these four floats must stay adjacent and in
    // this order.
    memcpy(region + 12, &c.left, 16);
    ixa_image_record r = {};
    ixa_image_record_fill_region(&r, region);
    EXPECT_EQ(r.image_id, 9u);
    EXPECT_EQ(r.alpha_id, 9u);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
    for (int i = 0; i < 4; i++) EXPECT_EQ(r.rect[i], c.rect[i]) << c.width << " " << i;
  }
}

TEST(ImageInfo, RoundTripsThroughTheHostForm) {
  const uint8_t info[16] = {7, 0, 0, 0, 64, 0, 32, 0, 2, 0, 130, 0, 4, 0, 68, 0};
  ixa_image_record r = {};
  ixa_image_record_fill_info(&r, info);
  EXPECT_EQ(r.image_id, 7u);
  EXPECT_EQ(r.alpha_id, 7u);
  EXPECT_EQ(r.width, 64);
  EXPECT_EQ(r.height, 32);
  EXPECT_EQ(r.rect[1], 130);
  EXPECT_EQ(r.rect[3], 68);
  uint8_t back[16] = {};
  ixa_image_record_to_info(&r, back);
  EXPECT_EQ(memcmp(back, info, sizeof info), 0);
}
