// The QR texture on the recording device and on the headless GL device:
// the symbol's place and size in the rectangle, the white around it, the
// texels outside it kept, the failures with their warnings and the
// texture untouched, and the painted texture scanned back to the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "kzm-test-core.h"
#include "qr-reader.h"
#include "tl2d-qr-texture.h"
#include "tl2d-qr.h"

namespace {

// The old value is neither of the two painted colours, so a texel that was left alone can be told
// from one painted white or black.
constexpr uint32_t kOld = 0x12345678u, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
constexpr UINT kSide = 256;

struct Texels {
  std::vector<uint32_t> values;
  uint32_t at(int x, int y) const { return values[y * kSide + x]; }
};

// Runs each test once per device kind on a 256 x 256 texture filled with kOld. The managed pool
// lets the tests lock the texture directly, and the log is cleared last, so Logged sees only what
// the test itself caused.
class QrTextureTest : public ::testing::TestWithParam<d3d9lite::ExecutorKind> {
 protected:
  void SetUp() override {
    d3d9lite::DeviceConfig config;
    config.executor = GetParam();
    config.back_buffer_width = config.back_buffer_height = kSide;
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr),
              D3D_OK);
    Fill(kOld);
    core_.reset_logged();
  }
  // A failed assertion in SetUp returns early and may leave either pointer null, hence the checks.
  // The texture is released before the device that made it.
  void TearDown() override {
    if (texture_) texture_->Release();
    if (device_) device_->Release();
  }
  void Fill(uint32_t value) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < kSide; ++y) {
      // Rows are stepped by Pitch, in bytes, since a locked row may be longer than its 256 x 4
      // bytes of texels.
      auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < kSide; ++x) row[x] = value;
    }
    texture_->UnlockRect(0);
  }
  Texels Read() {
    Texels t;
    D3DLOCKED_RECT locked;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(texture_->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < kSide; ++y) {
      auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch);
      t.values.insert(t.values.end(), row, row + kSide);
    }
    texture_->UnlockRect(0);
    return t;
  }
  // The default side is the smallest that is accepted: 33 modules of 6 texels plus 24 of white on
  // both sides, 198 + 48 = 246. The text is copied without a terminator, and `length` carries its
  // full size even where the copy is cut to the field.
  QrTextureParams Params(const std::string &text, uint32_t width = 246, uint32_t height = 246) {
    QrTextureParams p;
    std::memset(&p, 0, sizeof p);
    p.texture = texture_;
    p.width = width;
    p.height = height;
    p.scale = 6;
    std::memcpy(p.text, text.data(), text.size() < sizeof p.text ? text.size() : sizeof p.text);
    p.length = (int32_t)text.size();
    return p;
  }
  // The module at each module centre of the 33 x 33 symbol at (left, top).
  static qr_test::Matrix Modules(const Texels &t, int left, int top) {
    qr_test::Matrix m(33 * 33);
    // Column 32 with left at 24 samples texel 24 + 192 + 3 = 219, inside the last module's 216 to
    // 221. Any colour but kBlack reads as a light module.
    for (int row = 0; row < 33; ++row)
      for (int col = 0; col < 33; ++col) m[row * 33 + col] = t.at(left + col * 6 + 3, top + row * 6 + 3) == kBlack;
    return m;
  }
  bool Logged(const std::string &text) { return core_.logged().find(text) != std::string::npos; }

  kzm_test::booted_core core_;
  IDirect3DDevice9 *device_ = nullptr;
  IDirect3DTexture9 *texture_ = nullptr;
};

std::string Text(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += (char)('A' + i % 26);
  return text;
}

TEST_P(QrTextureTest, TheSymbolSitsInsideItsWhiteBorder) {
  const std::string text = Text(78);
  QrTextureParams p = Params(text);
  ASSERT_TRUE(QRTex::CreateQRCodeTexture(&p));
  Texels t = Read();
  // The symbol covers texels 24 to 221, so 23 and 222 are the innermost white lines and 0 and 245
  // the outermost.
  for (int i = 0; i < 246; ++i) {
    for (int border : {0, 23, 222, 245}) {
      EXPECT_EQ(t.at(i, border), kWhite) << i << "," << border;
      EXPECT_EQ(t.at(border, i), kWhite) << border << "," << i;
    }
    EXPECT_EQ(t.at(i, 246), kOld);  // below and right of the rectangle
    EXPECT_EQ(t.at(246, i), kOld);
  }
  EXPECT_EQ(t.at(24, 24), kBlack);  // the finders' corners
  EXPECT_EQ(t.at(221, 24), kBlack);
  EXPECT_EQ(t.at(24, 221), kBlack);
  qr_test::Matrix expected(33 * 33);
  ASSERT_EQ(QrEncodeBytes(expected.data(), reinterpret_cast<const uint8_t *>(text.data()), 78, 4, kQrLevelL), kQrOk);
  EXPECT_EQ(Modules(t, 24, 24), expected);
  // The whole texture goes to the scanner, with the kOld texels counted as light. Scale 1 is
  // enough because a module is already six texels wide.
  std::vector<uint8_t> dark(kSide * kSide);
  for (size_t i = 0; i < dark.size(); ++i) dark[i] = t.values[i] == kBlack;
  EXPECT_EQ(qr_test::Scan(dark.data(), kSide, 1), text);
  EXPECT_TRUE(Logged("QR_VERSION 4"));
}

