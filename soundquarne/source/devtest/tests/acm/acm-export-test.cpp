// The appeal-card message exporter: its line breaking and placement over
// boxes of known size, the split of code page 932 texts, and the export of
// the demo cards with the game's first font into bitmap files that read
// back at the picture's size, nothing without cards, and a log line for
// every file an unwritable folder refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devtest-acm-export.h"
#include "font/font-data-fixture.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal.h"
#include "kzm-property.h"
#include "player-demo.h"
#include "support/devtest-core.h"
#include "ui-font.h"

namespace {

using TeldaneTest::kAcmHeight;
using TeldaneTest::kAcmPixels;
using TeldaneTest::kAcmWidth;

// Every printable code a box 8 wide and 10 high, one pixel right of the
// pen and reaching the baseline, advancing 10; 'h' half covered; '?' no
// glyph; a space an advance without coverage.
class BoxGlyphs : public TeldaneTest::AcmGlyphSource {
 public:
  BoxGlyphs() {
    std::fill(full_, full_ + sizeof full_, 64);
    std::fill(half_, half_ + sizeof half_, 32);
  }
  int32_t LineHeight() const override { return 14; }
  int32_t Ascent() const override { return 11; }
  bool GetGlyph(uint32_t code, TeldaneTest::AcmGlyph *glyph) override {
    if (code == '?') return false;
    *glyph = {10, 1, 10, 8, 10, code == ' ' ? nullptr : code == 'h' ? half_ : full_};
    return true;
  }

 private:
  uint8_t full_[8 * 10], half_[8 * 10];
};

struct LitBox {
  int32_t left, top, right, bottom, count;
};

LitBox Lit(const std::vector<uint32_t> &pixels) {
  LitBox box = {kAcmWidth, kAcmHeight, -1, -1, 0};
  for (int32_t y = 0; y < kAcmHeight; ++y)
    for (int32_t x = 0; x < kAcmWidth; ++x) {
      if (pixels[(size_t)y * kAcmWidth + x] == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
             box.count + 1};
    }
  return box;
}

std::vector<uint32_t> Render(TeldaneTest::AcmGlyphSource *glyphs, const char *text) {
  uint32_t codes[TeldaneTest::kAcmMaxCodes];
  std::vector<uint32_t> pixels(kAcmPixels, 0xDEADBEEFu);
  TeldaneTest::RenderAcmMessage(glyphs, codes, TeldaneTest::SplitAcmCodes(text, codes, 1024), pixels.data());
  return pixels;
}

TEST(AcmLayoutTest, LinesAreCentredBrokenAtTheEdgeAndCut) {
  BoxGlyphs glyphs;
  const struct {
    const char *text;
    LitBox lit;
  } cases[] = {
      {"", {kAcmWidth, kAcmHeight, -1, -1, 0}},
      // one line of one box: the margins are (156 - 10) / 2 and (54 - 14) / 2
      {"A", {74, 21, 81, 30, 80}},
      {"A\nB", {74, 14, 81, 37, 160}},
      {"A\tB", {69, 21, 86, 30, 160}},   // a tab takes no room
      {"A?B", {69, 21, 86, 30, 160}},    // nor a code without a glyph
      {"A B", {64, 21, 91, 30, 160}},    // a space takes room and draws nothing
      // sixteen boxes are 160 wide: the sixteenth starts the second line
      {"AAAAAAAAAAAAAAAA", {4, 14, 151, 37, 1280}},
      // five lines are 70 high: the first line's top is cut off
      {"A\nA\nA\nA\nA", {74, 0, 81, 53, 8 * 3 + 80 * 3 + 8 * 5}},
  };
  for (const auto &c : cases) {
    const LitBox lit = Lit(Render(&glyphs, c.text));
    EXPECT_EQ(lit.left, c.lit.left) << c.text;
    EXPECT_EQ(lit.top, c.lit.top) << c.text;
    EXPECT_EQ(lit.right, c.lit.right) << c.text;
    EXPECT_EQ(lit.bottom, c.lit.bottom) << c.text;
    EXPECT_EQ(lit.count, c.lit.count) << c.text;
  }
  // The wrapped line starts at the left margin in the drawing pass too.
  const std::vector<uint32_t> wrapped = Render(&glyphs, "AAAAAAAAAAAAAAAA");
  EXPECT_NE(wrapped[28 * kAcmWidth + 4], 0u);
  EXPECT_EQ(wrapped[28 * kAcmWidth + 14], 0u);
}

TEST(AcmLayoutTest, CoverageIsTheAlphaOfABlackPixel) {
  BoxGlyphs glyphs;
  const std::vector<uint32_t> full = Render(&glyphs, "A"), half = Render(&glyphs, "h");
  EXPECT_EQ(full[21 * kAcmWidth + 74], 0xFF000000u);
  EXPECT_EQ(half[21 * kAcmWidth + 74], 127u << 24);
}

TEST(AcmLayoutTest, ShiftJisTextSplitsIntoCharacters) {
  const struct {
    const char *text;
    size_t capacity;
    std::vector<uint32_t> codes;
  } cases[] = {
      {"a\x82\xa0" "b", 8, {'a', 0x82A0, 'b'}},
      {"\x88\x9f\n\xfc\x40", 8, {0x889F, '\n', 0xFC40}},
      {"x\x82", 8, {'x', 0x82}},  // a lead byte without its trail stays one byte
      {"\xa0\xb1", 8, {0xA0, 0xB1}},  // half-width kana are single bytes
      {"abcdef", 3, {'a', 'b', 'c'}},
  };
  for (const auto &c : cases) {
    uint32_t codes[8] = {};
    const size_t count = TeldaneTest::SplitAcmCodes(c.text, codes, c.capacity);
    EXPECT_EQ(std::vector<uint32_t>(codes, codes + count), c.codes) << c.text;
  }
}

std::string ReadHostFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Field32(const std::string &bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= (uint32_t)(uint8_t)bytes[at + i] << (8 * i);
  return value;
}

size_t Count(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The demo card file read, the game's first font installed, the guide
// texts of the first two message rows sample lines, a fresh folder.
class AcmExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fontBytes_ = ui_test::FontFileBytes("0000");
    ASSERT_FALSE(fontBytes_.empty());
    DWORD faces = 0;
    fontResource_ = AddFontMemResourceEx(fontBytes_.data(), (DWORD)fontBytes_.size(), nullptr, &faces);
    ASSERT_NE(fontResource_, nullptr);
    static const GameRuleHooks hooks = [] {
      GameRuleHooks rules{};
      rules.guide_text = [](int32_t number) -> const char * {
        return number == 76 ? "A wide message that runs over the edge of its picture" : "Cheers!";
      };
      return rules;
    }();
    SetGameRuleHooks(&hooks);
    CreateAllGameData();
    folder_ = folderHolder_.path() + "/";
  }
  void TearDown() override {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    if (fontResource_) RemoveFontMemResourceEx(fontResource_);
  }
  static void ReadCards(const std::string &file) {
    std::vector<uint64_t> memory(1u << 18);
    property doc = property_mem_read(file.data(), (uint32_t)file.size(), 0x17, memory.data(),
                                     (uint32_t)(memory.size() * 8));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardDocument(doc));
    property_destroy(doc);
  }
  std::string Slot(int32_t index, char slot) const {
    char name[32];
    std::snprintf(name, sizeof name, "acm/%03d%c_acm.bmp", (int)index, slot);
    return folder_ + name;
  }

  std::vector<uint8_t> fontBytes_;
  HANDLE fontResource_ = nullptr;
  kzm_test::host_folder folderHolder_{"devtest-acm"};
  std::string folder_;
};

