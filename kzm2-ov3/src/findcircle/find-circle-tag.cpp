// Find-circle tags and tag conditions: a 6-bit character code packs the
// tag text into four words; conditions are small sets and ranges over them.
#include "find-circle-tag.h"

#include <cstring>

#include "kzm-param.h"
#include "kzm-std.h"

namespace {

enum : uint8_t { kDigit = 1, kLetter = 2, kSign = 4 };
constexpr uint8_t kNameClasses = kDigit | kLetter | kSign;
constexpr uint64_t kAllLetters = ((1ull << 37) - 1) & ~((1ull << 11) - 1);
constexpr uint32_t kExtLowDefault = 0x11111111u;
constexpr uint32_t kExtHighDefault = 0xAAAAAAAAu;
constexpr uint64_t kNameBits = (1ull << 48) - 1;
constexpr int kMaxModels = 8;
constexpr int kMaxForeignModels = 7;

uint8_t class_of(char c) {
  if (c >= '0' && c <= '9') return kDigit;
  if (c >= 'A' && c <= 'Z') return kLetter;
  if (c == '_' || c == '.') return kSign;
  return 0;
}

uint32_t code_of(char c) {
  if (c >= '0' && c <= '9') return (uint32_t)(c - '0' + 1);
  if (c >= 'A' && c <= 'Z') return (uint32_t)(c - 'A' + 11);
  return c == '_' ? 37u : 38u;
}

// 0 for a code that names no character.
char char_of(uint32_t code) {
  if (code >= 1 && code <= 10) return (char)('0' + code - 1);
  if (code >= 11 && code <= 36) return (char)('A' + code - 11);
  if (code == 37) return '_';
  if (code == 38) return '.';
  return 0;
}

// Takes up to n characters of the classes, packing k bits each, first
// character highest; the count taken, or -1 below least.
int32_t take_field(const char **text, uint8_t classes, int32_t least, int32_t n, int32_t bits,
                   uint64_t *value) {
  const char *s = *text;
  uint64_t v = 0;
  int32_t taken = 0;
  uint32_t mask = (1u << bits) - 1;
  while (taken < n && (class_of(*s) & classes)) {
    v = (v << bits) | (code_of(*s) & mask);
    ++s;
    ++taken;
  }
  if (taken < least) return -1;
  *value = v << (bits * (n - taken));
  *text = s;
  return taken;
}

bool expect(const char **text, char c) {
  if (**text != c) return false;
  ++*text;
  return true;
}

uint32_t tag_model(const find_circle_tag *t) { return t->w[3] >> 14; }
uint32_t tag_dest(const find_circle_tag *t) { return (t->w[3] >> 8) & 63; }
uint32_t tag_spec(const find_circle_tag *t) { return (t->w[1] >> 6) & 63; }
uint32_t tag_rev(const find_circle_tag *t) { return t->w[1] & 63; }
uint64_t tag_name(const find_circle_tag *t) { return ((uint64_t)t->w[0] << 16) | (t->w[1] >> 16); }

// ---- Formatting ----

struct writer {
  char *buffer;
  int32_t size;
  int32_t length;
  bool failed;
};

void put(writer *w, char c) {
  if (!c || w->length + 1 >= w->size) {
    w->failed = true;
    return;
  }
  w->buffer[w->length++] = c;
}

// n characters of 6 bits, all required.
void put_chars(writer *w, uint64_t value, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) put(w, char_of((uint32_t)(value >> (6 * i)) & 63));
}

// n digits of 4 bits, all required.
void put_digits(writer *w, uint32_t value, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) {
    uint32_t code = (value >> (4 * i)) & 15;
    put(w, code >= 1 && code <= 10 ? char_of(code) : 0);
  }
}

// Characters from..to-1 of the 48-bit name until a zero code; the count.
int32_t put_name_part(writer *w, uint64_t name, int32_t from, int32_t to) {
  int32_t written = 0;
  for (int32_t i = from; i < to; ++i) {
    uint32_t code = (uint32_t)(name >> (42 - 6 * i)) & 63;
    if (!code) break;
    put(w, char_of(code));
    ++written;
  }
  return written;
}

