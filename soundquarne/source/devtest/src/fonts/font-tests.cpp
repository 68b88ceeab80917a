// The font and text tests. Their Japanese and Chinese samples are wide
// texts turned into the fonts' code pages here, since the fonts read narrow
// text as code page 932 (or 936 for the Chinese faces).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "device-buttons.h"
#include "device-input.h"
#include "devtest-fonts.h"
#include "gamedata-title-names.h"
#include "gamehelper-appeal.h"
#include "gamehelper-charts.h"
#include "gamedata-music-info.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-sprite.h"
#include "ui-default-font-set.h"
#include "ui-print.h"

namespace TeldaneTest {
namespace {

using GraphicUtility::kLanguageChinese;
using GraphicUtility::kLanguageJapanese;

constexpr int32_t kMessageRows = 2, kMessageColumns = 4;
constexpr int32_t kFontTableSize = 16, kFontTableCharset = 128;
constexpr const char *kFontTableFace = "DFPMaruGothic-Bd";
constexpr float kFontWhite[4] = {1, 1, 1, 1}, kFontNoAdd[4] = {0, 0, 0, 0};
constexpr PrintColor kMessageColour = {0.0f, 0.5f, 1.0f, 1.0f};
constexpr int32_t kFontListPriority = 30;
constexpr int32_t kFontExWidthLimit = 540, kFontExLinePitch = 48;
constexpr int32_t kChipViewPriority = 0;

// The converted text is copied into the returned string, so callers keep no tie to the local
// buffer.
std::string CodePage(int32_t language, const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, language, text);
}

// The preload lists of the font table test: full-width symbols and digits,
// Latin letters, and kana.
const std::string &PreloadList(int32_t which) {
  // The three lists are converted once, on the first call, and live until the program ends, so the
  // reference and its c_str() stay valid after the call. The index is not checked: it must be 0, 1
  // or 2.
  static const std::string lists[3] = {
      CodePage(kLanguageJapanese, u"！？＃＄％＆（）＊＋－０１２３４５６７８９"),
      CodePage(kLanguageJapanese, u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"),
      CodePage(kLanguageJapanese, u"あいうえおかきくけこさしすせそアイウエオカキクケコーんにちはＨＥＬＬＯ今日"),
  };
  return lists[which];
}

// Face, size, colours and charset are fixed here, so fonts made by these tests differ only in
// slot, preload list, weight and outline. Whoever fills a slot also has to remove it in Term.
int32_t CreateTableFont(int32_t slot, int32_t which, int32_t bold = 0, int32_t outline = 0) {
  return TL2D::BitmapFont::RegisterFont(slot, kFontTableFace, kFontTableSize, bold, outline,
                                        PreloadList(which).c_str(), kFontWhite, kFontWhite, kFontTableCharset);
}

void PrintTableFont(int32_t slot, float x, float y, const char *text, const PrintColor &colour) {
  // Starts from the default style and replaces just the colour, so the other style settings stay
  // as the library gives them.
  TL2D::FontStyle style = TL2D::DefaultFontStyle();
  const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
  std::copy(rgba, rgba + 4, style.color);
  TL2D::BitmapFont::Print(slot, x, y, false, text, kFontListPriority, style, nullptr);
}

// Visits the messages card by card, then row by row, then column by column, passing the indices so
// that the callback can work out a position. Two cards give 2 * 2 * 4 = 16 calls; a count of zero
// or less gives none.
template <typename Print>
void ForEachMessage(int32_t cards, Print print) {
  for (int32_t i = 0; i < cards; ++i) {
    const AppealCardInfo *card = GetAppealCardInfoByIndex(i);
    for (int32_t j = 0; j < kMessageRows; ++j)
      for (int32_t k = 0; k < kMessageColumns; ++k) print(i, j, k, GetAppealCardMessageText(card, j, k));
  }
}

// Just the horizontal scale can be changed, which lets a caller squeeze a long line without
// altering its height.
void DrawDefaultText(FontSetHandle *set, float x, float y, const char *text, float scale_x = 1) {
  DrawFontSetText(set, x, y, 0, text, nullptr, scale_x, 1, kFontWhite, kFontNoAdd, 0, kAnchorStart, kAnchorStart);
}

}  // namespace

KazariTextBuffer::KazariTextBuffer(const char *prefix, int32_t language, const char16_t *text) {
  const std::string converted = CodePage(language, text);
  // snprintf returns the length the whole text would need, not the length it stored. The next line
  // therefore cuts it to what fits: were text_ 16 bytes and the text 20, the call would return 20
  // and length_ would become 15.
  length_ = (size_t)std::snprintf(text_, sizeof text_, "%s%s", prefix, converted.c_str());
  length_ = std::min(length_, sizeof text_ - 1);
}

bool DrawingTest::Update(bool, intptr_t) { return IsFxPairPressed(); }

// Lines are shrunk to the limit but never stretched. Against a limit of 540, a width of 1080 gives
// 0.5, while 300 gives 1. An empty line, of width 0, also gives 1 and so never reaches the
// division.
float FontExLineScale(int32_t width, int32_t limit) {
  return width <= limit || width <= 0 ? 1.0f : (float)limit / (float)width;
}

// ---- FontEx ----

void FontExTest::Init(bool, intptr_t) {
  rotation_ = 0;
  std::snprintf(prefix_, sizeof prefix_, "[f:1]");
  // This is the shared default set, borrowed rather than created, so the test does not release it.
  fontSet_ = GetDefaultFontSet();
  cardCount_ = 2;
}

bool FontExTest::Update(bool, intptr_t) {
  // Knob movement adds to or takes from the number of cards drawn. The floor keeps it from going
  // negative: 2 cards and a delta of -5 leave 0, and DrawMessages then draws nothing.
  cardCount_ = std::max(0, cardCount_ + GetKnobDelta(kKnobEither, 0, false));
  // This tests for a held key, so the chips are cleared again on each frame until it is let go.
  if (IsKeyHeld(0)) ClearFontSetChips(fontSet_);
  return IsFxPairPressed();
}

void FontExTest::DrawMessages() {
  std::snprintf(prefix_, sizeof prefix_,
                "[sz:24][rz:%d][b:0][c:FF0000,0000FF,FFFFFF][f:0][dsc:66ffffff][ds:3][ol:4][olc:FF]",
                (int)(rotation_ * 3));
  float y = 0;
  ForEachMessage(cardCount_, [&](int32_t, int32_t, int32_t, const char *message) {
    // The tags are joined on before measuring because they are part of what is drawn: a size tag
    // such as [sz:24] changes the width. Measuring the bare message would give a scale for a
    // different line.
    const std::string line = std::string(prefix_) + message;
    RECT box = {};
    MeasureFontSetText(fontSet_, line.c_str(), &box);
    DrawDefaultText(fontSet_, 0, y, line.c_str(), FontExLineScale((int32_t)(box.right - box.left), kFontExWidthLimit));
    // The pitch is fixed whatever scale a line got, so message n, counted from 0, sits at y = 48 *
    // n.
    y += kFontExLinePitch;
  });
}

void FontExTest::DrawChipTexture() {
  IDirect3DTexture9 *texture = GetFontSetChipTexture(fontSet_);
  if (texture == nullptr) return;
  // The texture wrapper is kept between frames and made anew only when the font set hands out a
  // different texture. A null texture has already returned above, so chipView_ is set by the time
  // its info is read.
  if (texture != chipTexture_) {
    chipView_ = TL2D::MakeSharedIxaTextureEx(texture);
    chipTexture_ = texture;
  }
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(chipView_->GetInfo(), "font_chips");
  TL2D::DrawSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, 0, 0, 1.0f, kChipViewPriority);
}

