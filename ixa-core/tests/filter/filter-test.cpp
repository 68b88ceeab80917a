// Filter records and lists: reading placement blocks, hsv placement, data
// access and the apply/unapply order.
#include <string.h>

#include "ixa-filter.h"
#include "ixa-sys-state.h"
#include "ixa-test-host.h"
#include "ixa-writer-place.h"

namespace {

// Holds one zeroed list per test. Records are heap data of the list, so it is cleared before the
// player goes down.
class FilterTest : public IxaPlayerTest {
 protected:
  void TearDown() override {
    ixa_filter_list_clear(&list);
    IxaPlayerTest::TearDown();
  }
  // The block dies on return while the tests go on reading the records, so the list must hold
  // copies. A second call appends to what the list already has.
  void Analize(const std::vector<std::vector<uint8_t>> &filters) {
    std::vector<uint8_t> block = ixaw::filter_block(filters);
    ixa_filter_list_analize(&list, block.data(), (uint32_t)block.size());
  }
  ixa_filter_list list = {};
};

TEST_F(FilterTest, ColourMatrixEntriesBySize) {
  // 0x10000 is 1.0 in 16.16 fixed point; the record stores it as the float 1.0 at offset 4.
  int32_t values[20] = {0x10000};
  Analize({ixaw::colour_matrix_filter(values), ixaw::hsv_filter(100, 90, -10, 5)});
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.records[0][0], 6);
  float v;
  memcpy(&v, list.records[0] + 4, 4);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(list.records[1][0], 100);
  memcpy(&v, list.records[1] + 4, 4);
  EXPECT_EQ(v, 90.0f);
  ixa_filter_list_clear(&list);
  // Set before reading, because the flag steers how the same bytes are taken.
  ixa_sys.flags |= 0x400;
  Analize({ixaw::hsv_filter(100, 90, -10, 5)});
  EXPECT_EQ(list.records[0][0], 6) << "with system flag 0x400 the 88-byte entry stays a colour matrix";
}

TEST_F(FilterTest, GradientsGrowPastSixColours) {
  for (int colours : {6, 7}) {
    // An entry has its table at byte 24, with five bytes per colour; in the record the table
    // starts at 28.
    std::vector<uint8_t> d(24 + 5 * colours, 0);
    d[0] = 4;
    d[2] = (uint8_t)colours;
    for (int i = 0; i < 5 * colours; i++) d[24 + i] = (uint8_t)(i + 1);
    Analize({d});
    // The list is not cleared between the rounds, so the newest record is the last one.
    uint8_t *r = list.records[list.count - 1];
    uint16_t capacity = (uint16_t)(r[6] | r[7] << 8);
    EXPECT_EQ(capacity, colours == 6 ? 64 : 76) << colours;
    // The last table byte carries its own count, 30 or 35, which shows that the whole table was
    // copied.
    EXPECT_EQ(r[28 + 5 * colours - 1], 5 * colours);
  }
}

TEST_F(FilterTest, ShortAndUnknownEntriesAreReported) {
  std::vector<uint8_t> shadow(8, 0);  // a drop shadow needs 28 bytes
  std::vector<uint8_t> odd(8, 0);
  odd[0] = 9;
  Analize({shadow, odd});
  EXPECT_TRUE(host.logged(1, "filter 0 of kind 0 is too short"));
  EXPECT_TRUE(host.logged(1, "ixa_filter_list_analize unknown filter type(9)"));
  // Bytes 2 and 3 give the end as 200, little-endian, in a block of 8 bytes.
  uint8_t bad[8] = {3, 0, 200, 0, 0, 0, 0, 0};  // three filters, end past the block
  ixa_filter_list_analize(&list, bad, sizeof bad);
  EXPECT_TRUE(host.logged(1, "runs past its place record"));
}

TEST_F(FilterTest, SetHsvReplacesOrKeeps) {
  ixa_filter_list_add(&list, IXA_FILTER_DROP_SHADOW);
  ixa_filter_list_add(&list, IXA_FILTER_HSV);
  ixa_filter_list_set_hsv(&list, 10, 20, 30, true);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.records[1][0], IXA_FILTER_HSV) << "an existing hsv record keeps the list unchanged";
  ixa_filter_list_clear(&list);
  ixa_filter_list_add(&list, IXA_FILTER_MATRIX);
  ixa_filter_list_add(&list, IXA_FILTER_MATRIX);
  // The count stays at 2, as one matrix is turned into the hsv record.
  ixa_filter_list_set_hsv(&list, 10, 20, 30, false);
  EXPECT_EQ(list.records[0][0], IXA_FILTER_MATRIX);
  EXPECT_EQ(list.records[1][0], IXA_FILTER_HSV) << "the second plain colour matrix is replaced";
  uint8_t out[16];
  EXPECT_EQ(ixa_filter_list_get_data(&list, IXA_FILTER_HSV, out), 0);
  float hue;
  memcpy(&hue, out + 4, 4);
  EXPECT_EQ(hue, 10.0f);
  EXPECT_EQ(ixa_filter_list_get_data(&list, IXA_FILTER_HSV_MONO, out), IXA_E_ID);
  // Even when no record of the kind is found, the kind is written to the output.
  EXPECT_EQ(out[0], IXA_FILTER_HSV_MONO);
  const uint8_t mono[16] = {IXA_FILTER_HSV_MONO};
  ixa_filter_list_set_data(&list, mono);
  // Setting data of a kind the list lacks appends a record, here the third.
  EXPECT_EQ(list.count, 3);
  EXPECT_TRUE(list.flags & IXA_FILTER_LIST_SET_DATA);
}

}  // namespace
