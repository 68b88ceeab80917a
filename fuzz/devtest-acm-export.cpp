// Any bytes as a card's message texts (split at zero bytes, code page 932)
// through the appeal-card exporter's line breaking and glyph placement
// into a picture in memory, over glyphs whose sizes, bearings and
// coverage come from their codes, so boxes reach past every edge. Every
// pixel stays black with its alpha from a coverage level.
#include <algorithm>
#include <string>
#include <vector>

#include "devtest-acm-export.h"
#include "fuzz-support.h"

namespace {

// A glyph of every code but those divisible by 11, sized by the code.
class CodeGlyphs : public TeldaneTest::AcmGlyphSource {
 public:
  CodeGlyphs() {
    for (size_t i = 0; i < sizeof coverage_; ++i) coverage_[i] = (uint8_t)(i * 37 % 80);
  }
  int32_t LineHeight() const override { return 14; }
  int32_t Ascent() const override { return 11; }
  bool GetGlyph(uint32_t code, TeldaneTest::AcmGlyph *glyph) override {
    if (code % 11 == 0) return false;
    const int32_t width = (int32_t)(code % 61), height = (int32_t)(code % 47);
    *glyph = {(int32_t)(code % 173), (int32_t)(code % 9) - 4, (int32_t)(code % 31) - 8, width, height,
              code % 5 == 0 ? nullptr : coverage_};
    return true;
  }

 private:
  uint8_t coverage_[60 * 48];  // up to 46 rows of up to 60 bytes
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CodeGlyphs glyphs;
  static std::vector<uint32_t> pixels(TeldaneTest::kAcmPixels);
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  size_t start = 0;
  for (int32_t slot = 0; slot < TeldaneTest::kAcmSlotsPerCard && start <= bytes.size(); ++slot) {
    const size_t end = std::min(bytes.find('\0', start), bytes.size());
    const std::string text = bytes.substr(start, end - start);
    start = end + 1;
    uint32_t codes[TeldaneTest::kAcmMaxCodes];
    const size_t count = TeldaneTest::SplitAcmCodes(text.c_str(), codes, TeldaneTest::kAcmMaxCodes);
    check(count <= text.size() && count <= TeldaneTest::kAcmMaxCodes);
    TeldaneTest::RenderAcmMessage(&glyphs, codes, count, pixels.data());
    for (uint32_t pixel : pixels) check((pixel & 0xFFFFFF) == 0);
  }
  return 0;
}