// ---- Conditions ----

void condition_defaults(find_circle_tag_condition *c) {
  std::memset(c, 0, sizeof *c);
  c->dest = c->spec = c->rev = kAllLetters;
  c->ext_low = kExtLowDefault;
  c->ext_high = kExtHighDefault;
}

int32_t model_count(const find_circle_tag_condition *c) {
  int32_t n = 0;
  while (n < kMaxModels && c->models[n]) ++n;
  return n;
}

// "-" as the whole rest ends the condition.
bool rest_is_dash(const char *s) { return s[0] == '-' && s[1] == 0; }

int32_t parse_model(const char **s, find_circle_tag_condition *c) {
  uint64_t v;
  if (expect(s, '*')) return 0;
  if (!expect(s, '{')) {
    if (take_field(s, kDigit | kLetter, 3, 3, 6, &v) < 0) return -1;
    c->models[0] = (uint32_t)v;
    return 0;
  }
  for (int32_t n = 0;; ++n) {
    if (n == kMaxModels || take_field(s, kDigit | kLetter, 3, 3, 6, &v) < 0) return -1;
    c->models[n] = (uint32_t)v;
    if (expect(s, '}')) return 0;
    if (!expect(s, ',')) return -1;
  }
}

int32_t parse_letter_set(const char **s, uint64_t *set) {
  uint64_t v;
  if (expect(s, '*')) return 0;
  *set = 0;
  bool braces = expect(s, '{');
  for (;;) {
    if (take_field(s, kLetter, 1, 1, 6, &v) < 0) return -1;
    *set |= 1ull << v;
    if (!braces) return 0;
    if (expect(s, '}')) return 0;
    if (!expect(s, ',')) return -1;
  }
}

int32_t parse_ext_value(const char **s, uint32_t *value) {
  uint64_t v;
  if (take_field(s, kDigit, 8, 8, 4, &v) < 0) return -1;
  *value = (uint32_t)v;
  return 0;
}

int32_t parse_ext(const char **s, find_circle_tag_condition *c) {
  if (expect(s, '*')) return 0;
  uint32_t v;
  if (expect(s, '[')) {
    uint32_t w;
    if (parse_ext_value(s, &v) < 0 || !expect(s, ',') || parse_ext_value(s, &w) < 0 ||
        !expect(s, ']'))
      return -1;
    c->ext_low = v;
    c->ext_high = w;
    return 0;
  }
  char op = **s;
  bool with_equal = false;
  if (op == '<' || op == '>') {
    ++*s;
    with_equal = expect(s, '=');
  } else {
    expect(s, '=');
    op = '=';
  }
  if (parse_ext_value(s, &v) < 0) return -1;
  if (op == '<') c->ext_high = with_equal ? v : v - 1;
  else if (op == '>') c->ext_low = with_equal ? v : v + 1;
  else c->ext_low = c->ext_high = v;
  return 0;
}

int32_t parse_name(const char **s, find_circle_tag_condition *c) {
  if (expect(s, '-')) return 0;
  uint64_t v = 0;
  int32_t n = 0;
  if (class_of(**s) & kNameClasses) n = take_field(s, kNameClasses, 0, 8, 6, &v);
  if (expect(s, '*')) {
    c->name_mask = kNameBits & ~(kNameBits >> (6 * n));
    c->name_value = v & c->name_mask;
    return 0;
  }
  if (n < 1) return -1;
  c->name_mask = kNameBits;
  c->name_value = v;
  return 0;
}

void finish(find_circle_tag_condition *c) {
  if (!c->models[0] && c->dest == kAllLetters && c->spec == kAllLetters && c->rev == kAllLetters &&
      !c->name_mask && c->ext_low == kExtLowDefault && c->ext_high == kExtHighDefault)
    c->ext_low = 0;
}