// The button tests are independent, so several held buttons draw over one another in the same
// frame. The help text comes last and is drawn whatever is held.
void FontExTest::Draw() {
  if (IsButtonHeld(kInputBtA)) DrawChipTexture();
  if (IsButtonHeld(kInputBtA + 1)) DrawMessages();
  if (IsButtonHeld(kInputBtA + 2))
    DrawDefaultText(fontSet_, 0, 0,
                    "[sz:40][c:FF0000,0000FF]Sizes [sz:20]and [sz:60]positions[/sz]\n[ol:4][olc:FF00FF]Outline "
                    "[ds:4][dsc:80000000]shadow\n[p:8]P i t c h [c:00FF00]G[c:FFFF00]a[c:00FFFF]p");
  if (IsButtonHeld(kInputBtA + 3)) {
    const MusicInfoData *title = FindMusicInfo(121), *first = FindMusicInfo(13), *second = FindMusicInfo(25),
                        *effector = FindMusicInfo(150);
    // A song that is not found gives an empty string instead of a null pointer, so the formatting
    // below still has text to print. The four blocks start at y = 100, 300, 500 and 700.
    const char *texts[] = {title ? title->GetTitleName(0) : "", first ? first->GetIllustrator(0) : "",
                           second ? second->GetIllustrator(0) : "", effector ? effector->GetEffectedBy(0) : ""};
    float y = 100;
    for (const char *text : texts) {
      char line[1024];
      std::snprintf(line, sizeof line, "[sz:22][ds:2][dsc:33333333:CC333333]%s\n[sz:16]%s\n[sz:12]%s", text, text, text);
      DrawDefaultText(fontSet_, 100, y, line);
      y += 200;
    }
  }
  if (IsButtonHeld(kInputFxL) || IsButtonHeld(kInputFxR)) {
    static const std::string caution = CodePage(kLanguageJapanese, u"[sz:28]ご注意\n残高が不足しています。\n不足額 500円");
    static const std::string receipt = CodePage(kLanguageJapanese, u"[sz:28]ご利用明細\nお支払い 1,000円\n残高 2,340円");
    DrawDefaultText(fontSet_, 0, 0, IsButtonHeld(kInputFxL) ? caution.c_str() : receipt.c_str());
  }
  // This text is itself the format string for the snprintf below, which is why the literal percent
  // sign is doubled. Any percent sign added to the help must be doubled too.
  static const std::string help = CodePage(
      kLanguageJapanese, u"テクスチャ使用率%2.2f%%\nTENKEY 0:テクスチャクリア\nKEY 1:テクスチャ表示\nKEY 2:アピカ\n"
                         u"KEY 3:いろいろ\nKEY L:チェックイン\nKEY R:コンシューム");
  char line[1024];
  // The usage is divided by 100 before printing, so a value of 4250 shows as 42.50%.
  std::snprintf(line, sizeof line, help.c_str(), GetFontSetTextureUsage(fontSet_) / 100.0);
  DrawDefaultText(fontSet_, 10, 1000, line);
}