TEST_P(QrTextureTest, AShortTextIsStillDrawnAtVersionFour) {
  QrTextureParams p = Params("HELLO");
  ASSERT_TRUE(QRTex::CreateQRCodeTexture(&p));
  // Five bytes fit version 1, and that is the version logged, yet the modules below match a
  // version 4 symbol. At version 1 it would be 21 x 6 = 126 texels wide instead of 198.
  EXPECT_TRUE(Logged("QRTex::CreateQRCodeTexture(): QR_VERSION 1"));
  qr_test::Matrix expected(33 * 33);
  ASSERT_EQ(QrEncodeBytes(expected.data(), reinterpret_cast<const uint8_t *>("HELLO"), 5, 4, kQrLevelL), kQrOk);
  EXPECT_EQ(Modules(Read(), 24, 24), expected);
}

TEST_P(QrTextureTest, AnOddTexelGoesToTheRightAndTheRectangleMayMove) {
  QrTextureParams p = Params("HELLO", 247, 246);
  p.x = 5;
  p.y = 3;
  ASSERT_TRUE(QRTex::CreateQRCodeTexture(&p));
  Texels t = Read();
  // 247 - 198 leaves 49 texels of white, split 24 and 25. The symbol therefore starts at x 5 + 24
  // = 29 and ends at 226.
  EXPECT_EQ(t.at(5 + 23, 3 + 30), kWhite);
  EXPECT_EQ(t.at(5 + 24, 3 + 24), kBlack);  // 24 texels on the left
  for (int x = 5 + 222; x < 5 + 247; ++x) EXPECT_EQ(t.at(x, 3 + 100), kWhite) << x;  // 25 on the right
  EXPECT_EQ(t.at(4, 100), kOld);
  EXPECT_EQ(t.at(5 + 247, 100), kOld);
  EXPECT_EQ(t.at(100, 2), kOld);
}

TEST_P(QrTextureTest, FailuresWarnAndLeaveTheTexture) {
  // Each case misses its limit by one: 79 bytes against the 78 of version 4 at level L, and 245
  // texels against 246.
  const struct {
    std::string text;
    uint32_t width, height;
    const char *warning;
  } cases[] = {
      {Text(79), 246, 246, "QRTex::CreateQRCodeTexture(): barcode failed"},
      {"HELLO", 245, 246, "QRTex::CreateQRCodeTexture(): image width short"},
      {"HELLO", 246, 245, "QRTex::CreateQRCodeTexture(): image height short"},
  };
  for (const auto &c : cases) {
    // Cleared for each case, so that a warning from the case before can't satisfy this one.
    core_.reset_logged();
    QrTextureParams p = Params(c.text, c.width, c.height);
    EXPECT_FALSE(QRTex::CreateQRCodeTexture(&p)) << c.warning;
    EXPECT_TRUE(Logged(c.warning)) << c.warning;
    // The texture is filled only once, in SetUp, so this comparison also covers the earlier cases.
    EXPECT_EQ(Read().values, std::vector<uint32_t>(kSide * kSide, kOld)) << c.warning;
  }
  QrTextureParams p = Params("HELLO");
  p.length = -4;
  EXPECT_FALSE(QRTex::CreateQRCodeTexture(&p));
  EXPECT_TRUE(Logged("barcode gen failed -2"));
  // The length is still -4 here, so a missing texture is reported even when the text is bad too.
  // The log isn't cleared between these last calls, which works because their messages differ.
  p.texture = nullptr;
  EXPECT_FALSE(QRTex::CreateQRCodeTexture(&p));
  EXPECT_TRUE(Logged("QRTex::CreateQRCodeTexture(): no texture."));
  EXPECT_FALSE(QRTex::CreateQRCodeTexture(nullptr));
  EXPECT_TRUE(Logged("QRTex::CreateQRCodeTexture(): no set param."));
  EXPECT_EQ(Read().values, std::vector<uint32_t>(kSide * kSide, kOld));
}

// The generator's strings become the ends of the test names, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, QrTextureTest,
                         ::testing::Values(d3d9lite::ExecutorKind::Recording, d3d9lite::ExecutorKind::Gl),
                         [](const auto &info) {
                           return info.param == d3d9lite::ExecutorKind::Gl ? std::string("Gl")
                                                                           : std::string("Recording");
                         });

}  // namespace
