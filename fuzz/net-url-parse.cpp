// Feeds arbitrary text to the URL parser under a flag byte the first input
// byte picks (never the resolve flag: no lookups). Every part of an object
// must be a text of its own character class, and a copy must compare equal.
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-url.h"

namespace {

bool all_of(const char *text, const char *extra) {
  for (; *text; ++text) {
    char c = *text;
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && !std::strchr(extra, c)) return false;
  }
  return true;
}

void check_text(url_object *url, uint32_t type, const char *extra, bool needs_slash) {
  const char *text = nullptr;
  check(url_get(url, type, &text) == 1);
  if (!text) return;
  check(*text != 0 && all_of(text, extra));
  if (needs_slash) check(text[0] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  boot_heap();
  uint32_t flags = data[0] & 0xF0;
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  url_object *url = url_parse(text.c_str(), flags);
  if (!url) return 0;
  check_text(url, URL_GET_SCHEME_NAME, "-", false);
  check_text(url, URL_GET_HOST, "-.", false);
  check_text(url, URL_GET_PATH, "%&+-./=?_~", true);
  uint32_t scheme = 99;
  check(url_get(url, URL_GET_SCHEME, &scheme) == 1 && scheme <= URL_SCHEME_FSCACHE);
  url_object *copy = nullptr;
  check(url_get(url, URL_GET_COPY, &copy) == 1 && copy);
  check(url_compare(url, copy) == 0 && url_compare(copy, url) == 0);
  url_object *again = nullptr;
  check(url_get(copy, URL_GET_REFER, &again) == 1 && again == copy);
  url_release(again);
  url_release(copy);
  url_release(url);
  return 0;
}
