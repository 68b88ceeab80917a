// Table-driven reader of option texts: one automaton step per character.
#include "kzm-param.h"

#include <string.h>

#include "kzm-heap.h"

namespace {

enum char_class : uint8_t {
  CLASS_ORDINARY,
  CLASS_SEPARATOR,
  CLASS_WHITESPACE,
  CLASS_EQUALS,
  CLASS_QUOTE,
  CLASS_BACKSLASH,
  CLASS_END_OF_TEXT,
  CLASS_END_OF_INPUT,
  CLASS_OTHER,
  NR_CLASS
};

enum key_kind : uint8_t { KIND_FLAG, KIND_VALUE, KIND_UNKNOWN };

enum step : uint8_t {
  STEP_KEY = 0x01,
  STEP_APPEND = 0x02,
  STEP_END_KEY = 0x04,
  STEP_VALUE = 0x08,
  STEP_END_VALUE = 0x10,
  STEP_APPLY = 0x20,
  STEP_APPLY_FLAG_UNKNOWN = 0x40
};

constexpr int8_t E = -1;  // syntax error
constexpr int8_t D = -2;  // done

struct cell {
  uint8_t steps;
  int8_t next[3];  // by kind: flag, value, unknown
};

constexpr cell go(uint8_t steps, int8_t next) { return {steps, {next, next, next}}; }
constexpr cell go3(uint8_t steps, int8_t flag, int8_t value, int8_t unknown) {
  return {steps, {flag, value, unknown}};
}
constexpr cell ERR = go(0, E);

constexpr uint8_t KA = STEP_KEY | STEP_APPEND;
constexpr uint8_t A = STEP_APPEND;
constexpr uint8_t EK = STEP_END_KEY;
constexpr uint8_t EKF = STEP_END_KEY | STEP_APPLY_FLAG_UNKNOWN;
constexpr uint8_t F = STEP_APPLY_FLAG_UNKNOWN;
constexpr uint8_t VA = STEP_VALUE | STEP_APPEND;
constexpr uint8_t V = STEP_VALUE;
constexpr uint8_t EV = STEP_END_VALUE;
constexpr uint8_t EVP = STEP_END_VALUE | STEP_APPLY;
constexpr uint8_t P = STEP_APPLY;

// Columns: ordinary, separator, whitespace, "=", quote, backslash,
// end of text, end of input, other.
constexpr cell kAutomaton[9][NR_CLASS] = {
    /* 0 between parameters */
    {go(KA, 1), go(0, 0), go(0, 0), ERR, ERR, ERR, go(0, 0), go(0, D), ERR},
    /* 1 in a key */
    {go(A, 1), go3(EKF, 0, E, 0), go(EK, 2), go3(EK, E, 3, 3), ERR, ERR, go3(EKF, 0, 3, 0),
     go3(EKF, D, E, D), ERR},
    /* 2 after a key and whitespace */
    {ERR, go3(F, 0, E, 0), go(0, 2), go3(0, E, 3, 3), ERR, ERR, go3(F, 0, 3, 0), go3(F, D, E, D),
     ERR},
    /* 3 expecting a value */
    {go(VA, 4), ERR, go(0, 3), ERR, go(V, 6), ERR, ERR, ERR, ERR},
    /* 4 in a plain value */
    {go(A, 4), go(EVP, 0), go(EV, 5), ERR, ERR, ERR, go(EVP, 0), go(EVP, D), ERR},
    /* 5 after a value and whitespace */
    {ERR, go(P, 0), go(0, 5), ERR, ERR, ERR, go(P, 0), go(P, D), ERR},
    /* 6 in a quoted value */
    {go(A, 6), go(A, 6), go(A, 6), go(A, 6), go(EV, 8), go(0, 7), ERR, ERR, go(A, 6)},
    /* 7 after a backslash inside quotes */
    {go(A, 6), go(A, 6), go(A, 6), go(A, 6), go(A, 6), go(A, 6), ERR, ERR, go(A, 6)},
    /* 8 after a closing quote */
    {ERR, go(P, 0), go(0, 5), ERR, ERR, ERR, go(P, 0), go(P, D), ERR},
};

const char kDefaultWhitespace[] = " \n\r\t\f\v";

struct parser {
  const param_key *table;
  const param_settings *settings;
  void *target;
  uint8_t classes[256];
  char *buffer;
  uint32_t buffer_size;
  uint32_t used;
  uint32_t key_start;
  uint32_t value_start;
  bool has_value;
  const param_key *row;
  key_kind kind;
  int32_t count;
};

void build_classes(uint8_t *classes, const param_settings *settings) {
  for (int c = 0; c < 256; ++c) classes[c] = c >= 33 && c <= 127 ? CLASS_ORDINARY : CLASS_OTHER;
  classes[(uint8_t)'='] = CLASS_EQUALS;
  classes[(uint8_t)'"'] = CLASS_QUOTE;
  classes[(uint8_t)'\\'] = CLASS_BACKSLASH;
  const char *ws = settings->whitespace ? settings->whitespace : kDefaultWhitespace;
  for (const char *p = ws; *p; ++p) classes[(uint8_t)*p] = CLASS_WHITESPACE;
  if (settings->separators)
    for (const char *p = settings->separators; *p; ++p) classes[(uint8_t)*p] = CLASS_SEPARATOR;
}

uint32_t token_buffer_size(uint16_t size) {
  if ((uint32_t)size + 1 <= 64) return 64;
  return ((uint32_t)size + 16) & ~15u;
}

bool push(parser *p, char c) {
  if (p->used >= p->buffer_size) return false;
  p->buffer[p->used++] = c;
  return true;
}

void clear_parameter(parser *p) {
  p->used = 0;
  p->key_start = 0;
  p->value_start = 0;
  p->has_value = false;
  p->row = nullptr;
  p->kind = KIND_UNKNOWN;
}

void look_up_key(parser *p) {
  const char *key = p->buffer + p->key_start;
  p->row = nullptr;
  p->kind = KIND_UNKNOWN;
  for (const param_key *row = p->table; row->name; ++row) {
    if (strcmp(row->name, key) == 0) {
      p->row = row;
      p->kind = row->type == PARAM_TYPE_FLAG ? KIND_FLAG : KIND_VALUE;
      return;
    }
  }
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Integer text with the base taken from its prefix ("0x" hexadecimal, a
// leading "0" octal, else decimal), wrapping on overflow; false unless the
// whole text was used.
bool read_integer(const char *text, uint64_t *value, bool *negative) {
  const char *s = text;
  while (is_space(*s)) ++s;
  *negative = *s == '-';
  if (*s == '+' || *s == '-') ++s;
  int base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  } else if (s[0] == '0') {
    base = 8;
    ++s;
  }
  uint64_t v = 0;
  for (; digit_value(*s) < base; ++s) v = v * (uint64_t)base + (uint64_t)digit_value(*s);
  *value = *negative ? (uint64_t)0 - v : v;
  return *s == 0;
}

bool call_row(parser *p, const char *value) {
  const param_key *row = p->row;
  if (row->type == PARAM_TYPE_FLAG)
    return reinterpret_cast<param_flag_handler>(row->handler)(p->target, row->arg, row);
  if (row->type == PARAM_TYPE_TEXT)
    return reinterpret_cast<param_text_handler>(row->handler)(p->target, row->arg, value, row);
  if (row->type > PARAM_TYPE_ADDRESS) return false;
  uint64_t number;
  bool negative;
  if (!read_integer(value, &number, &negative)) return false;
  if (row->type == PARAM_TYPE_BOOL)
    return reinterpret_cast<param_bool_handler>(row->handler)(
        p->target, row->arg, (uint32_t)number != 0, row);
  if (row->type <= PARAM_TYPE_S32_2)
    return reinterpret_cast<param_s32_handler>(row->handler)(p->target, row->arg,
                                                              (int32_t)(uint32_t)number, row);
  return reinterpret_cast<param_u64_handler>(row->handler)(p->target, row->arg, number, row);
}

int32_t apply(parser *p) {
  const char *key = p->buffer + p->key_start;
  const char *value = p->has_value ? p->buffer + p->value_start : nullptr;
  bool accepted;
  if (p->row) {
    accepted = call_row(p, value);
  } else if (p->settings->unknown) {
    accepted = p->settings->unknown(p->target, key, value);
  } else {
    clear_parameter(p);
    return 0;
  }
  if (!accepted) return PARAM_VALUE;
  ++p->count;
  clear_parameter(p);
  return 0;
}

// Runs one cell's steps; 0 or a negative PARAM_* code.
int32_t run_steps(parser *p, uint8_t steps, char c) {
  if (steps & STEP_KEY) p->key_start = p->used;
  if (steps & STEP_VALUE) {
    p->value_start = p->used;
    p->has_value = true;
  }
  if ((steps & STEP_APPEND) && !push(p, c)) return PARAM_TOOLONG;
  if (steps & STEP_END_KEY) {
    if (!push(p, 0)) return PARAM_TOOLONG;
    look_up_key(p);
  }
  if ((steps & STEP_END_VALUE) && !push(p, 0)) return PARAM_TOOLONG;
  if (steps & STEP_APPLY) return apply(p);
  if ((steps & STEP_APPLY_FLAG_UNKNOWN) && p->kind != KIND_VALUE) return apply(p);
  return 0;
}

int32_t run(parser *p, int32_t count, const char *const *texts) {
  int32_t state = 0;
  int32_t nr_text = count > 0 ? count : 1;
  for (int32_t t = 0; t < nr_text; ++t) {
    const char *text = count > 0 && texts && texts[t] ? texts[t] : "";
    for (const char *s = text;; ++s) {
      uint8_t cls;
      if (*s) cls = p->classes[(uint8_t)*s];
      else cls = t + 1 < nr_text ? CLASS_END_OF_TEXT : CLASS_END_OF_INPUT;
      const cell &step = kAutomaton[state][cls];
      int32_t rc = run_steps(p, step.steps, *s);
      if (rc < 0) return rc;
      state = step.next[p->kind];
      if (state == E) return PARAM_SYNTAX;
      if (state == D) return p->count;
      if (!*s) break;
    }
  }
  return PARAM_SYNTAX;
}

}  // namespace

extern "C" int32_t parse_param(const param_key *table, const param_settings *settings,
                               void *target, int32_t count, const char *const *texts) {
  if (!table || !settings) return PARAM_INVAL;
  parser p = {};
  p.table = table;
  p.settings = settings;
  p.target = target;
  build_classes(p.classes, settings);
  p.buffer_size = token_buffer_size(settings->token_size);
  p.buffer = static_cast<char *>(kzm_heap_alloc(nullptr, p.buffer_size, 0));
  if (!p.buffer) return PARAM_NOMEM;
  clear_parameter(&p);
  int32_t result = run(&p, count, texts);
  kzm_heap_free(p.buffer);
  return result;
}
