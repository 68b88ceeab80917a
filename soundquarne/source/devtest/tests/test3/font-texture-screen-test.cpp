// The font texture screen on the engine over a recording device: Init
// makes its one render target and the quad showing it and writes every
// kana of its five texts, none of the commands, with the background fills
// that placements, modes and commands ask for; the screen never finishes
// by itself, and Term leaves no render target nor device object.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "devtest-test3.h"
#include "tl2d-render-target.h"
#include "tl2d-running-engine-fixture.h"

namespace {

class FontTextureScreenTest : public tl2d_test::RunningEngineTest {
 protected:
  // The target clears of the trace: left, top and colour of each.
  std::vector<std::string> Fills() const {
    std::vector<std::string> fills;
    for (const std::string &line : lines) {
      if (line.rfind("Clear TARGET ", 0) != 0) continue;
      std::istringstream fields(line.substr(13));
      std::string left, top, right, bottom, colour;
      fields >> left >> top >> right >> bottom >> colour;
      fills.push_back(left + "," + top + " " + colour);
    }
    return fills;
  }
};

TEST_F(FontTextureScreenTest, InitWritesItsTextsIntoItsTargetAndTermReleasesIt) {
  const int32_t targetsBefore = TL2D::GetLiveRenderTargetCount();
  TeldaneTest::Test_QNFontTex screen;
  EXPECT_STREQ(screen.GetName(), "Test QNFontTex");
  lines.clear();
  screen.Init();
  ASSERT_TRUE(screen.HasTarget());
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targetsBefore + 1);
  ASSERT_NE(screen.Quad(), nullptr);
  // The first two flow on from each other; the third has the fill off; the
  // fourth's "@b" turns it on in black from where the text starts; the
  // reset fifth fills its given box in its "@b" red.
  const std::vector<std::string> fills = {"0,0 0x00000000", "80,0 0x00000000", "0,200 0xff000000",
                                          "0,300 0xffff0000"};
  EXPECT_EQ(Fills(), fills);
  EXPECT_EQ(TakeDrawLines().size(), 30u) << "one draw a kana, none for a command";
  EXPECT_FALSE(screen.Update()) << "it runs until its harness ends it";
  screen.Render();
  screen.Term();
  EXPECT_FALSE(screen.HasTarget());
  EXPECT_EQ(screen.Quad(), nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targetsBefore);
}

}  // namespace
