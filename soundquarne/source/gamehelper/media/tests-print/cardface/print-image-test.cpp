// The card face's print image: the turn from portrait to landscape, the
// bitmap checks, the mask thresholds and values, and the mask files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "device-card-printer.h"
#include "gamehelper-card-face.h"
#include "kzm-test-folder.h"

namespace {

// A 32-bit face bitmap as the render target saves it, bottom row first;
// pixel(x, y) with y counted from the top gives B, G, R.
std::vector<uint8_t> FaceBitmap(const std::function<void(int x, int y, uint8_t *bgr)> &pixel) {
  const uint32_t pixels = kCardFaceWidth * kCardFaceHeight * 4;
  std::vector<uint8_t> b(54 + pixels, 0);
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  put16(0, 0x4d42);
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, kCardFaceWidth);
  put32(22, kCardFaceHeight);
  put16(26, 1);
  put16(28, 32);
  for (int y = 0; y < kCardFaceHeight; ++y)
    for (int x = 0; x < kCardFaceWidth; ++x) {
      uint8_t *p = &b[54 + ((size_t)(kCardFaceHeight - 1 - y) * kCardFaceWidth + x) * 4];
      pixel(x, y, p);
      p[3] = 255;
    }
  return b;
}

// Print rows 0..336 grey 39, rows 337..711 grey 197 (face columns alike).
std::vector<uint8_t> TwoGreyFace() {
  return FaceBitmap([](int x, int, uint8_t *p) { p[0] = p[1] = p[2] = x < 337 ? 40 : 200; });
}

struct Converted {
  std::vector<uint8_t> image = std::vector<uint8_t>(kPrintImageBytes);
  CardFaceGrey grey;
  bool ok = false;
  explicit Converted(const std::vector<uint8_t> &bitmap)
      : ok(ConvertCardFaceBitmap(bitmap.data(), bitmap.size(), image.data(), &grey)) {}
};

TEST(CardFaceImage, OutputRowsAreTheFacesColumnsTopToBottom) {
  // The gradient face: blue is x, green is y, red marks the halves.
  Converted c(FaceBitmap([](int x, int y, uint8_t *p) {
    p[0] = (uint8_t)x;
    p[1] = (uint8_t)(y >> 2);
    p[2] = y < 536 ? 10 : 20;
  }));
  ASSERT_TRUE(c.ok);
  struct {
    int row, column;
  } samples[] = {{0, 0}, {0, 1071}, {1, 0}, {255, 600}, {711, 1071}, {400, 3}};
  for (const auto &s : samples) {
    const uint8_t *out = &c.image[((size_t)s.row * kCardFaceHeight + s.column) * 3];
    EXPECT_EQ(out[0], (uint8_t)s.row) << s.row << "," << s.column;  // x = row
    EXPECT_EQ(out[1], (uint8_t)(s.column >> 2));                    // y = column
    EXPECT_EQ(out[2], s.column < 536 ? 10 : 20);
  }
  // The image the printer gets passes its bitmap check as a 24-bit picture.
  PrintBmpFileHeader file = {0x4d42, 54u + kPrintImageBytes, 0, 0, 54};
  PrintBmpInfoHeader info = {40, kPrintCardWidth, kPrintCardHeight, 1, 24, 0};
  EXPECT_TRUE(IsValidPrintBmp(&file, &info));
}

TEST(CardFaceImage, BitmapsThatAreNotTheFaceAreRefused) {
  std::vector<uint8_t> good = TwoGreyFace();
  struct {
    const char *what;
    size_t at;
    uint32_t value;
    int bytes;
  } rows[] = {
      {"signature", 0, 0x4d43, 2}, {"pixels not at 54", 10, 60, 4}, {"width", 18, 710, 4},
      {"odd height", 22, 1071, 4}, {"planes", 26, 2, 2},            {"compressed", 30, 3, 4},
  };
  for (const auto &row : rows) {
    std::vector<uint8_t> bad = good;
    std::memcpy(&bad[row.at], &row.value, (size_t)row.bytes);
    EXPECT_FALSE(Converted(bad).ok) << row.what;
  }
  std::vector<uint8_t> short_one(good.begin(), good.end() - 1);
  EXPECT_FALSE(Converted(short_one).ok);
  EXPECT_FALSE(Converted(std::vector<uint8_t>(good.begin(), good.begin() + 20)).ok);
  EXPECT_TRUE(Converted(good).ok);
}

