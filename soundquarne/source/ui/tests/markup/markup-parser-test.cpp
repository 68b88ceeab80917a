// The markup parser against a font whose metrics follow the size: advance
// size / 2, ascent size. A command is written as "A@x,y" plus what differs
// from a plain face glyph (size 16, face 0, white, no thickness, scale 1,
// no rotation), so each case lists the whole output.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "ui-markup.h"

namespace {

using Character = FontRenderScriptParser::Character;

// Stands in for the font as the parser's metrics callback. The size is halved as an integer, so
// size 21 advances 10 and size 37 advances 18; the expected positions rest on that.
bool SizeMetrics(void *, int32_t, int32_t size, int32_t thickness, bool, uint32_t,
                 CHARMETRICS *metrics) {
  // The parser asks for the metrics of the plain face even when it draws an outline or bold, so
  // thickness never changes the layout.
  EXPECT_EQ(thickness, 0);
  metrics->cellIncX = static_cast<int16_t>(size / 2);
  metrics->ascent = size;
  metrics->height = size;
  return true;
}

std::string Describe(const Character &c) {
  char text[160];
  std::string out;
  // Anything but printable ASCII is written as its code, which shows whether two bytes were
  // joined: 0x82a0 is one glyph, 0x82 and 0xa0 are two.
  if (c.code >= 32 && c.code < 127) {
    out = std::string(1, static_cast<char>(c.code));
  } else {
    snprintf(text, sizeof text, "0x%x", c.code);
    out = text;
  }
  snprintf(text, sizeof text, "@%g,%g", c.x, c.y);
  out += text;
  if (c.face != 0) out += " f" + std::to_string(c.face);
  if (c.size != 16) out += " sz" + std::to_string(c.size);
  if (c.thickness != 0) out += " t" + std::to_string(c.thickness);
  if (c.supersampled) out += " ss";
  // A plain glyph has white in the first two entries and 0 in the other two. A shadow without a
  // colour is therefore listed as c0,0,0,0.
  if (c.color[0] != 0xFFFFFFFFu || c.color[1] != 0xFFFFFFFFu || c.color[2] || c.color[3]) {
    snprintf(text, sizeof text, " c%X,%X,%X,%X", c.color[0], c.color[1], c.color[2], c.color[3]);
    out += text;
  }
  if (c.scaleX != 1.0f || c.scaleY != 1.0f) {
    snprintf(text, sizeof text, " s%g,%g", c.scaleX, c.scaleY);
    out += text;
  }
  if (c.rotation != 0.0f) {
    snprintf(text, sizeof text, " rz%g", c.rotation);
    out += text;
  }
  return out;
}

struct Output {
  int32_t count;
  std::vector<std::string> commands;
  RECT box;
};

// One character set for each of the 16 faces. With 0 every byte is a character; with 128,
// Shift-JIS, a lead byte joins the next one.
const uint32_t kSingleByteFaces[16] = {};
const uint32_t kShiftJisFaces[16] = {128, 128, 128, 128, 128, 128, 128, 128,
                                     128, 128, 128, 128, 128, 128, 128, 128};

Output ParseText(const std::string &text, int32_t capacity = 256,
                 const uint32_t *charsets = kSingleByteFaces) {
  // The array keeps its 256 entries whatever the capacity, so a small capacity tests the parser's
  // own limit. A capacity above 256 would let it write past the end.
  std::vector<Character> array(256);
  Output out;
  // Zeroed first, so the extremes expected for a text without glyphs must come from the parser.
  out.box = {};
  out.count = FontRenderScriptParser::Parse(text.c_str(), SizeMetrics, nullptr, array.data(),
                                            capacity, &out.box, charsets);
  for (int32_t i = 0; i < out.count; i++) out.commands.push_back(Describe(array[i]));
  return out;
}

std::string Repeat(const std::string &part, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += part;
  return out;
}

// Seventeen openings save 16, 21, 22 and so on to 36, and room for sixteen loses the 16. A is
// drawn at 37; sixteen closings lead back to 21, and the seventeenth finds nothing saved and
// changes nothing. B then stands at y 16, which is 37 - 21, because both glyphs share a baseline.
std::string NestedSizes() {
  std::string text;
  for (int size = 21; size <= 37; size++) text += "[sz:" + std::to_string(size) + "]";
  return text + "A" + Repeat("[/sz]", 17) + "B";
}

struct Case {
  // Also becomes the test's name, so it must stay unique once its punctuation is replaced.
  const char *name;
  std::string text;
  std::vector<std::string> commands;
  RECT box;
};

// The inverted box of a text that draws nothing: left and top at the maximum, right and bottom at
// the minimum.
constexpr RECT kEmptyBox = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// Size 16 gives glyphs 8 wide and 16 high, and a line feed adds a gap of 2, so the next line is at
// 18. [br:10] moves down 16 + 10 = 26, and [br:] repeats that to 52. AB is 16 wide: centred on 100
// it starts at 92, right-aligned at 84. Five glyphs end at 40, so [post:32] goes on to 64. Half
// scale and pitch 3 advance 8 / 2 + 3 = 7. The box covers the face glyphs without shadow, outline
// or rotation.
const Case kCases[] = {
    {"two brackets draw one", "[[", {"[@0,0"}, {0, 0, 8, 16}},
    {"escape draws a tag as text",
     "[esc:][sz:20][/esc]",
     {"[@0,0", "s@8,0", "z@16,0", ":@24,0", "2@32,0", "0@40,0", "]@48,0"},
     {0, 0, 56, 16}},
    {"pos with one number sets both", "[pos:10]A", {"A@10,10"}, {10, 10, 18, 26}},
    {"pos with a blank second number", "[pos:10, 20]A", {"A@10,0"}, {10, 0, 18, 16}},
    {"shadow offset from one number",
     "[ds:2]A",
     {"A@2,2 c0,0,0,0", "A@0,0"},
     {0, 0, 8, 16}},
    {"three-digit colour", "[c:F00]A", {"A@0,0 cFFFF0000,FFFF0000,0,0"}, {0, 0, 8, 16}},
    {"colour without digits is opaque black", "[c:]A", {"A@0,0 cFF000000,FF000000,0,0"},
     {0, 0, 8, 16}},
    {"seventeen sizes keep the newest sixteen",
     NestedSizes(),
     {"A@0,0 sz37", "B@18,16 sz21"},
     {0, 0, 28, 37}},
    {"closing face with nothing saved keeps the face",
     "[f:3]A[/f][/f]B[f:16]C",
     {"A@0,0 f3", "B@8,0", "C@16,0"},
     {0, 0, 24, 16}},
    {"closing pos with nothing saved goes to 0, 0", "AB[/pos]C", {"A@0,0", "B@8,0", "C@0,0"},
     {0, 0, 16, 16}},
    {"br without digits repeats the gap",
     "A[br:10]B[br:]C",
     {"A@0,0", "B@0,26", "C@0,52"},
     {0, 0, 8, 68}},
    {"cr:0 returns on the same line", "AB[cr:0]C", {"A@0,0", "B@8,0", "C@0,0"}, {0, 0, 16, 16}},
    {"line feed adds the gap", "A\nB", {"A@0,0", "B@0,18"}, {0, 0, 8, 34}},
    {"digit cells right-align", "[ttr:20]12", {"1@12,0", "2@32,0"}, {12, 0, 40, 16}},
    {"post moves up to the next multiple",
     "AAAAA[post:32]B",
     {"A@0,0", "A@8,0", "A@16,0", "A@24,0", "A@32,0", "B@64,0"},
     {0, 0, 72, 16}},
    {"post on a multiple stays",
     "AAAAAAAA[post:32]B",
     {"A@0,0", "A@8,0", "A@16,0", "A@24,0", "A@32,0", "A@40,0", "A@48,0", "A@56,0", "B@64,0"},
     {0, 0, 72, 16}},
    {"tags only", "[sz:20][c:F00][/c][ds:2]", {}, kEmptyBox},
    {"outline and shadow, shadows first",
     "[ol:2][olc:FF000000][ds:3]AB",
     {"A@3,3 t2 ss c0,0,0,0", "B@11,3 t2 ss c0,0,0,0", "A@0,0 t2 ss cFF000000,FF000000,0,0",
      "B@8,0 t2 ss cFF000000,FF000000,0,0", "A@0,0 ss", "B@8,0 ss"},
     {0, 0, 16, 16}},
    {"unknown tag is skipped", "[zz]abc", {"a@0,0", "b@8,0", "c@16,0"}, {0, 0, 24, 16}},
    {"unclosed unknown tag swallows the rest", "ab[zz c", {"a@0,0", "b@8,0"}, {0, 0, 16, 16}},
    {"centred line", "[center:100]AB", {"A@92,0", "B@100,0"}, {92, 0, 108, 16}},
    {"right-aligned line", "[right:100]AB", {"A@84,0", "B@92,0"}, {84, 0, 100, 16}},
    {"centred line not starting at 0 moves by the glyphs' rule",
     "[posx:10][center:100]AB",
     {"A@112,0", "B@120,0"},
     {112, 0, 128, 16}},
    {"reset finishes the line first",
     "[center:100]A[*:]B",
     {"A@96,0", "B@0,0"},
     {0, 0, 104, 16}},
    {"scale, rotation and pitch",
     "[sx:50][sy:200][rz:90][p:3]AB",
     {"A@0,0 s0.5,2 rz90", "B@7,0 s0.5,2 rz90"},
     {0, 0, 11, 32}},
    {"bold thickens the face only", "[b:1]A", {"A@0,0 t1 ss"}, {0, 0, 8, 16}},
};

// The core is booted once per suite for the warning it logs.
class MarkupParserTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { core_.emplace(); }
  static void TearDownTestSuite() { core_.reset(); }
  // The core and its log are shared by the suite; without this a warning from an earlier test
  // would fail the check for none.
  void SetUp() override { core_->reset_logged(); }
  // Optional, so that the core is made and destroyed in the suite's set-up and tear-down and not
  // with the program's static objects.
  static std::optional<kzm_test::booted_core> core_;
};