// ---- Font rendering performance ----

void FontRenderingPerformanceTest::Draw() {
  SetPrintFont(4);
  SetPrintAlign(0);
  ForEachMessage(cardCount_, [](int32_t i, int32_t j, int32_t k, const char *message) {
    // Columns are 270 apart, rows 16 and cards 32, so two rows fill one card's height exactly.
    // Card 3, row 1, column 2 lands at (540, 112). The message goes through "%s" so that percent
    // signs in it are printed as they are.
    PrintTextColor(270 * k, 32 * i + 16 * j, kMessageColour, "%s", message);
  });
}

// ---- The bitmap font table ----

void TL2DFontManagerTest::Init(bool, intptr_t) {
  // Each round fills slots 9 to 14, swaps 11 and 12 for fonts with another preload list while
  // their neighbours stay registered, then empties the whole range. Slots are thus reused both
  // within a round and between rounds. The font made after the loop, in slot 10, is the one Draw
  // prints with.
  for (int32_t round = 0; round < 3; ++round) {
    for (int32_t slot = 9; slot <= 14; ++slot) CreateTableFont(slot, 0);
    for (int32_t slot : {11, 12}) TL2D::BitmapFont::RemoveFont(slot);
    for (int32_t slot : {11, 12}) CreateTableFont(slot, 1);
    for (int32_t slot = 9; slot <= 14; ++slot) TL2D::BitmapFont::RemoveFont(slot);
  }
  CreateTableFont(10, 2);
}

