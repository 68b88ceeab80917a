// Feeds arbitrary bytes to the animation player's text encoders, decoders
// and word-padded copies: nothing may be read past the terminator, every
// result is word-padded, escape and unescape round-trip, and no block is
// lost.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "ixa-fuzz-support.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

namespace {

void check_padded(const char *block) {
  check(block != nullptr);
  size_t length = strlen(block);
  for (size_t i = length; i < ((length + 4) & ~size_t{3}); i++) check(block[i] == 0);
}

// True when an escaped text holds a byte code of 0x80 or more: a byte that
// was no part of a whole UTF-8 character.
bool has_stray_bytes(const std::string &escaped) {
  for (size_t i = escaped.find('%'); i != std::string::npos; i = escaped.find('%', i + 1))
    if (i + 1 < escaped.size() && strchr("89ABCDEF", escaped[i + 1])) return true;
  return false;
}

std::string take(char *block) {
  check_padded(block);
  std::string s = block;
  ixa_free(block);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_player_heap();
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  const char *t = text.c_str();

  take(ixa_text_url_encode(t));
  take(ixa_text_encode_uri(t));
  take(ixa_text_encode_uri_component(t));
  take(ixa_text_unescape_bytes(t));
  take(ixa_text_unescape(t));
  std::string escaped = take(ixa_text_escape(t));
  // Escape and unescape round-trip every text whose UTF-8 characters are
  // whole (stray bytes come back as the characters of their code points).
  std::string back = take(ixa_text_unescape(escaped.c_str()));
  if (!has_stray_bytes(escaped)) {
    char *again = ixa_text_escape(back.c_str());
    check(escaped == again);
    ixa_free(again);
  }

  alignas(4) char buffer[16];
  char *place = nullptr;
  int32_t written = ixa_str32_copy(buffer, t, sizeof buffer, &place);
  check(written % 4 == 0 && strcmp(place, t) == 0);
  if (place != buffer) ixa_free(place);
  check(ixa_str32_copy(buffer, t, sizeof buffer, nullptr) <= (int32_t)sizeof buffer);
  check_padded(buffer);
  const char *trimmed;
  if (ixa_text_trim_spaces(t, &trimmed)) ixa_free(const_cast<char *>(trimmed));
  return 0;
}
