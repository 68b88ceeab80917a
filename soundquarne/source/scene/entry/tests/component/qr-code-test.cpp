// The card prompt's QR code: which reported URL lengths are shown, and the
// painting of a URL the symbol takes and of one it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry-components.h"
#include "support/entry-fixture.h"

namespace {

using namespace CardEntryComponent;

// Pins the reported URL lengths the prompt accepts, then paints a real texture to see which URLs
// change it. The fixture copies the texels out after each step, so the painting test compares
// whole images: blank, painted, and again after a refused URL.
TEST(QrUrlTest, AUrlLongerThanTheDevicesCopyIsRefusedNotCut) {
  const struct {
    int32_t reported;
    bool shown;
  } cases[] = {{0, false}, {-1, false}, {1, true}, {134, true}, {135, false}, {200, false}};
  for (const auto &c : cases) EXPECT_EQ(IsQrUrlShown(c.reported), c.shown) << c.reported;
}

class QrCodeTest : public entry_test::EntryTest {
 protected:
  // The texels of the prompt's texture.
  static std::vector<uint32_t> Texels(IDirect3DTexture9 *texture) {
    D3DLOCKED_RECT locked = {};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> texels;
    for (int y = 0; y < kQrImagePixels; ++y) {
      // Pitch counts bytes and may exceed the width of a row, so the row's start is found in bytes
      // before the cast to 32-bit texels.
      const uint32_t *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                                               static_cast<size_t>(y) * locked.Pitch);
      texels.insert(texels.end(), row, row + kQrImagePixels);
    }
    texture->UnlockRect(0);
    return texels;
  }
};

TEST_F(QrCodeTest, AUrlTheSymbolTakesIsPaintedAndALongerOneLeavesTheTexture) {
  CCardEntryWaitCard wait;
  ASSERT_TRUE(wait.GetQrTexture());
  IDirect3DTexture9 *texture = wait.GetQrTexture()->GetTexture();
  const std::vector<uint32_t> blank = Texels(texture);
  const std::string url = "https://ov.example/entry?qr=0123456789";
  EXPECT_TRUE(DrawEntryQrCode(texture, url.data(), static_cast<int32_t>(url.size())));
  const std::vector<uint32_t> painted = Texels(texture);
  EXPECT_NE(painted, blank);
  EXPECT_EQ(painted.front(), 0xFFFFFFFFu) << "the quiet zone";
  // Unlike the 37-character URL above, this one has kQrUrlBytes characters, more than the symbol
  // takes, so the call returns false.
  const std::string longest(kQrUrlBytes, 'u');
  EXPECT_FALSE(DrawEntryQrCode(texture, longest.data(), kQrUrlBytes));
  // Comparing with the painted image, not the blank one, also catches a refusal that clears the
  // texture first.
  EXPECT_EQ(Texels(texture), painted) << "refused: the texture as it was";
}

}  // namespace
