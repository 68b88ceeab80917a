// Feeds arbitrary texts to the number, date and time-stamp parsers and the
// encoding converters: nothing may be read past the terminator, a date
// parser that fails must leave its output alone, a parsed date must format
// back to a text it accepts again, and a decimal read as far as the C
// library reads it must give the C library's nearest double.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-log.h"
#include "kzm-std-number.h"

namespace {

void parse_numbers(const char *text, size_t length) {
  static const int kBases[] = {0, 8, 10, 16};
  for (int base : kBases) {
    char *end = nullptr;
    std_strtol(text, &end, base);
    check(end >= text && end <= text + length);
    std_strtoul(text, &end, base);
    check(end >= text && end <= text + length);
  }
  char *end = nullptr;
  double value = std_strtod(text, &end);
  check(end >= text && end <= text + length);
  // The C library also takes "inf", "nan" and hexadecimal texts, and stops
  // before an exponent without digits: those end elsewhere.
  char *c_end = nullptr;
  double c_value = std::strtod(text, &c_end);
  if (end == c_end && end != text) check(std::memcmp(&value, &c_value, sizeof value) == 0);
}

void parse_dates(const char *text) {
  uint32_t t = 0x5a5a5a5a;
  if (!std_parse_date(&t, text)) check(t == 0x5a5a5a5a);
  uint32_t stamp = 0x5a5a5a5a;
  if (!std_parse_timestamp(&stamp, text)) check(stamp == 0x5a5a5a5a);
  char http[40];
  check(std_format_httpdate(http, sizeof http, t) == 29);
  uint32_t again = 0;
  check(std_parse_date(&again, http) == 1 && again == t);
}

void convert(const char *text, size_t length) {
  std::string out(length + 1, '\x7f');
  int size = (int)length + 1;
  int n = std_conv_encoding(&out[0], text, size);
  check(n >= 0 && n <= size && std::memchr(out.data(), 0, out.size()) != nullptr);
  n = std_conv_encoding_rev(&out[0], text, size);
  check(n >= 0 && n <= size && std::memchr(out.data(), 0, out.size()) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char *>(data), size);
  size_t length = std::strlen(text.c_str());
  parse_numbers(text.c_str(), length);
  parse_dates(text.c_str());
  convert(text.c_str(), length);
  return 0;
}
