// Feeds arbitrary texts to the Date text parser (dates arrive in movie data
// and XML). The first byte picks the platform's local offset in quarter
// hours. A text must parse the same twice, with blanks around it and with a
// weekday name in front (weekday names are ignored); every text form of a
// parsed time must fit its buffer.
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "ixa-date.h"
#include "ixa-fuzz-support.h"
#include "kzm-time.h"

namespace {

struct parse_result {
  bool ok;
  int64_t ms;
};

parse_result parse(const std::string &text) {
  parse_result r = {false, 0};
  r.ok = ixa_date_parse_text(text.c_str(), &r.ms);
  return r;
}

bool same(const parse_result &a, const parse_result &b) {
  return a.ok == b.ok && (!a.ok || a.ms == b.ms);
}

void format_all(int64_t ms) {
  ixa_date date = {(uint64_t)ms, 0};
  for (int32_t form = IXA_DATE_TEXT_VALUE; form <= IXA_DATE_TEXT_UTC; form++) {
    char text[IXA_DATE_TEXT_SIZE + 8];
    std::memset(text, 'x', sizeof text);
    ixa_date_format(&date, form, text, IXA_DATE_TEXT_SIZE);
    check(std::memchr(text, 0, IXA_DATE_TEXT_SIZE) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  boot_player_heap();
  kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, (int32_t)(int8_t)data[0] * 900);
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));

  parse_result first = parse(text);
  check(same(first, parse(text)));
  check(same(first, parse(" \t" + text + "\n")));
  check(same(first, parse("Sun " + text)));
  if (first.ok) format_all(first.ms);
  return 0;
}
