// Feeds patterns and subjects to the RegExp matcher as scripts in movies
// hand them over: search walks, replacement, splitting and matching, and the
// text form. The first byte gives the flags; the pattern and the subject
// follow, split at the first zero byte. Every match must lie inside the
// subject, the matcher must end (its step budget), and no block is lost.
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "ixa-fuzz-support.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"
#include "ixa-string-class.h"

namespace {

void quiet(const char *, const char *) {}

int32_t count_part(void *user, const char *, int32_t length) {
  check(length >= 0);
  ++*static_cast<int32_t *>(user);
  return 0;
}

void walk_matches(const ixa_regexp *r, const std::string &subject) {
  int32_t pair[2] = {0, 0};
  int32_t previous_end = 0;
  int32_t budget = IXA_REGEXP_STEP_BUDGET;
  auto length = (int32_t)subject.size();
  while (ixa_regexp_search_within(r, subject.c_str(), length, pair, 0, &budget) == 0) {
    check(pair[0] >= previous_end && pair[0] <= pair[1]);
    check(pair[1] <= length);
    if (pair[0] == pair[1]) break;  // an empty match is found again at its end
    previous_end = pair[1];
  }
}

void split_and_match(ixa_regexp *r, const std::string &subject) {
  ixa_variant value = {};
  value.tag = IXA_TAG_OBJECT;
  value.sub = IXA_TYPE_REGEXP;
  value.v.p = r;
  int32_t parts = 0;
  check(ixa_string_split_parts(subject.c_str(), &value, -1, count_part, &parts) == 0);
  check(parts <= (int32_t)subject.size() * 2 + 1);
  ixa_string_match_parts(subject.c_str(), &value, count_part, &parts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = [] {
    boot_player_heap();
    ixa_log_set_hook(1, quiet);
    return true;
  }();
  check(ready);
  if (size < 1) return 0;
  std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  size_t split = rest.find('\0');
  std::string pattern = rest.substr(0, split);
  std::string subject = split == std::string::npos ? "" : rest.substr(split + 1);
  subject = subject.substr(0, subject.find('\0'));

  ixa_regexp *r = ixa_regexp_new();
  r->source = ixa_str32_dup(pattern.c_str());
  r->flags = data[0] & 0x1F;
  walk_matches(r, subject);
  char *replaced = ixa_regexp_replace(r, subject.c_str(), "<>");
  check(replaced != nullptr);
  ixa_free(replaced);
  split_and_match(r, subject);
  char *form = ixa_regexp_to_string(r, nullptr, 0);
  check(strlen(form) == pattern.size() + 2 + __builtin_popcount(r->flags));
  ixa_free(form);
  check(ixa_regexp_release(r) == 0);
  ixa_free(r);
  return 0;
}