TEST(CardFaceImage, ThresholdsFollowTheOvercoatType) {
  Converted c(TwoGreyFace());
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.grey.histogram[39], 337u * 1072);
  EXPECT_EQ(c.grey.histogram[197], 337u * 1072);
  struct {
    int32_t type;
    float param;
    int32_t threshold;
  } rows[] = {
      {9, 0.5f, 39},  {10, 0.6f, 197}, {9, 0.0f, 0},     {11, 0.5f, 127}, {12, 2.0f, 255},
      {7, 1.0f, 118}, {8, 4.0f, 255},  {13, 0.5f, 128},
  };
  for (const auto &row : rows)
    EXPECT_EQ(GetOvercoatThreshold(row.type, row.param, c.grey), row.threshold) << row.type << " " << row.param;
}

TEST(CardFaceImage, MaskValuesByType) {
  struct {
    int32_t type;
    uint8_t grey;
    int32_t threshold;
    uint16_t value;
  } rows[] = {
      {7, 100, 100, 40000}, {7, 99, 100, 17000},  {8, 99, 100, 40000}, {10, 100, 100, 17000},
      {13, 255, 0, 65535},  {14, 0, 0, 17000},    {14, 255, 0, 65535}, {15, 128, 0, 20078},
      {16, 255, 0, 40000},  {6, 200, 0, 17000},
  };
  for (const auto &row : rows)
    EXPECT_EQ(GetOvercoatMaskValue(row.type, row.grey, row.threshold), row.value) << row.type;
}

class CardFaceMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    SetOvercoatMaskFolder(folder_.c_str());
  }
  void TearDown() override {
    SetOvercoatMaskFolder(nullptr);
  }
  std::vector<uint8_t> Read(const char *name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  kzm_test::host_folder files_{"card-face-masks"};
  std::string folder_ = files_.path();
};

TEST_F(CardFaceMaskTest, MasksAreNumberedFrom07AndWrittenBigEndianFromGridRow0) {
  Converted c(TwoGreyFace());
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(WriteOvercoatMask(0, 11, 0.5f, c.grey));
  ASSERT_TRUE(WriteOvercoatMask(23, 12, 0.5f, c.grey));
  EXPECT_FALSE(WriteOvercoatMask(24, 11, 0.5f, c.grey));
  EXPECT_FALSE(WriteOvercoatMask(-1, 11, 0.5f, c.grey));
  std::vector<uint8_t> first = Read("kmat_07.raw"), last = Read("kmat_30.raw");
  ASSERT_EQ(first.size(), 1445056u);
  ASSERT_EQ(last.size(), 1445056u);
  // Grid row 0 is print row 673 (grey 197), the last grid row print row 0.
  EXPECT_EQ(first[0], 0x9c);  // 40000
  EXPECT_EQ(first[1], 0x40);
  EXPECT_EQ(first[first.size() - 2], 0x42);  // 17000
  EXPECT_EQ(first[first.size() - 1], 0x68);
  EXPECT_EQ(last[0], 0x42);
  EXPECT_EQ(last[last.size() - 2], 0x9c);
}

TEST_F(CardFaceMaskTest, ACardWithoutItsMaskGetsNoImage) {
  std::vector<uint8_t> face = TwoGreyFace();
  RealGeneratorSlot slot;
  slot.print_image.overcoat_type = 9;
  slot.print_image.overcoat_param = 0.5f;
  slot.print_image.mask_number = 4;
  ASSERT_TRUE(BuildRealGeneratorPrintImage(&slot, face.data(), face.size()));
  EXPECT_NE(slot.print_image.image, nullptr);
  EXPECT_EQ(Read("kmat_11.raw").size(), 1445056u);

  RealGeneratorSlot unwritable;
  unwritable.print_image.overcoat_type = 9;
  unwritable.print_image.mask_number = 5;
  SetOvercoatMaskFolder((folder_ + "/missing/folder").c_str());
  EXPECT_FALSE(BuildRealGeneratorPrintImage(&unwritable, face.data(), face.size()));
  EXPECT_EQ(unwritable.print_image.image, nullptr);

  RealGeneratorSlot no_mask;  // no mask number was free
  no_mask.print_image.overcoat_type = 9;
  EXPECT_FALSE(BuildRealGeneratorPrintImage(&no_mask, face.data(), face.size()));
  RealGeneratorSlot plain;  // the printer's own finishes need no mask
  plain.print_image.overcoat_type = 6;
  EXPECT_TRUE(BuildRealGeneratorPrintImage(&plain, face.data(), face.size()));
}

}  // namespace