void TL2DFontManagerTest::Draw() {
  ForEachMessage(40, [](int32_t i, int32_t j, int32_t k, const char *message) {
    PrintTableFont(10, (float)(270 * k), (float)(32 * i + 16 * j), message, kMessageColour);
  });
}

// Slot 10 is the only one still filled, since each round in Init removed its own fonts.
void TL2DFontManagerTest::Term() { TL2D::BitmapFont::RemoveFont(10); }

void TL2DFontManagerTrial::Init(bool, intptr_t) {
  // Slots 20 and 21 share face, size and preload list and differ in the bold argument, so the two
  // lines in Draw can be compared directly.
  CreateTableFont(20, 2, 0, 0);
  CreateTableFont(21, 2, 1, 0);
  CreateTableFont(22, 2, 0, 0);
}

void TL2DFontManagerTrial::Draw() {
  static const std::string sample = CodePage(kLanguageJapanese, u"HELLO,こんにちはー,今日は");
  const PrintColor white = {1, 1, 1, 1};
  PrintTableFont(20, 20, 10, sample.c_str(), white);
  PrintTableFont(21, 20, 30, sample.c_str(), white);
}

void TL2DFontManagerTrial::Term() {
  for (int32_t slot : {20, 21, 22}) TL2D::BitmapFont::RemoveFont(slot);
}

// ---- The information frame ----

void InformationSceneTest::Init(bool, intptr_t) {
  constexpr uint32_t kSampleDate = 1365484479;
  CreateFontSet(&fontSet_, 0x10000, 1024, 1024);
  SetFontFace(&fontSet_, 0, "DFMaruGothic-Bd", 128);
  // The strings are static, so the pointers given to the list stay valid after Init returns.
  static const std::string first = CodePage(kLanguageJapanese, u"お知らせ"),
                           second = CodePage(kLanguageJapanese, u"メンテナンス");
  static const std::string first_text =
      CodePage(kLanguageJapanese, u"[ol:2][olc:FF]新しい楽曲が[c:FF0000,0000FF]追加[/c]されました。\n[img:icon_new]");
  static const std::string second_text = CodePage(kLanguageJapanese, u"[sz:20]明日はメンテナンスです。\n行が\n続きます。");
  CRecentInformationList &list = frame_.GetList();
  list.AddItem(first.c_str(), first_text.c_str(), kSampleDate, 0);
  list.AddItem(second.c_str(), second_text.c_str(), kSampleDate, 2);
  list.AddItem("LOW", "[img:icon_info] a low priority line", kSampleDate, -1);
  frame_.Create(10);
  // The frame is given a pointer to the test's own font set, which therefore has to outlive the
  // frame's use of it.
  frame_.SetFontSet(&fontSet_);
}

bool InformationSceneTest::Update(bool, intptr_t) {
  // Scrolling comes before the frame's update, so the knob movement is already in place when that
  // update runs.
  frame_.ScrollBy(GetKnobDelta(kKnobVolL, 0, false));
  frame_.Update();
  return IsFxPairPressed();
}

void InformationSceneTest::Term() {
  // The frame goes first because it was given the font set released on the next line.
  frame_.Release();
  ReleaseFontSet(&fontSet_);
}

// ---- Decorated text turning ----

KazariRotationTest::~KazariRotationTest() { ReleaseFontSet(&fontSet_); }

// The set is made here rather than with the test, so that listing the
// table's tests costs no chip texture.
void KazariRotationTest::Init(bool, intptr_t) {
  CreateFontSet(&fontSet_, 0x10000, 1024, 1024);
  // The second argument is the number that [f:n] tags select. Faces 0 and 7 take the Japanese
  // samples and 8 and 9 the Chinese ones, so the tags in Draw must match both these numbers and
  // the language each line is converted for.
  SetFontFace(&fontSet_, 0, "DFPMaruGothic-SB", 128);
  SetFontFace(&fontSet_, 7, "DFPMaruGothic-Bd", 128);
  SetFontFace(&fontSet_, 8, "DFPYuanW9-GB", 134);
  SetFontFace(&fontSet_, 9, "DFPYuanW7-GB", 134);
  static const std::string message =
      CodePage(kLanguageJapanese, u"[sz:45][ol:8][ds:6][c:FF0000]回る文字\nKAZARI\nROTATION");
  text_.SetupWithFontSet(&fontSet_, 30, nullptr, 600, 600, kFontWhite, false, 0, 0, 0, 0);
  text_.SetText("%s", message.c_str());
}