int32_t parse_fields(const char *s, find_circle_tag_condition *c) {
  if (rest_is_dash(s)) return 0;
  if (parse_model(&s, c) < 0 || !expect(&s, ':')) return -1;
  uint64_t *sets[3] = {&c->dest, &c->spec, &c->rev};
  for (uint64_t *set : sets) {
    if (rest_is_dash(s)) return 0;
    if (parse_letter_set(&s, set) < 0 || !expect(&s, ':')) return -1;
  }
  if (rest_is_dash(s)) return 0;
  if (parse_ext(&s, c) < 0 || !expect(&s, ':')) return -1;
  if (parse_name(&s, c) < 0) return -1;
  return *s ? -1 : 0;
}

void model_text(uint32_t model, char out[4]) {
  for (int i = 0; i < 3; ++i) out[i] = char_of((model >> (12 - 6 * i)) & 63);
  out[3] = 0;
}

// ---- Event masks ----

struct event_name {
  const char *name;
  uint32_t bits;
};

const event_name kEvents[] = {{"SEND", FIND_CIRCLE_EVENT_SEND},
                              {"RECV", FIND_CIRCLE_EVENT_RECV},
                              {"CHANGE_NODE", FIND_CIRCLE_EVENT_CHANGE_NODE},
                              {"NODE_OVERFLOW", FIND_CIRCLE_EVENT_NODE_OVERFLOW},
                              {"REJECT", FIND_CIRCLE_EVENT_REJECT},
                              {"TERMINATE", FIND_CIRCLE_EVENT_TERMINATE}};
constexpr uint32_t kDiscardAll = 0x3F;
constexpr uint32_t kIntervalAll = 0x1E;

uint8_t set_event(void *target, uint32_t arg, const param_key *) {
  *static_cast<uint32_t *>(target) |= arg;
  return 1;
}

uint8_t refuse(void *, const char *, const char *) { return 0; }

}  // namespace

int32_t find_circle_tag_parse(const char *text, find_circle_tag *tag) {
  if (!text) return -1;
  const char *s = text;
  uint64_t model, dest, spec, rev, ext, more = 0, name;
  std::memset(tag, 0, sizeof *tag);
  if (take_field(&s, kDigit | kLetter, 3, 3, 6, &model) < 0 || !expect(&s, ':')) return -1;
  if (take_field(&s, kLetter, 1, 1, 6, &dest) < 0 || !expect(&s, ':')) return -1;
  if (take_field(&s, kLetter, 1, 1, 6, &spec) < 0 || !expect(&s, ':')) return -1;
  if (take_field(&s, kLetter, 1, 1, 6, &rev) < 0 || !expect(&s, ':')) return -1;
  if (take_field(&s, kDigit, 8, 8, 4, &ext) < 0) return -1;
  if ((class_of(*s) & kDigit) && take_field(&s, kDigit, 2, 2, 4, &more) < 0) return -1;
  bool x = expect(&s, 'X');
  if (!expect(&s, ':')) return -1;
  if (take_field(&s, kNameClasses, 1, 8, 6, &name) < 0 || *s) return -1;
  tag->w[0] = (uint32_t)(name >> 16);
  tag->w[1] = (uint32_t)((name & 0xFFFF) << 16) | (x ? 1u << 12 : 0) | (uint32_t)(spec << 6) |
              (uint32_t)rev;
  tag->w[2] = (uint32_t)ext;
  tag->w[3] = (uint32_t)(model << 14) | (uint32_t)(dest << 8) | (uint32_t)more;
  return 0;
}

