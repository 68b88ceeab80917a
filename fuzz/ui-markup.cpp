// The markup parser over any bytes, with any capacity and any character
// set per face. Input: two bytes of capacity (signed), sixteen bytes that
// pick each face's character set, then the text. The parser must stay in
// its output, write no more than the capacity, measure the same box
// without an output as with one that never fills, and write only faces
// 0..15 and codes of one or two bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kzm-log.h"
#include "ui-markup.h"

namespace {

// Metrics from the code and size, negative advances included.
bool FuzzMetrics(void *, int32_t, int32_t size, int32_t, bool supersampled, uint32_t code,
                 CHARMETRICS *metrics) {
  metrics->cellIncX = static_cast<int16_t>(static_cast<int32_t>(code % 37) - 4 + (size & 7));
  metrics->ascent = static_cast<int32_t>(code % 29) + (supersampled ? 4 : 0);
  return code % 5 != 0;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameBox(const RECT &a, const RECT &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  constexpr size_t kHead = 2 + FontRenderScriptParser::kFaceCount;
  if (size < kHead) return 0;
  static const uint32_t kCharsets[] = {0, kCharsetShiftJis, kCharsetHangul, kCharsetGb2312,
                                       kCharsetChineseBig5, 1, 255};
  int32_t capacity = static_cast<int16_t>(data[0] | data[1] << 8);
  uint32_t charsets[FontRenderScriptParser::kFaceCount];
  for (int32_t i = 0; i < FontRenderScriptParser::kFaceCount; i++)
    charsets[i] = kCharsets[data[2 + i] % (sizeof kCharsets / sizeof kCharsets[0])];
  size_t length = size - kHead;
  std::unique_ptr<char[]> text(new char[length + 1]);
  std::memcpy(text.get(), data + kHead, length);
  text[length] = '\0';

  // Exactly the capacity, so a write past it lands outside the array.
  int32_t room = capacity > 0 ? capacity : 0;
  std::unique_ptr<FontRenderScriptParser::Character[]> output(
      new FontRenderScriptParser::Character[room > 0 ? room : 1]);
  RECT box;
  int32_t count = FontRenderScriptParser::Parse(text.get(), FuzzMetrics, nullptr, output.get(),
                                                capacity, &box, charsets);
  Check(count >= 0 && count <= room);
  for (int32_t i = 0; i < count; i++) {
    Check(output[i].face >= 0 && output[i].face < FontRenderScriptParser::kFaceCount);
    Check(output[i].code <= 0xFFFF);
  }

  RECT measured;
  Check(FontRenderScriptParser::Parse(text.get(), FuzzMetrics, nullptr, nullptr, capacity,
                                      &measured, charsets) == 0);
  // Three passes of at most one command per byte never fill this.
  int32_t big = static_cast<int32_t>(3 * length + 1);
  std::vector<FontRenderScriptParser::Character> all(static_cast<size_t>(big));
  RECT full;
  FontRenderScriptParser::Parse(text.get(), FuzzMetrics, nullptr, all.data(), big, &full,
                                charsets);
  Check(SameBox(measured, full));
  return 0;
}