bool KazariRotationTest::Update(bool, intptr_t) {
  ++frames_;
  return IsFxPairPressed();
}

void KazariRotationTest::Draw() {
  // The angle grows by one every three frames, so frame 90 gives 30. The second value swings
  // between 0 and 100 as the absolute value of a sine, repeating about every 50 frames: frame 8
  // gives sin(0.5) = 0.479, cut to 47.
  text_.Turn((float)frames_ / 3.0f, (int32_t)(std::fabs(std::sin(frames_ * 0.0625)) * 100));
  text_.Draw();
  const struct {
    int32_t y;
    const char *prefix;
    int32_t language;
    const char16_t *text;
  } lines[] = {
      {10, "[f:8]", kLanguageChinese, u"简体中文的示例文本"},
      {40, "[f:0]", kLanguageJapanese, u"日本語のサンプルです"},
      {70, "[f:0]", kLanguageJapanese, u"An English sample line"},
      {100, "[f:8]", kLanguageChinese, u"欢迎光临"},
      {160, "[f:8][f:9]", kLanguageChinese, u"简体中文的示例文本"},
      {190, "[f:0][f:7]", kLanguageJapanese, u"日本語のサンプルです"},
      {220, "[f:0][f:7]", kLanguageJapanese, u"An English sample line"},
  };
  for (const auto &line : lines) {
    // The buffer lives to the end of this pass of the loop, so its text is still valid during the
    // draw call.
    const KazariTextBuffer buffer(line.prefix, line.language, line.text);
    DrawFontSetText(&fontSet_, 10, (float)line.y, 30, buffer.Text(), nullptr, 1, 1, kFontWhite, kFontNoAdd, 0,
                    kAnchorStart, kAnchorStart);
  }
}

// ---- Title names ----

void AkaNameTest::Init(bool, intptr_t) {
  // The names are reloaded before the dump, so the text shown comes from the fresh data. It is
  // built once here and Draw just repeats it.
  AkaName_Reload();
  std::string dump;
  AkaName_DumpTest(&dump);
  text_.Setup(0, nullptr, 10, 30, kFontWhite, false, 0, 0, 0, 0);
  text_.SetText("%s", dump.c_str());
  text_.SetAlignment(0);
  frames_ = 0;
}

bool AkaNameTest::Update(bool, intptr_t) {
  ++frames_;
  return IsFxPairPressed();
}

void AkaNameTest::Draw() {
  static const std::string help = CodePage(kLanguageJapanese, u"今から解禁されるもの: ZキーでUnlock");
  PrintText(10, 10, "%s", help.c_str());
  text_.Draw();
}

}  // namespace TeldaneTest

// The factories keep no pointer to what they create, so ownership passes to the caller with the
// returned test.
TeldaneTest::ITest *CreateFontExTest() { return new TeldaneTest::FontExTest; }
TeldaneTest::ITest *CreateFontRenderingPerformanceTest() { return new TeldaneTest::FontRenderingPerformanceTest; }
TeldaneTest::ITest *CreateTL2DFontManagerTest() { return new TeldaneTest::TL2DFontManagerTest; }
TeldaneTest::ITest *CreateTL2DFontManagerTrial() { return new TeldaneTest::TL2DFontManagerTrial; }
TeldaneTest::ITest *CreateInformationSceneTest() { return new TeldaneTest::InformationSceneTest; }
TeldaneTest::ITest *CreateKazariRotationTest() { return new TeldaneTest::KazariRotationTest; }
TeldaneTest::ITest *CreateAkaNameTest() { return new TeldaneTest::AkaNameTest; }
