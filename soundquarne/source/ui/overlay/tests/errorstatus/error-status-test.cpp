// The error status box: which row a status or a credit-library name shows,
// where each line is drawn in both layouts, the partner board told once
// per status, and the region's table and hints.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fontset/fontset-fixture.h"
#include "gamehelper-cabinet.h"
#include "ov3-control.h"
#include "print/text-system-fixture.h"
#include "suite/once-per-suite.h"
#include "tl2d-print.h"
#include "tl2d-sprite.h"
#include "ui-error-status.h"
#include "ui-partner-error.h"
#include "words/sjis.h"

namespace {

struct Printed {
  std::string text;
  int32_t x, y;
  bool operator==(const Printed &other) const {
    return text == other.text && x == other.x && y == other.y;
  }
};

std::vector<Printed> g_printed;
std::vector<std::string> g_told;
// The online client's status words, or a failed query.
bool g_serviceAnswers = true;
int32_t g_serviceWords[3];

void RecordPrint(SystemPrintContext *context, const char *text) {
  g_printed.push_back({text, context->x, context->y});
}
void RecordPartner(const char *code_text) { g_told.push_back(code_text); }

// The text system started once for the suite with every print recorded;
// each case's own status box, and the print context back as the case
// found it.
class ErrorStatusTest
    : public ui_test::OncePerSuite<ui_test::RecordedPrint<ui_test::FontSetTest, RecordPrint>> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OncePerSuite::SetUp());
    ASSERT_NE(GetSystemPrintContext(), nullptr);
    kept_.emplace();
    SetPartnerErrorSink(RecordPartner);
    g_printed.clear();
    g_told.clear();
    g_serviceAnswers = true;
    g_serviceWords[0] = g_serviceWords[1] = g_serviceWords[2] = 0;
    SetRegion(2);  // English
    status_.Create(0);
    status_.SetVisible(true);
  }
  void TearDown() override {
    SetPartnerErrorSink(nullptr);
    kept_.reset();
  }
  static void SetRegion(int32_t region) { ProcessCabinetQueryCache()->softRegion = region; }

  // The lines one draw prints, and how many background sprites it asked for.
  std::vector<Printed> DrawOnce(int32_t *sprites = nullptr) {
    TL2D::SpritePools *pools = TL2D::GetSpritePools();
    TL2D::ResetDrawSprites(pools);
    g_printed.clear();
    status_.Draw();
    if (sprites) *sprites = pools->perFrameCount;
    return g_printed;
  }

  CErrorStatus status_;

 private:
  std::optional<ui_test::KeptPrintContext> kept_;
};

}  // namespace

// The tests stand in for the online client's status query.
extern "C" int32_t ov3_query(uint32_t cmd, const char *, void *out, int32_t size) {
  if (cmd != 16 || !g_serviceAnswers || size < 12) return -1;
  std::memcpy(out, g_serviceWords, 12);
  return 12;
}

