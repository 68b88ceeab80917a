// Text forms of lists: toString, toLocaleString and join, and the text of
// a list value for the player's value-to-text conversion.
#include <string.h>

#include "ixa-array.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

// Lists being converted: a list reached again inside its own text (it
// holds itself, directly or deeper) gives the empty text instead of
// recursing without end; so does nesting deeper than the limit.
enum { kMaxNesting = 16 };
static const ixa_object *converting[kMaxNesting];
static int32_t nesting;

// Holds a list's place among those being converted while it is converted
// (given back even when a report unwinds the conversion).
struct conversion {
  bool entered = false;
  explicit conversion(const ixa_object *list) {
    if (nesting >= kMaxNesting) return;
    for (int32_t i = 0; i < nesting; i++)
      if (converting[i] == list) return;
    converting[nesting++] = list;
    entered = true;
  }
  ~conversion() { nesting -= entered; }
};

typedef struct text_builder {
  char *text;
  int32_t length;
  int32_t size;
} text_builder;

static void append(text_builder *b, const char *part) {
  int32_t n = (int32_t)strlen(part);
  int32_t need = ixa_str32_padded(b->length + n);
  if (need > b->size) {
    int32_t size = need > 2 * b->size ? need : 2 * b->size;
    b->text = (char *)ixa_realloc(b->text, size);
    memset(b->text + b->size, 0, (size_t)(size - b->size));
    b->size = size;
  }
  memcpy(b->text + b->length, part, (size_t)n);
  b->length += n;
}

static char *finish(text_builder *b) {
  if (!b->text) return ixa_str32_dup("");
  memset(b->text + b->length, 0, (size_t)(b->size - b->length));
  return b->text;
}

// Array toString leaves undefined elements and null references empty.
static bool shown_empty(const ixa_variant *v) {
  if (v->tag == IXA_TAG_UNDEFINED) return true;
  bool object = v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
  return object && !v->v.p && v->sub < IXA_CLASS_OBJECT;
}

static char *joined(ixa_object *list, const char *separator, bool empty_rule) {
  text_builder b = {};
  conversion place(list);
  if (!place.entered) return finish(&b);
  for (int32_t i = 0; i < ixa_array_length(list); i++) {
    if (i) append(&b, separator);
    const ixa_variant *v = ixa_array_slot(list, i);
    if (empty_rule && shown_empty(v)) continue;
    char *text = ixa_variant_get_string_core(v, nullptr, 0, 1);
    append(&b, text);
    ixa_free(text);
  }
  return finish(&b);
}

char *ixa_array_to_string(ixa_object *array) {
  return joined(array, ",", array->type == IXA_TYPE_ARRAY);
}

// The conversion has no separate locale form of values: each element
// gives its ordinary text, without the empty-text rule of toString.
char *ixa_array_to_locale_string(ixa_object *array) { return joined(array, ",", false); }

char *ixa_array_join(ixa_object *array, const char *separator) {
  return joined(array, separator, false);
}

char *ixa_array_text_of_value(const ixa_variant *value) {
  ixa_object *list = ixa_array_of_value(value);
  if (!list) list = ixa_vector_of_value(value);
  return list ? ixa_array_to_string(list) : nullptr;
}
