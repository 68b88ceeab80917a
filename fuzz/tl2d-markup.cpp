// The markup value readers over arbitrary text, from each of its first
// positions: the text ends at its terminator, which no reader may pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tl2d-markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  size_t length = std::strlen(text.get());
  constexpr size_t kStarts = 256;
  for (size_t start = 0; start <= length && start < kStarts; start++) {
    const char *at = text.get() + start;
    size_t left = length - start;
    int32_t number;
    float decimal;
    uint32_t color, colors[4];
    if (static_cast<size_t>(TL2D::ReadDecimal(at, &number)) > left ||
        static_cast<size_t>(TL2D::ReadDecimalFloat(at, &decimal)) > left ||
        static_cast<size_t>(TL2D::ReadHex(at, &number)) > left ||
        static_cast<size_t>(TL2D::ReadColor(at, &color)) > left ||
        static_cast<size_t>(TL2D::ReadColorList(at, colors)) > left ||
        static_cast<size_t>(TL2D::SpanToBracket(at)) > left)
      std::abort();
  }
  return 0;
}