TEST_F(AcmExportTest, EveryDemoCardsSlotsBecomeBitmapsOfThePicturesSize) {
  ReadCards(appeal_card_file_demo());
  const int32_t cards = GetAppealCardCount();
  ASSERT_GT(cards, 1);
  TeldaneTest::AcmFontGlyphs glyphs;
  ASSERT_TRUE(glyphs.Valid());
  EXPECT_EQ(TeldaneTest::ExportAppealCardMessages(folder_, &glyphs), cards * 8);
  for (int32_t index = 0; index < cards; ++index)
    for (char slot = 'a'; slot <= 'h'; ++slot) {
      const std::string bytes = ReadHostFile(Slot(index, slot));
      ASSERT_EQ(bytes.size(), 54u + kAcmPixels * 4) << Slot(index, slot);
      EXPECT_EQ(bytes.substr(0, 2), "BM");
      EXPECT_EQ(Field32(bytes, 18), 156u);
      EXPECT_EQ(Field32(bytes, 22), 54u);
      EXPECT_EQ(Field32(bytes, 28) & 0xFFFF, 32u);
    }
  EXPECT_FALSE(std::filesystem::exists(Slot(cards, 'a')));
  // Black text in the alpha channel; the long message is broken into two
  // lines, so the picture's top and bottom rows stay clear.
  const std::string wide = ReadHostFile(Slot(0, 'a'));
  bool lit = false;
  for (size_t at = 54; at < wide.size(); at += 4) {
    EXPECT_EQ(Field32(wide, at) & 0xFFFFFF, 0u);
    lit = lit || Field32(wide, at) != 0;
  }
  EXPECT_TRUE(lit);
  for (size_t x = 0; x < (size_t)kAcmWidth; ++x) {
    EXPECT_EQ(Field32(wide, 54 + x * 4), 0u);
    EXPECT_EQ(Field32(wide, 54 + ((size_t)(kAcmHeight - 1) * kAcmWidth + x) * 4), 0u);
  }
  // The card's own texts are not exported.
  EXPECT_EQ(ReadHostFile(Slot(1, 'b')), ReadHostFile(Slot(0, 'b')));
}

TEST_F(AcmExportTest, WithoutCardsNothingIsWrittenAndTheTestEndsOnItsSecondFrame) {
  ReadCards("<appeal_card_data></appeal_card_data>");
  ASSERT_EQ(GetAppealCardCount(), 0);
  TeldaneTest::ApealCardMessageExporter exporter(folder_);
  exporter.Init(false, 0);
  EXPECT_FALSE(exporter.Update(false, 0));
  EXPECT_TRUE(exporter.Update(false, 0));
  exporter.Term();
  EXPECT_TRUE(std::filesystem::is_empty(folderHolder_.path()));
}

TEST_F(AcmExportTest, AnUnwritableFolderLogsEverySkippedFileAndGoesOn) {
  ReadCards(appeal_card_file_demo());
  const int32_t cards = GetAppealCardCount();
  std::ofstream(folder_ + "acm") << "a file where the folder should be";
  devtest_test::Core().reset_logged();
  TeldaneTest::AcmFontGlyphs glyphs;
  EXPECT_EQ(TeldaneTest::ExportAppealCardMessages(folder_, &glyphs), 0);
  ASSERT_TRUE(devtest_test::Core().wait_logged("0 appeal-card message pictures written"));
  const std::string logged = devtest_test::Core().logged();
  EXPECT_EQ(Count(logged, "cannot be written, skipped"), (size_t)cards * 8);
  EXPECT_NE(logged.find("\"" + Slot(cards - 1, 'h') + "\" cannot be written, skipped"), std::string::npos);
}

}  // namespace
