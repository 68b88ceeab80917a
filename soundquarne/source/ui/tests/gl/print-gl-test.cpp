// The system print on the headless GL executor: what a line of each kind
// puts on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/print-gl-fixture.h"
#include "ui-print.h"

namespace {

constexpr UINT kPrintWidth = 256, kPrintHeight = 64;

class PrintGlTest : public ui_test::PrintGlFixture {
 protected:
  PrintGlTest() : PrintGlFixture(kPrintWidth, kPrintHeight) {}

  // Pixels with the channel strong and the other two weak.
  static int CountOnly(const std::vector<uint32_t> &frame, int shift) {
    int n = 0;
    for (uint32_t pixel : frame) {
      bool only = true;
      for (int s = 0; s < 24; s += 8) {
        int value = static_cast<int>(pixel >> s & 0xFF);
        only &= s == shift ? value > 160 : value < 60;
      }
      n += only;
    }
    return n;
  }
};

TEST_F(PrintGlTest, AMissingBitmapShowsItsNameInRed) {
  PrintTextFont(8, 8, {1, 1, 1, 1}, kPrintSpriteFont, "%s", "nobitmap");
  std::vector<uint32_t> frame = Render();
  EXPECT_GT(CountOnly(frame, 16), 40);  // red
  PrintTextFont(8, 8, {0, 1, 0, 1}, 0, "%s", "green");
  frame = Render();
  EXPECT_EQ(CountOnly(frame, 16), 0);
  EXPECT_GT(CountOnly(frame, 8), 40);
}

}  // namespace
