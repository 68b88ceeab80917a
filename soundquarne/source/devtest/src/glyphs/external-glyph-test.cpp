// The external glyph test. Its two character images are kept run-length
// encoded, as the program's data holds them: a framed box and a diagonal
// shade, 96 x 97 pixels each.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "device-input.h"
#include "devtest-glyphs.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-guide-text.h"
#include "ui-default-font-set.h"
#include "ui-print.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kGlyphSlot = 9, kGlyphFontSize = 96, kGlyphCharset = 128, kGlyphPriority = 30;
constexpr uint32_t kFirstChip = 0xEA8F, kSecondChip = 0xEA90, kChipColour = 0xFFFFFFFFu;
constexpr const char *kGlyphFace = "DFMaruGothic-Bd";
constexpr float kGlyphWhite[4] = {1, 1, 1, 1}, kGlyphNoAdd[4] = {0, 0, 0, 0};

// A frame four pixels thick: two runs of 192 for the top and bottom four
// rows, and rows of 4 on, 88 off, 4 on between.
std::vector<uint8_t> FramedBoxRuns() {
  std::vector<uint8_t> runs = {255, 192, 255, 192};
  for (int32_t row = 0; row < kExternalGlyphHeight - 8; ++row)
    runs.insert(runs.end(), {255, 4, 0, 88, 255, 4});
  runs.insert(runs.end(), {255, 192, 255, 192});
  return runs;
}

// Every row a ramp of single pixels 1..96 shifted by the row, the ends of
// the ramp as runs of 0 and 255.
std::vector<uint8_t> ShadeRuns() {
  std::vector<uint8_t> runs;
  for (int32_t row = 0; row < kExternalGlyphHeight; ++row) {
    const int32_t start = row % 48;
    runs.insert(runs.end(), {0, (uint8_t)start});
    for (int32_t x = start; x < kExternalGlyphWidth - 8; ++x) runs.push_back((uint8_t)(1 + (x * 253) / 95));
    runs.insert(runs.end(), {255, 8});
  }
  return runs;
}

bool AddChip(uint32_t code, const std::vector<uint8_t> &runs) {
  static uint8_t image[kExternalGlyphBytes];
  DecodeGlyphRuns(runs.data(), runs.size(), image, sizeof image);
  return TL2D::BitmapFont::AddImageGlyph(kGlyphSlot, code, image, kExternalGlyphWidth, kExternalGlyphHeight,
                                         kChipColour) == 0;
}

std::string ChipText(const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageJapanese, text);
}

}  // namespace

size_t DecodeGlyphRuns(const uint8_t *runs, size_t size, uint8_t *out, size_t capacity) {
  size_t written = 0;
  for (size_t at = 0; at < size && written < capacity; ++at) {
    const uint8_t value = runs[at];
    if (value != 0 && value != 255) {
      out[written++] = value;
      continue;
    }
    if (++at >= size) break;
    for (uint8_t count = runs[at]; count > 0 && written < capacity; --count) out[written++] = value;
  }
  return written;
}

void Test1::Init(bool, intptr_t) {
  static const std::string preload = ChipText(u"EXTERNAL CHIP 外字テスト");
  TL2D::BitmapFont::RegisterFont(kGlyphSlot, kGlyphFace, kGlyphFontSize, 0, 0, preload.c_str(), kGlyphWhite,
                                 kGlyphWhite, kGlyphCharset);
  AddChip(kFirstChip, FramedBoxRuns());
  AddChip(kSecondChip, ShadeRuns());
  CreateFontSet(&fontSet_, 0x10000, 1024, 1024);
  SetFontFace(&fontSet_, 0, kGlyphFace, kGlyphCharset);
  fontMade_ = true;
}

bool Test1::Update(bool, intptr_t) { return IsFxPairPressed(); }

void Test1::Draw() {
  static const std::string chips =
      std::string("EXTERNAL\n\xEA\x8F \xEA\x90\nCHIP\n") + ChipText(u"外字") + "\xEA\x8F";
  TL2D::BitmapFont::Print(kGlyphSlot, 0, 0, false, chips.c_str(), kGlyphPriority, TL2D::DefaultFontStyle(), nullptr);
  static const std::string line = ChipText(u"EXTERNAL → 齒鼬 ← CHIP");
  PrintTextFont(100, 640, {1, 1, 1, 1}, 3, "%s", line.c_str());
  const std::string marked = "[ol:2][olc:FFFF00][sz:20]" + line;
  DrawFontSetText(&fontSet_, 100, 720, kGlyphPriority, marked.c_str(), nullptr, 1, 1, kGlyphWhite, kGlyphNoAdd, 0,
                  kAnchorStart, kAnchorStart);
}

void Test1::Term() {
  if (!fontMade_) return;
  TL2D::BitmapFont::RemoveFont(kGlyphSlot);
  ReleaseFontSet(&fontSet_);
  fontMade_ = false;
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateTest1() { return new TeldaneTest::Test1; }
