// Feeds arbitrary option texts to the parameter parser: the first bytes pick
// the token size and the character sets, the rest is split into texts at
// zero bytes. Every value handed to a handler must fit the token buffer and
// the result must be a count or one of the parser's codes.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "kzm-heap.h"
#include "kzm-param.h"

namespace {

struct sink {
  size_t limit;
  int32_t calls;
};

uint8_t on_flag(void *target, uint32_t, const param_key *) {
  static_cast<sink *>(target)->calls++;
  return 1;
}
uint8_t on_bool(void *target, uint32_t, uint8_t value, const param_key *) {
  check(value <= 1);
  static_cast<sink *>(target)->calls++;
  return 1;
}
uint8_t on_s32(void *target, uint32_t, int32_t value, const param_key *) {
  static_cast<sink *>(target)->calls++;
  return value != 13;
}
uint8_t on_u64(void *target, uint32_t, uint64_t, const param_key *) {
  static_cast<sink *>(target)->calls++;
  return 1;
}
uint8_t on_text(void *target, uint32_t, const char *value, const param_key *) {
  auto *s = static_cast<sink *>(target);
  check(std::strlen(value) < s->limit);
  s->calls++;
  return 1;
}
uint8_t on_unknown(void *target, const char *key, const char *value) {
  auto *s = static_cast<sink *>(target);
  check(std::strlen(key) + (value ? std::strlen(value) : 0) < s->limit);
  s->calls++;
  return key[0] != 'r';
}

#define H(fn) reinterpret_cast<param_handler>(fn)

const param_key kTable[] = {
    {"f", H(on_flag), PARAM_TYPE_FLAG, 0},      {"b", H(on_bool), PARAM_TYPE_BOOL, 0},
    {"i", H(on_s32), PARAM_TYPE_S32, 0},        {"u", H(on_u64), PARAM_TYPE_U64, 0},
    {"a", H(on_u64), PARAM_TYPE_ADDRESS, 0},    {"t", H(on_text), PARAM_TYPE_TEXT, 0},
    {"x", H(on_text), 9, 0},                    {nullptr, nullptr, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_heap();
  if (size < 3) return 0;
  uint16_t token_size = (uint16_t)(data[0] | (data[1] & 0x01) << 8);
  uint8_t mode = data[2];
  std::string rest(reinterpret_cast<const char *>(data + 3), size - 3);
  std::vector<std::string> texts;
  size_t start = 0;
  for (size_t end; (end = rest.find('\0', start)) != std::string::npos; start = end + 1)
    texts.push_back(rest.substr(start, end - start));
  texts.push_back(rest.substr(start));
  std::vector<const char *> pointers;
  for (const std::string &t : texts) pointers.push_back(t.c_str());

  param_settings settings = {mode & 1 ? on_unknown : nullptr, token_size,
                             mode & 2 ? ",&" : ",", mode & 4 ? " ," : nullptr};
  sink s = {token_size + 1u <= 64 ? 64u : ((token_size + 16u) & ~15u), 0};
  int32_t count = mode & 8 ? -1 : (int32_t)pointers.size();
  int32_t r = parse_param(kTable, &settings, &s, count, pointers.data());
  check(r == PARAM_SYNTAX || r == PARAM_VALUE || r == PARAM_TOOLONG || r >= 0);
  if (r >= 0) check(r == s.calls);
  return 0;
}
