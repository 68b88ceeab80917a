// Model identifiers packed into four words, filters parsed into conditions,
// and the match of one against the other.
#include <cstring>

#include "sic.h"

namespace {

enum { kLetter = 2, kDigit = 4, kOther = 8 };  // class bits 1, 2, 3

constexpr uint64_t kAllLetters = 0x1FFFFFF800ull;
constexpr uint32_t kDateLow = 0x11111111u;
constexpr uint32_t kDateHigh = 0xAAAAAAAAu;

// Class (1 letter, 2 digit, 3 other) in the top two bits, value in the low six.
uint8_t code_of(char c) {
  if (c >= '0' && c <= '9') return (uint8_t)(2 << 6 | (c - '0' + 1));
  if (c >= 'A' && c <= 'Z') return (uint8_t)(1 << 6 | (c - 'A' + 11));
  if (c == '_') return 3 << 6 | 37;
  if (c == '.') return 3 << 6 | 38;
  return 0;
}

struct cursor {
  const char *p;
  bool eat(char c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
  bool field(uint32_t *value, int bits, int classes, int count) {
    int32_t n = sic_read_field(value, p, bits, classes, count, count);
    if (n != count) return false;
    p += n;
    return true;
  }
};

bool parse_letter_part(cursor *c, uint64_t *mask) {
  if (c->eat('*')) return true;
  uint32_t v = 0;
  if (c->eat('{')) {
    *mask = 0;
    do {
      if (!c->field(&v, 6, kLetter, 1)) return false;
      *mask |= 1ull << v;
    } while (c->eat(','));
    return c->eat('}');
  }
  if (!c->field(&v, 6, kLetter, 1)) return false;
  *mask = 1ull << v;
  return true;
}

bool parse_game_part(cursor *c, uint32_t games[8]) {
  if (c->eat('*')) return true;
  uint32_t v = 0;
  if (c->eat('{')) {
    int n = 0;
    do {
      if (n == 8 || !c->field(&v, 6, kLetter | kDigit, 3)) return false;
      games[n++] = v;
    } while (c->eat(','));
    return c->eat('}');
  }
  if (!c->field(&v, 6, kLetter | kDigit, 3)) return false;
  games[0] = v;
  return true;
}

bool parse_date_part(cursor *c, sic_condition *cond) {
  if (c->eat('*')) return true;
  uint32_t d = 0, d2 = 0;
  if (c->eat('[')) {
    if (!c->field(&d, 4, kDigit, 8) || !c->eat(',') || !c->field(&d2, 4, kDigit, 8)) return false;
    cond->date_from = d;
    cond->date_to = d2;
    return c->eat(']');
  }
  char op = 0;
  bool equal = false;
  if (*c->p == '<' || *c->p == '>') op = *c->p++;
  if (c->eat('=')) equal = true;
  if (!c->field(&d, 4, kDigit, 8)) return false;
  if (!op) {
    cond->date_from = cond->date_to = d;
  } else if (op == '<') {
    cond->date_to = equal ? d : d - 1;
  } else {
    cond->date_from = equal ? d : d + 1;
  }
  return true;
}

// A "-" part ends the filter and makes it match everything.
bool dash(cursor *c) { return c->p[0] == '-' && c->p[1] == 0; }

}  // namespace

int32_t sic_read_field(uint32_t *value, const char *text, int bits, int classes, int minimum,
                       int maximum) {
  uint32_t v = 0;
  int read = 0;
  for (; read < maximum; ++read) {
    uint8_t code = code_of(text[read]);
    if (!((1 << (code >> 6)) & classes)) {
      if (read < minimum) return -1;
      v <<= bits * (maximum - read);
      break;
    }
    v = v << bits | (code & 63u & ((1u << bits) - 1));
  }
  *value = v;
  return read;
}

int32_t sic_model_parse(sic_model *model, const char *text) {
  if (!text) return -1;
  cursor c{text};
  uint32_t game = 0, dest = 0, spec = 0, rev = 0, date = 0, tail = 0;
  if (!c.field(&game, 6, kLetter | kDigit, 3) || !c.eat(':')) return -1;
  if (!c.field(&dest, 6, kLetter, 1) || !c.eat(':')) return -1;
  if (!c.field(&spec, 6, kLetter, 1) || !c.eat(':')) return -1;
  if (!c.field(&rev, 6, kLetter, 1) || !c.eat(':')) return -1;
  if (!c.field(&date, 4, kDigit, 8)) return -1;
  if (*c.p >= '0' && *c.p <= '9' && !c.field(&tail, 4, kDigit, 2)) return -1;
  bool x = c.eat('X');
  if (*c.p) return -1;
  model->word[0] = 0;
  model->word[1] = (x ? 1u << 12 : 0) | spec << 6 | rev;
  model->word[2] = date;
  model->word[3] = game << 14 | dest << 8 | tail;
  return 0;
}

int32_t sic_condition_parse(sic_condition *cond, const char *text) {
  std::memset(cond, 0, sizeof *cond);
  cond->destinations = cond->specifications = cond->revisions = kAllLetters;
  cond->date_from = kDateLow;
  cond->date_to = kDateHigh;
  if (!text) {
    cond->date_from = 0;
    return 0;
  }
  cursor c{text};
  uint64_t *masks[3] = {&cond->destinations, &cond->specifications, &cond->revisions};
  for (int part = 0; part < 5; ++part) {
    if (dash(&c)) {
      cond->date_from = 0;
      return 0;
    }
    if (part && !c.eat(':')) return -1;
    if (dash(&c)) {
      cond->date_from = 0;
      return 0;
    }
    bool ok = part == 0   ? parse_game_part(&c, cond->games)
              : part == 4 ? parse_date_part(&c, cond)
                          : parse_letter_part(&c, masks[part - 1]);
    if (!ok) return -1;
  }
  if (*c.p) return -1;
  if (!cond->games[0] && cond->destinations == kAllLetters && cond->specifications == kAllLetters &&
      cond->revisions == kAllLetters)
    cond->date_from = 0;
  return 0;
}

bool sic_condition_match(const sic_condition *cond, const sic_model *model) {
  if (!cond->date_from) return true;
  uint32_t date = ov3_model_date(model);
  if (date < cond->date_from || date > cond->date_to) return false;
  if (cond->games[0]) {
    bool found = false;
    for (int i = 0; i < 8 && cond->games[i]; ++i) found |= cond->games[i] == ov3_model_game(model);
    if (!found) return false;
  }
  return (cond->destinations >> ov3_model_dest(model) & 1) &&
         (cond->specifications >> ov3_model_spec(model) & 1) &&
         (cond->revisions >> ov3_model_rev(model) & 1);
}

uint32_t ov3_model_game(const sic_model *m) { return m->word[3] >> 14; }
uint32_t ov3_model_date(const sic_model *m) { return m->word[2]; }
uint32_t ov3_model_dest(const sic_model *m) { return (m->word[3] >> 8) & 63; }
uint32_t ov3_model_spec(const sic_model *m) { return (m->word[1] >> 6) & 63; }
uint32_t ov3_model_rev(const sic_model *m) { return m->word[1] & 63; }
