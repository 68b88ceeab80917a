// What the footer and the boot scene draw on the text engine's recording
// device: the footer's credit line only in a credit mode, no aging notice
// without the auto-start mode, and the boot rows with their state texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fontset/fontset-fixture.h"
#include "gamedata-boot-check.h"
#include "print/text-system-fixture.h"
#include "tl2d-print.h"
#include "ui-boot-scene.h"
#include "ui-credit-footer.h"
#include "ui-default-font-set.h"
#include "support/partner-member.h"

namespace {

struct RenderPrint {
  std::string text;
  int32_t x, y;
  bool operator==(const RenderPrint &other) const {
    return text == other.text && x == other.x && y == other.y;
  }
};

std::vector<RenderPrint> g_renderPrints;

// The primitives of a frame's glyph draws ("DrawPrimitiveUP TRIANGLESTRIP n").
size_t GlyphPrimitives(const std::vector<std::string> &draws) {
  size_t total = 0;
  for (const std::string &draw : draws) total += std::stoul(draw.substr(draw.rfind(' ') + 1));
  return total;
}

void RecordRenderPrint(TL2D::SystemPrintContext *context, const char *text) {
  g_renderPrints.push_back({text, context->x, context->y});
}

// The text system started once for the suite with every print recorded.
using RecordedRender = ui_test::RecordedPrint<ui_test::FontSetSystem, RecordRenderPrint>;

// The footer's default set would outlive a case with chips of the suite's
// device: it goes with each case, as does the credit mode.
class OverlayRenderTest : public ui_test::SharedFontSetCase<RecordedRender> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharedFontSetCase::SetUp());
    kept_.emplace();
    g_renderPrints.clear();
  }
  void TearDown() override {
    SetCreditOption(kCreditModeNone);
    ReleaseDefaultFontSet();
    kept_.reset();
  }

 private:
  std::optional<ui_test::KeptPrintContext> kept_;
};

TEST_F(OverlayRenderTest, TheFooterDrawsItsLinesOnlyInACreditMode) {
  CCreditInfoDisplayProcess footer;
  ASSERT_TRUE(footer.Attach());
  overlay_test::ScriptPartnerMember(true, 10, "Member");
  const struct {
    int32_t mode;
    bool drawn;
  } cases[] = {{kCreditModeNone, false}, {kCreditModeCredits, true}, {kCreditModePartner, true}};
  size_t credit_primitives = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    SetCreditOption(c.mode);
    footer.Render();
    size_t primitives = GlyphPrimitives(DrawFrame());
    EXPECT_EQ(primitives > 0, c.drawn);
    // The partner line comes on top of the credit line.
    if (c.mode == kCreditModeCredits) credit_primitives = primitives;
    if (c.mode == kCreditModePartner) {
      EXPECT_GT(primitives, credit_primitives);
    }
  }
  overlay_test::ScriptPartnerMember(false, 0, "");
  // The auto-start mode is 0: frames past the first second show no notice.
  for (int frame = 0; frame < 90; ++frame) footer.Render();
  EXPECT_TRUE(g_renderPrints.empty());
}

TEST_F(OverlayRenderTest, BootRowsShowLabelStateAndText) {
  ResetBootRows();
  SetBootRowState(0, 1, nullptr);
  SetBootRowState(1, 3, "ERROR_INIT_DEVICE_TIMEOUT");
  CBootScene scene;
  scene.OnRender();
  ASSERT_EQ(g_renderPrints.size(), 12u);
  std::vector<RenderPrint> first_rows(g_renderPrints.begin(), g_renderPrints.begin() + 6);
  std::vector<RenderPrint> expected = {
      {"PARTNER BOARD", 100, 200}, {":", 380, 200}, {"OK ", 400, 200},
      {"I/O BOARD", 100, 248},     {":", 380, 248}, {"ERROR ERROR_INIT_DEVICE_TIMEOUT", 400, 248},
  };
  EXPECT_EQ(first_rows, expected);
  EXPECT_EQ(g_renderPrints[8].text, "WAITING ");
}

}  // namespace