namespace {

TEST_F(ErrorStatusTest, RaisingTheShownStatusAgainChangesNothing) {
  EXPECT_TRUE(status_.SetStatus(7, 3));
  EXPECT_FALSE(status_.SetStatus(7, 3));
  EXPECT_EQ(g_told, std::vector<std::string>{"5-2000-0003"});
  EXPECT_STREQ(status_.GetLine(CErrorStatus::kCodeLine).GetText(), "5-2000-0003");
  // A status without a code tells nobody; one out of range is ignored.
  EXPECT_TRUE(status_.SetStatus(27, 0));
  EXPECT_TRUE(status_.SetStatus(0, 0));
  EXPECT_TRUE(status_.SetStatus(34, 0));
  EXPECT_EQ(status_.GetStatus(), 27);
  EXPECT_EQ(g_told.size(), 1u);
}

TEST_F(ErrorStatusTest, CreditLibraryNamesChooseTheirRows) {
  struct Case {
    const char *name;
    int32_t status;
  } cases[] = {{"COMRT", 7},     {"COMSERV", 8},    {"NETFACIL", 15}, {"PCONFIRM", 16},
               {"NETOTHER", 17}, {"COMSSL", 17},    {"REVPCBT", 18},  {"APSMAINT", 24},
               {"comrt", 17},    {"", 17},          {nullptr, 17}};
  for (const Case &c : cases) EXPECT_EQ(StatusFromName(c.name), c.status) << (c.name ? c.name : "null");
  EXPECT_TRUE(status_.SetStatusByName("NETOTHER", 42));
  EXPECT_STREQ(status_.GetLine(CErrorStatus::kCodeLine).GetText(), "5-2013-0042");
  EXPECT_TRUE(status_.SetStatusByName("COMAPS", 7));
  EXPECT_TRUE(status_.SetStatusByName("COMSSL", 9));
  EXPECT_STREQ(status_.GetLine(CErrorStatus::kCodeLine).GetText(), "5-2013-0009");
}

TEST_F(ErrorStatusTest, AnUnknownNameIsBlankOnlyWhileTheServiceReports2012) {
  g_serviceWords[1] = 2012;
  EXPECT_EQ(StatusFromName("SOMETHING"), kStatusBlank);
  g_serviceWords[1] = 2011;
  EXPECT_EQ(StatusFromName("SOMETHING"), kStatusOtherNetwork);
  g_serviceAnswers = false;
  EXPECT_EQ(StatusFromName("SOMETHING"), kStatusOtherNetwork);

  g_serviceAnswers = true;
  g_serviceWords[1] = 2012;
  ASSERT_TRUE(status_.SetStatusByName("SOMETHING", 5));
  int32_t sprites = 0;
  std::vector<Printed> empty_lines = {{"", 267, 590}, {"", 267, 615}};
  EXPECT_EQ(DrawOnce(&sprites), empty_lines);
  EXPECT_EQ(sprites, 1);
  EXPECT_TRUE(g_told.empty());
}

TEST_F(ErrorStatusTest, TheErrorLayoutDrawsCodeDetailsAndBothHints) {
  ASSERT_TRUE(status_.SetStatus(8, 1));
  int32_t sprites = 0;
  std::vector<Printed> drawn = DrawOnce(&sprites);
  EXPECT_EQ(sprites, 1);
  std::vector<Printed> expected = {
      {"Unable to connect to central server", 267, 590},
      {"5-2002-0001", 267, 615},
      {ui_test::Sjis("・Check that power is reaching "), 195, 641},
      {ui_test::Sjis("　all network devices between the router"), 195, 663},
      {ui_test::Sjis("　and the Internet cable."), 195, 685},
      {ui_test::Sjis("・Please check all connections on devices"), 195, 707},
      {ui_test::Sjis("　between the router and the Internet cable."), 195, 729},
      {"TEST BUTTON    = TEST MODE", 186, 781},
      {"SERVICE BUTTON = GAME MODE (STANDBY)", 186, 803},
  };
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(status_.GetFirstHint(), kHintTest);
  EXPECT_EQ(status_.GetSecondHint(), kHintStandby);

  // One hint alone sits on the first hint row.
  ASSERT_TRUE(status_.SetStatus(12, 0));
  drawn = DrawOnce();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn.back(), (Printed{"TEST BUTTON    = TEST MODE", 186, 781}));
}

TEST_F(ErrorStatusTest, TheNoticeLayoutDrawsTitleAndLinesOnly) {
  ASSERT_TRUE(status_.SetStatus(27, 0));
  EXPECT_EQ(status_.GetLayout(), kNoticeLayout);
  std::vector<Printed> expected = {
      {"Offline Mode", 195, 590},
      {"Orvane pass/Orvane service", 195, 620},
      {"is currently unavailable.", 195, 642},
  };
  EXPECT_EQ(DrawOnce(), expected);
}

TEST_F(ErrorStatusTest, NothingIsDrawnHiddenOrBeforeAStatus) {
  int32_t sprites = 0;
  EXPECT_TRUE(DrawOnce(&sprites).empty());
  EXPECT_EQ(sprites, 0);
  ASSERT_TRUE(status_.SetStatus(1, 0));
  status_.SetVisible(false);
  EXPECT_TRUE(DrawOnce(&sprites).empty());
  EXPECT_EQ(sprites, 0);
  EXPECT_FALSE(status_.GetLine(CErrorStatus::kTitleLine).IsVisible());
}

TEST_F(ErrorStatusTest, RegionJTakesTheJapaneseTableAndHints) {
  SetRegion(0);
  ASSERT_TRUE(status_.SetStatus(7, 0));
  EXPECT_EQ(status_.GetLine(CErrorStatus::kTitleLine).GetText(), ui_test::Sjis("ルーターと通信できません"));
  EXPECT_EQ(status_.GetLine(CErrorStatus::kFirstHintLine).GetText(),
            ui_test::Sjis("テストボタンを押すとテストモードに移行します"));
  // The maintenance rows keep their English texts; row 19 has no hint.
  ASSERT_TRUE(status_.SetStatus(24, 0));
  EXPECT_STREQ(status_.GetLine(CErrorStatus::kTitleLine).GetText(), "Offline for server maintenance");
  ASSERT_TRUE(status_.SetStatus(19, 0));
  EXPECT_EQ(status_.GetFirstHint(), kHintNone);
  SetRegion(2);
  EXPECT_EQ(status_.GetFirstHint(), kHintTest);
}

}  // namespace