int32_t find_circle_tag_format(const find_circle_tag *tag, char *buffer, int32_t size) {
  writer w = {buffer, size, 0, size < 1};
  put_chars(&w, tag_model(tag), 3);
  put(&w, ':');
  put_chars(&w, tag_dest(tag), 1);
  put(&w, ':');
  put_chars(&w, tag_spec(tag), 1);
  put(&w, ':');
  put_chars(&w, tag_rev(tag), 1);
  put(&w, ':');
  put_digits(&w, tag->w[2], 8);
  if (tag->w[3] & 0xFF) put_digits(&w, tag->w[3] & 0xFF, 2);
  if (tag->w[1] & (1u << 12)) put(&w, 'X');
  put(&w, ':');
  uint64_t name = tag_name(tag);
  int32_t first = put_name_part(&w, name, 0, 5);
  if (first == 0) w.failed = true;
  if (first == 5) put_name_part(&w, name, 5, 8);
  if (w.failed) return -1;
  buffer[w.length] = 0;
  return w.length;
}

bool find_circle_tag_is_valid(const find_circle_tag *tag) {
  char text[kFindCircleTagText];
  return find_circle_tag_format(tag, text, sizeof text) > 0;
}

int32_t find_circle_condition_parse(const char *text, find_circle_tag_condition *cond) {
  condition_defaults(cond);
  if (text && parse_fields(text, cond) < 0) return -1;
  finish(cond);
  return 0;
}

bool find_circle_condition_matches_all(const find_circle_tag_condition *cond) {
  return cond->ext_low == 0;
}

bool find_circle_tag_match(const find_circle_tag *tag, const find_circle_tag_condition *cond) {
  if (find_circle_condition_matches_all(cond)) return true;
  if (tag->w[2] < cond->ext_low || tag->w[2] > cond->ext_high) return false;
  int32_t n = model_count(cond);
  if (n) {
    bool found = false;
    for (int32_t i = 0; i < n && !found; ++i) found = cond->models[i] == tag_model(tag);
    if (!found) return false;
  }
  if (!(cond->dest >> tag_dest(tag) & 1) || !(cond->spec >> tag_spec(tag) & 1) ||
      !(cond->rev >> tag_rev(tag) & 1))
    return false;
  return (tag_name(tag) & cond->name_mask) == cond->name_value;
}

int32_t find_circle_instance_condition(const find_circle_tag_condition *filter,
                                       const find_circle_tag *own,
                                       find_circle_tag_condition *out,
                                       char list[kFindCircleMcodeList]) {
  char code[4];
  model_text(tag_model(own), code);
  std::memcpy(list, code, 4);
  int32_t length = 4;
  *out = *filter;
  if (find_circle_condition_matches_all(filter)) return length;
  int32_t n = model_count(filter);
  int32_t appended = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (filter->models[i] == tag_model(own)) {
      std::memset(out->models, 0, sizeof out->models);
      continue;
    }
    if (++appended > kMaxForeignModels) return -1;
    model_text(filter->models[i], code);
    list[length - 1] = ':';
    std::memcpy(list + length, code, 4);
    length += 4;
  }
  finish(out);
  return length;
}

int32_t find_circle_soft_id_condition(find_circle_tag_condition *cond) {
  char text[24];
  if (std_getenv("/env/profile/soft_id_code", text, sizeof text) < 0) return -1;
  if (std::strlen(text) < 6) return -1;
  std_strlcpy(text + 6, "*:*:*:*", (int32_t)sizeof text - 6);
  return find_circle_condition_parse(text, cond);
}

int32_t find_circle_event_mask_parse(const char *text, bool interval, uint32_t *bits) {
  param_key table[8];
  int32_t rows = 0;
  for (const event_name &e : kEvents) {
    if (interval && (e.bits & ~kIntervalAll)) continue;
    table[rows++] = {e.name, reinterpret_cast<param_handler>(set_event), PARAM_TYPE_FLAG, e.bits};
  }
  table[rows++] = {"*", reinterpret_cast<param_handler>(set_event), PARAM_TYPE_FLAG,
                   interval ? kIntervalAll : kDiscardAll};
  table[rows] = {nullptr, nullptr, 0, 0};
  param_settings settings = {refuse, 32, ",", nullptr};
  *bits = 0;
  const char *texts[1] = {text ? text : ""};
  return parse_param(table, &settings, bits, 1, texts) < 0 ? -1 : 0;
}