std::optional<kzm_test::booted_core> MarkupParserTest::core_;

TEST_P(MarkupParserTest, LaysOutTheText) {
  const Case &c = GetParam();
  Output out = ParseText(c.text);
  EXPECT_EQ(out.commands, c.commands);
  EXPECT_EQ(out.count, static_cast<int32_t>(c.commands.size()));
  EXPECT_EQ(out.box.left, c.box.left);
  EXPECT_EQ(out.box.top, c.box.top);
  EXPECT_EQ(out.box.right, c.box.right);
  EXPECT_EQ(out.box.bottom, c.box.bottom);
  // None of the cases comes near the capacity of 256, so the overflow warning must be absent.
  EXPECT_EQ(core_->logged().find("result run out!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupParserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           // GoogleTest does not accept blanks or punctuation in a parameter name,
                           // so "cr:0 returns" becomes "cr_0_returns". The cast matters because
                           // isalnum is undefined for negative values.
                           std::string name;
                           for (const char *p = info.param.name; *p; p++)
                             name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Takes over the core and the log reset for plain TEST_F cases. These have no parameter, so
// GetParam must not be called in them.
class MarkupLimitsTest : public MarkupParserTest {};

// Capacity 3: both shadows and the first outline; the outline pass stops
// at its second character and the face pass at its first, each warning.
TEST_F(MarkupLimitsTest, FullOutputKeepsTheFirstCommandsAndWarnsEachPass) {
  // Uncut, the text gives six commands: two shadows, two outlines, two faces.
  Output out = ParseText("[ol:2][olc:FF000000][ds:3]AB", 3);
  EXPECT_EQ(out.commands, (std::vector<std::string>{"A@3,3 t2 ss c0,0,0,0",
                                                    "B@11,3 t2 ss c0,0,0,0",
                                                    "A@0,0 t2 ss cFF000000,FF000000,0,0"}));
  std::string logged = core_->logged();
  size_t first = logged.find("result run out! // 一度に描ける文字数の限界を超えている。");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(logged.find("TL2DXFontScriptParser"), std::string::npos);
  // Searching from behind the first match proves a second warning, the one of the face pass.
  EXPECT_NE(logged.find("result run out!", first + 1), std::string::npos);

  EXPECT_EQ(ParseText("AB", 0).count, 0);
}

TEST_F(MarkupLimitsTest, NullOutputMeasuresOnly) {
  RECT box = {};
  // A null array with capacity 0 asks for the box alone and gives no overflow warning. The second
  // line starts at 5 + 16 + 2 = 23 and ends at 39. The line feed does not return to x 0, or the
  // left edge would be 0.
  int32_t count = FontRenderScriptParser::Parse("[pos:5]AB\nC", SizeMetrics, nullptr, nullptr,
                                                0, &box, kSingleByteFaces);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 21);
  EXPECT_EQ(box.bottom, 39);
  EXPECT_EQ(core_->logged().find("result run out!"), std::string::npos);
}

TEST_F(MarkupLimitsTest, LeadBytesFollowTheFaceCharacterSet) {
  // The literal is split because A is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(ParseText("\x82\xa0" "A", 256, kShiftJisFaces).commands,
            (std::vector<std::string>{"0x82a0@0,0", "A@8,0"}));
  EXPECT_EQ(ParseText("\x82\xa0", 256, kSingleByteFaces).commands,
            (std::vector<std::string>{"0x82@0,0", "0xa0@8,0"}));
  // A lead byte just before the end is not drawn.
  EXPECT_EQ(ParseText("A\x82", 256, kShiftJisFaces).commands, (std::vector<std::string>{"A@0,0"}));
  // Face 0 is single-byte and face 1 is Big5, so the same two bytes give two glyphs before the
  // face tag and one after it. In "@@8,0" the first @ is the glyph, byte 0x40.
  uint32_t chinese[16] = {0, 136};
  EXPECT_EQ(ParseText("\xfe\x40[f:1]\xfe\x40", 256, chinese).commands,
            (std::vector<std::string>{"0xfe@0,0", "@@8,0", "0xfe40@16,0 f1"}));
}

TEST(MarkupLeadBytes, ByCharacterSet) {
  // The rows for 128 sit on the edges of its two lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC. Sets
  // 0 and 1 have no lead byte here, even for values that lead in Shift-JIS.
  struct Row {
    uint32_t charset;
    uint8_t byte;
    bool lead;
  } rows[] = {{128, 0x81, true},  {128, 0x9F, true},  {128, 0xA0, false}, {128, 0xE0, true},
              {128, 0xFC, true},  {128, 0xFD, false}, {129, 0x81, true},  {134, 0xFE, true},
              {136, 0x80, false}, {0, 0x81, false},   {1, 0xE0, false}};
  for (const Row &row : rows)
    EXPECT_EQ(IsMarkupLeadByte(row.charset, row.byte), row.lead)
        << row.charset << " " << int(row.byte);
}

}  // namespace
