// The service's text format and its two arguments through the shared text
// line. Input: two bytes giving the lengths of the arguments, the
// arguments, then the format. The line's text must be the format as it
// stands whenever the format holds a "%n", which never passes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui-fontset.h"
#include "ui-text-line.h"

namespace {

// A "%n" that is not the second half of a "%%".
bool HasCountConversion(const std::string &format) {
  for (size_t i = 0; i + 1 < format.size(); i++) {
    if (format[i] != '%') continue;
    if (format[i + 1] == 'n') return true;
    if (format[i + 1] == '%') i++;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  size_t lengthA = data[0], lengthB = data[1];
  std::string rest(reinterpret_cast<const char *>(data + 2), size - 2);
  // Each as the C string the line sees.
  std::string a = rest.substr(0, lengthA).c_str();
  std::string b = rest.substr(std::min(lengthA, rest.size()), lengthB).c_str();
  std::string format = rest.substr(std::min(lengthA + lengthB, rest.size())).c_str();
  // A set that was never made: text calls on it do nothing, so no device
  // is needed.
  static FontSetHandle noFontSet;
  InlineTextLine *line = GetSharedInlineText();
  if (line->GetTextObject() == nullptr) line->Create(nullptr, &noFontSet);
  SetSharedInlineText(format.c_str(), a.c_str(), b.c_str());
  const char *shown = line->GetTextObject()->GetText();
  if (std::strlen(shown) >= kTextLineBytes) std::abort();
  if (HasCountConversion(format) && format.substr(0, kTextLineBytes - 1) != shown) std::abort();
  return 0;
}
