/*
 * Tests how QR texts are requested from the board, stored and turned into symbols. SetUp sets two
 * positions and runs the cycle that sends both requests, so each test starts with two requests in
 * flight and may have to discard those frames with Written first. Answers then arrive by position,
 * counted from 1, while the store is read by index, counted from 0. A barcode scanner reads the
 * stored modules back, independently of the encoder.
 */
#include <gtest/gtest.h>
#include <zbar.h>

#include "device-fixture.h"

namespace mirt_test {
using namespace zbar;
namespace {

const std::string kAddress = "https://example.test/play?cab=0042&pos=1";

// Decodes the stored modules (bottom row first) as a picture with a quiet
// zone, the way the game shows them.
std::string DecodeModules(const Bytes &modules, int width) {
  const int scale = 4, quiet = 4 * scale;
  const int side = width * scale + 2 * quiet;
  Bytes picture((size_t)side * side, 0xFF);
  for (int y = 0; y < width * scale; ++y)
    for (int x = 0; x < width * scale; ++x)
      picture[(size_t)(y + quiet) * side + x + quiet] = modules[(size_t)(width - 1 - y / scale) * width + x / scale];
  zbar_image_scanner_t *scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t *image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, side, side);
  // No cleanup handler is given, so the pixels stay owned by picture, which has to outlive the
  // image.
  zbar_image_set_data(image, picture.data(), picture.size(), nullptr);
  std::string text;
  // Zero means no symbol and a negative result an error; both leave text empty. The symbol's data
  // belongs to the image and is copied before the image is destroyed.
  if (zbar_scan_image(scanner, image) > 0) text = zbar_symbol_get_data(zbar_image_first_symbol(image));
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return text;
}

class QrData : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    device->store.SetPlayerCount(2);
    device->requestCode.QueueRequests();
    Cycle();
  }
  void AnswerText(uint8_t position, const std::string &text, uint8_t flags = 0) {
    Answer(112, position, Bytes(text.begin(), text.end()), flags);
  }
};

TEST_F(QrData, OneRequestPerPositionInOneCycle) {
  std::vector<Bytes> requests = Written(112);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], (Bytes{0x53, 0x00, 0x01, 112, 0x00, 113, 0x59}));
  EXPECT_EQ(requests[1][2], 2);
  // Unanswered requests repeat every 5 seconds, without end.
  Cycle(499);
  // The sending cycle in SetUp counts as the first of 500 cycles of 10 ms, hence 499 here. The
  // following 1500 cycles hold three rounds for two positions, six frames.
  EXPECT_EQ(Written(112).size(), 2u);
  Cycle(1500);
  EXPECT_EQ(Written(112).size(), 6u);
}

TEST_F(QrData, AnswerStoresTextAndSymbol) {
  Written();
  AnswerText(1, kAddress);
  mirt::DeviceDataStore &store = device->store;
  EXPECT_EQ(store.QrText(0), Bytes(kAddress.begin(), kAddress.end()));
  int width = store.QrWidth(0);
  ASSERT_GE(width, 21);
  // QR symbols are 21, 25, 29 and so on modules wide, four more for each version.
  EXPECT_EQ((width - 17) % 4, 0);
  Bytes modules = store.QrModules(0);
  ASSERT_EQ(modules.size(), (size_t)width * width);
  // The first stored row is the bottom row: the finder's last row, then
  // its light separator.
  EXPECT_EQ(Bytes(modules.begin(), modules.begin() + 7), Bytes(7, 0x00));
  EXPECT_EQ(modules[7], 0xFF);
  // The top row (stored last) starts with the top-left finder's top edge.
  EXPECT_EQ(Bytes(modules.end() - width, modules.end() - width + 7), Bytes(7, 0x00));
  EXPECT_EQ(DecodeModules(modules, width), kAddress);
  EXPECT_EQ(store.QrWidth(1), 0);
  EXPECT_EQ(device->requestCode.InFlightCount(), 1u);
  Cycle(1000);
  EXPECT_EQ(Written(112).size(), 2u) << "only position 2 is asked again";
}

TEST_F(QrData, ZeroByteEndsTheEncodedTextButStaysInTheStoredOne) {
  std::string text = "ABC";
  text.push_back('\0');
  AnswerText(2, text);
  EXPECT_EQ(device->store.QrText(1).size(), 4u);
  EXPECT_EQ(DecodeModules(device->store.QrModules(1), device->store.QrWidth(1)), "ABC");
}

struct IgnoredCase {
  const char *name;
  uint8_t position;
  std::string text;
};

void PrintTo(const IgnoredCase &c, std::ostream *out) { *out << c.name; }

class QrIgnored : public QrData, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(QrIgnored, ChangesNothingAndTheRequestContinues) {
  AnswerText(GetParam().position, GetParam().text);
  for (int index = 0; index < 2; ++index) {
    EXPECT_TRUE(device->store.QrText(index).empty());
    EXPECT_EQ(device->store.QrWidth(index), 0);
  }
  EXPECT_EQ(device->requestCode.InFlightCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, QrIgnored,
                         ::testing::Values(IgnoredCase{"OneByte", 1, "x"}, IgnoredCase{"PositionZero", 0, kAddress},
                                           IgnoredCase{"PositionAboveCount", 3, kAddress},
                                           IgnoredCase{"PositionFar", 200, kAddress}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QrData, EncodingFailureKeepsTheOldSymbol) {
  AnswerText(1, kAddress);
  Bytes before = device->store.QrModules(0);
  // The first answer ended the request for position 1, so a new one has to be in flight before the
  // next answer can count.
  device->requestCode.QueueRequests();
  Cycle();
  // The explicit length keeps the leading zero byte. It ends the encoded text before its first
  // character, so there is nothing to encode: the new text is stored while the old symbol stays.
  AnswerText(1, std::string("\0z", 2));
  EXPECT_EQ(device->store.QrText(0), (Bytes{0, 'z'}));
  EXPECT_EQ(device->store.QrModules(0), before);
}

TEST_F(QrData, RefusedRequestWaitsForTheLink) {
  Written();
  Answer(112, 1, {}, 0x01);
  EXPECT_EQ(device->requestCode.RetryCount(), 1u);
  LinkUp();
  Written();
  Cycle();
  std::vector<Bytes> again = Written(112);
  // Just the refused position goes out again; the request for position 2 is still in flight and
  // not yet due.
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0][2], 1);
  EXPECT_EQ(device->requestCode.RetryCount(), 0u);
}

}  // namespace
}  // namespace mirt_test
