// The matcher: walks the pattern text directly, one atom at a time, with
// backtracking only where a quantifier or a group asks for it; search and
// replacement over it.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mbstr.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"

static const char kModule[] = "ixa-regexp";

// Atom kinds; the numbers are the ones the messages print.
enum {
  KIND_LITERAL = 0,
  KIND_LITERAL_FOLDED = 1,
  KIND_ANY = 2,
  KIND_SPACE = 3,
  KIND_DIGIT = 4,
  KIND_CLASS = 5,
  KIND_CLASS_FOLDED = 6,
  KIND_WORD = 7,
  KIND_VERTICAL_SPACE = 9
};

typedef struct match_context {
  const char *source;
  const char *subject;
  int32_t length;
  bool fold;
  int32_t steps_left;
  int32_t depth;
  bool stopped;  // budget or depth exhausted: the whole search fails
} match_context;

typedef struct atom {
  int32_t kind;
  uint32_t code;          // literal kinds: the character code (folded kind: the lowered byte)
  const char *set;        // class kinds: the members between the brackets
  const char *set_end;
  const char *next;       // pattern after the atom
} atom;

static uint8_t lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? (uint8_t)(c + 32) : c; }
static bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
static bool is_word(uint8_t c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The character code at p, never reading at or past `end`.
static uint32_t code_within(const char *p, const char *end, int32_t *size) {
  int32_t n = ixa_str_char_size(p);
  if (n > end - p) n = (int32_t)(end - p);
  uint32_t code = 0;
  for (int32_t i = 0; i < n; i++) code = code << 8 | (uint8_t)p[i];
  *size = n;
  return code;
}

static bool spend(match_context *ctx) {
  if (ctx->stopped) return false;
  if (--ctx->steps_left >= 0) return true;
  ixa_log_error(kModule, "RegExp step budget(%d) exceeded [%s]", (int)IXA_REGEXP_STEP_BUDGET,
                ctx->source);
  ctx->stopped = true;
  return false;
}

// Kind of a backslash class or control escape, -1 for a metacharacter
// taken literally (its code in *code), -2 for an unknown escape.
static int32_t escape_kind(uint8_t c, uint32_t *code) {
  switch (c) {
    case 'd': return KIND_DIGIT;
    case 's': return KIND_SPACE;
    case 'w': return KIND_WORD;
    case 'v': return KIND_VERTICAL_SPACE;
    case 'f': *code = 12; return -1;
    case 'n': *code = 10; return -1;
    case 'r': *code = 13; return -1;
    case 't': *code = 9; return -1;
  }
  if (c && strchr(".[(\\*+?", c)) {
    *code = c;
    return -1;
  }
  return -2;
}

static void report_escape(const char *backslash, uint8_t c) {
  ixa_log_warning(kModule, "RegExp unknown escape pattern[%s][%d:%c:%#x]", backslash, 1,
                  c ? c : ' ', (unsigned)c);
}

// The backslash classes, tested on a character's first byte.
static bool in_backslash_class(int32_t kind, uint8_t byte) {
  switch (kind) {
    case KIND_SPACE: return byte && strchr(" \t\n\r\f", byte);
    case KIND_DIGIT: return is_digit(byte);
    case KIND_WORD: return is_word(byte);
    case KIND_VERTICAL_SPACE: return byte && strchr("\n\r\f\v", byte);
    default: return false;
  }
}

static bool class_member(const atom *a, uint32_t c);

// Length of the subject character at pos when the atom matches it, else 0.
static int32_t atom_length(const match_context *ctx, const atom *a, int32_t pos) {
  if (pos >= ctx->length) return 0;
  const char *s = ctx->subject + pos;
  int32_t size = 0;
  uint32_t code = code_within(s, ctx->subject + ctx->length, &size);
  auto byte = (uint8_t)s[0];
  bool hit = false;
  switch (a->kind) {
    case KIND_LITERAL: hit = code == a->code; break;
    case KIND_LITERAL_FOLDED: hit = lower(byte) == a->code; break;
    case KIND_ANY: hit = true; break;
    case KIND_CLASS: case KIND_CLASS_FOLDED: hit = class_member(a, code); break;
    default: hit = in_backslash_class(a->kind, byte); break;
  }
  return hit ? size : 0;
}

static uint32_t fold_code(const atom *a, uint32_t code) {
  return a->kind == KIND_CLASS_FOLDED && code < 0x80 ? lower((uint8_t)code) : code;
}

// A backslash inside a case-sensitive class: a class escape tests its
// kind, a control or metacharacter escape is a literal member, an unknown
// escape's character counts as itself.
static bool escaped_member(const char *backslash, const char *end, uint32_t c) {
  auto e = (uint8_t)(backslash + 1 < end ? backslash[1] : 0);
  uint32_t code = e;
  int32_t kind = escape_kind(e, &code);
  if (kind == -2) report_escape(backslash, e);
  if (kind < 0) return c == code;
  return c < 0x80 && in_backslash_class(kind, (uint8_t)c);
}

static bool class_member(const atom *a, uint32_t c) {
  c = fold_code(a, c);
  const char *p = a->set;
  while (p < a->set_end) {
    if (*p == '\\' && a->kind == KIND_CLASS) {
      if (escaped_member(p, a->set_end, c)) return true;
      p += p + 1 < a->set_end ? 2 : 1;
      continue;
    }
    int32_t size = 0;
    uint32_t x = fold_code(a, code_within(p, a->set_end, &size));
    const char *dash = p + size;
    if (dash + 1 < a->set_end && *dash == '-') {
      int32_t y_size = 0;
      uint32_t y = fold_code(a, code_within(dash + 1, a->set_end, &y_size));
      if (x <= c && c <= y) return true;
      p = dash + 1 + y_size;
      continue;
    }
    if (x == c) return true;
    p += size;
  }
  return false;
}

static const char *find_byte(const char *p, const char *end, char c) {
  const void *found = memchr(p, c, (size_t)(end - p));
  return (const char *)found;
}

// Reads the atom at p; false (logged) for a pattern error.
static bool read_atom(const match_context *ctx, const char *p, const char *end, atom *a) {
  auto c = (uint8_t)*p;
  *a = atom{KIND_LITERAL, c, nullptr, nullptr, p + 1};
  if (c == '.') {
    a->kind = KIND_ANY;
  } else if (c >= 'a' && c <= 'z') {
    if (ctx->fold) a->kind = KIND_LITERAL_FOLDED;
  } else if (c >= 'A' && c <= 'Z') {
    if (ctx->fold) *a = atom{KIND_LITERAL_FOLDED, lower(c), nullptr, nullptr, p + 1};
  } else if (c == '[') {
    const char *close = find_byte(p + 1, end, ']');
    if (!close) {
      ixa_log_warning(kModule, "RegExp [] unmatch [%s]", p);
      return false;
    }
    *a = atom{ctx->fold ? KIND_CLASS_FOLDED : KIND_CLASS, 0, p + 1, close, close + 1};
  } else if (c == '\\') {
    auto e = (uint8_t)(p + 1 < end ? p[1] : 0);
    int32_t kind = escape_kind(e, &a->code);
    if (kind == -2) {
      report_escape(p, e);
      return false;
    }
    a->kind = kind < 0 ? KIND_LITERAL : kind;
    a->next = p + 2;
  } else if (strchr(" ,<>\"'#-", c) && c) {
    a->kind = KIND_LITERAL_FOLDED;
  } else if (c >= 0x80) {
    int32_t size = 0;
    a->code = code_within(p, end, &size);
    a->next = p + size;
  } else if (!is_digit(c)) {
    ixa_log_warning(kModule, "RegExp unknown pattern[%s]", p);
    return false;
  }
  return true;
}

static bool match_here(match_context *ctx, const char *p, const char *end, int32_t pos,
                       int32_t *match_end);

// Runs match_here one level deeper; false once the depth limit is reached.
static bool match_nested(match_context *ctx, const char *p, const char *end, int32_t pos,
                         int32_t *match_end) {
  if (ctx->stopped) return false;
  if (ctx->depth >= IXA_REGEXP_DEPTH_LIMIT) {
    ixa_log_error(kModule, "RegExp nesting deeper than %d [%s]", (int)IXA_REGEXP_DEPTH_LIMIT, p);
    ctx->stopped = true;
    return false;
  }
  ctx->depth++;
  bool matched = match_here(ctx, p, end, pos, match_end);
  ctx->depth--;
  return matched;
}

// `*` (at_least 0) and `+` (1): the rest after the most repetitions at
// which it matched.
static bool match_repeated(match_context *ctx, const atom *a, int32_t at_least, const char *rest,
                           const char *end, int32_t pos, int32_t *match_end) {
  bool matched = false;
  for (int32_t count = 0;; count++) {
    int32_t rest_end = 0;
    if (count >= at_least && match_nested(ctx, rest, end, pos, &rest_end)) {
      matched = true;
      *match_end = rest_end;
    }
    int32_t size = atom_length(ctx, a, pos);
    if (!size || !spend(ctx)) return matched && !ctx->stopped;
    pos += size;
  }
}

// `{n}`: the position after exactly n repetitions, or -1.
static int32_t match_counted(match_context *ctx, const atom *a, int32_t count, int32_t pos) {
  for (int32_t i = 0; i < count; i++) {
    int32_t size = atom_length(ctx, a, pos);
    if (!size || !spend(ctx)) return -1;
    pos += size;
  }
  return pos;
}

// The count of `{digits}` at p and the pattern after it; false when the
// braces hold anything else or do not close.
static bool read_count(const char *p, const char *end, int32_t *count, const char **after) {
  int64_t n = 0;
  for (p++; p < end && *p != '}'; p++) {
    if (!is_digit((uint8_t)*p)) return false;
    if (n <= INT32_MAX) n = n * 10 + (*p - '0');
  }
  if (p == end) return false;
  *count = n > INT32_MAX ? INT32_MAX : (int32_t)n;
  *after = p + 1;
  return true;
}

static bool match_group(match_context *ctx, const char *p, const char *end, int32_t pos,
                        int32_t *match_end) {
  const char *close = find_byte(p + 1, end, ')');
  if (!close) {
    ixa_log_warning(kModule, "RegExp () unmatch [%s]", p);
    return false;
  }
  int32_t inner_end = 0;
  if (!match_nested(ctx, p + 1, close, pos, &inner_end)) return false;
  return match_nested(ctx, close + 1, end, inner_end, match_end);
}

static bool match_here(match_context *ctx, const char *p, const char *end, int32_t pos,
                       int32_t *match_end) {
  while (spend(ctx)) {
    if (p == end) {
      *match_end = pos;
      return true;
    }
    if (*p == '$') {
      *match_end = pos;
      return pos == ctx->length;
    }
    if (*p == '(') return match_group(ctx, p, end, pos, match_end);
    atom a;
    if (!read_atom(ctx, p, end, &a)) return false;
    const char *q = a.next;
    char quantifier = q < end ? *q : 0;
    if (quantifier == '*' || quantifier == '+')
      return match_repeated(ctx, &a, quantifier == '+', q + 1, end, pos, match_end);
    if (quantifier == '?') {
      int32_t size = atom_length(ctx, &a, pos);
      if (size && match_nested(ctx, q + 1, end, pos + size, match_end)) return true;
      p = q + 1;
      continue;
    }
    if (quantifier == '{') {
      int32_t count = 0;
      if (!read_count(q, end, &count, &p)) return false;
      pos = match_counted(ctx, &a, count, pos);
      if (pos < 0) return false;
      continue;
    }
    int32_t size = atom_length(ctx, &a, pos);
    if (!size) return false;
    pos += size;
    p = q;
  }
  return false;
}

// The byte every match must start with, when the pattern opens with a
// plain literal that must match at least once; -1 otherwise. Positions
// without it fail at once (and quietly), so the search skips them.
static int32_t leading_byte(const match_context *ctx, const char *source) {
  auto c = (uint8_t)source[0];
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  bool plain = is_digit(c) || c >= 0x80 || (c && strchr(" ,<>\"'#-", c)) || (letter && !ctx->fold);
  if (!plain) return -1;
  char after = source[ixa_str_char_size(source)];
  return after && strchr("*?{", after) ? -1 : c;
}

static int32_t search(match_context *ctx, const char *source, int32_t start, int32_t pair[2]) {
  const char *end = source + strlen(source);
  int32_t match_end = 0;
  if (source[0] == '^') {
    if (start != 0 || !match_here(ctx, source + 1, end, 0, &match_end)) return -4;
    pair[0] = 0;
    pair[1] = match_end;
    return 0;
  }
  int32_t first = leading_byte(ctx, source);
  for (int32_t pos = start; pos < ctx->length && !ctx->stopped; pos++) {
    if (first >= 0) {
      const void *at = memchr(ctx->subject + pos, first, (size_t)(ctx->length - pos));
      if (!at) return -4;
      pos = (int32_t)((const char *)at - ctx->subject);
    }
    if (match_here(ctx, source, end, pos, &match_end)) {
      pair[0] = pos;
      pair[1] = match_end;
      return 0;
    }
  }
  return -4;
}

int32_t ixa_regexp_search_within(const ixa_regexp *r, const char *subject, int32_t length,
                                 int32_t pair[2], uint32_t extra_flags, int32_t *budget) {
  int32_t start = pair[1];
  if (start < 0 || start >= length) return -4;
  const char *source = r->source ? r->source : "";
  if (!source[0]) {
    pair[0] = pair[1] = start;
    return 0;
  }
  if (*budget <= 0) return -4;  // spent by an earlier search, which said so
  bool fold = ((r->flags | extra_flags) & IXA_REGEXP_IGNORE_CASE) != 0;
  match_context ctx = {source, subject, length, fold, *budget, 0, false};
  int32_t status = search(&ctx, source, start, pair);
  *budget = ctx.stopped ? 0 : ctx.steps_left;
  return status;
}

int32_t ixa_regexp_search(const ixa_regexp *r, const char *subject, int32_t pair[2],
                          uint32_t extra_flags) {
  int32_t budget = IXA_REGEXP_STEP_BUDGET;
  int32_t length = subject ? (int32_t)strlen(subject) : 0;
  return ixa_regexp_search_within(r, subject, length, pair, extra_flags, &budget);
}

// A growing word-padded text.
typedef struct text_builder {
  char *text;
  int32_t length;
  int32_t capacity;
} text_builder;

static void append(text_builder *b, const char *bytes, int32_t n) {
  if (b->length + n + 4 > b->capacity) {
    int32_t capacity = (b->length + n + 4) * 2;
    capacity = (capacity + 3) & ~3;
    b->text = (char *)ixa_realloc(b->text, capacity);
    b->capacity = capacity;
  }
  memcpy(b->text + b->length, bytes, (size_t)n);
  b->length += n;
}

int32_t ixa_regexp_replace_each(const ixa_regexp *r, const char *subject,
                                ixa_regexp_replacer replacer, void *user, char **out) {
  if (!subject) subject = "";
  text_builder b = {nullptr, 0, 0};
  int32_t pair[2] = {0, 0};
  int32_t copied = 0;
  int32_t status = 0;
  int32_t budget = IXA_REGEXP_STEP_BUDGET;
  int32_t length = (int32_t)strlen(subject);
  while (ixa_regexp_search_within(r, subject, length, pair, 0, &budget) == 0) {
    append(&b, subject + copied, pair[0] - copied);
    const char *with = nullptr;
    status = replacer(user, subject + pair[0], pair[1] - pair[0], &with);
    if (status) break;
    append(&b, with, (int32_t)strlen(with));
    copied = pair[1];
    if (!(r->flags & IXA_REGEXP_GLOBAL)) break;
    if (pair[0] == pair[1]) pair[0] = ++pair[1];
  }
  append(&b, subject + copied, (int32_t)strlen(subject + copied));
  memset(b.text + b.length, 0, (size_t)(ixa_str32_padded(b.length) - b.length));
  *out = b.text;
  return status;
}

static int32_t same_text(void *user, const char *, int32_t, const char **with) {
  *with = (const char *)user;
  return 0;
}

char *ixa_regexp_replace(const ixa_regexp *r, const char *subject, const char *replacement) {
  char *out = nullptr;
  ixa_regexp_replace_each(r, subject, same_text, (void *)(replacement ? replacement : ""), &out);
  return out;
}
