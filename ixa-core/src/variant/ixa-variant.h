// The script value: a 16-byte tagged value of both script engines, every
// object member and the movie-clip variable access.
#ifndef IXA_VARIANT_H
#define IXA_VARIANT_H

#include <stdint.h>

enum {
  IXA_TAG_UNDEFINED = 0,
  IXA_TAG_NAN = 1,
  IXA_TAG_BOOLEAN = 2,
  IXA_TAG_INTEGER = 3,
  IXA_TAG_S64 = 4,
  IXA_TAG_FLOAT = 5,
  IXA_TAG_DOUBLE = 6,
  IXA_TAG_STRING = 7,
  IXA_TAG_INFINITY = 8,
  IXA_TAG_CONST_STRING = 9,
  IXA_TAG_INT = 10,
  IXA_TAG_UINT = 11,
  IXA_TAG_POINTER = 12,
  IXA_TAG_OBJECT = 13,
  IXA_TAG_ARRAY_INDEX = 14,
  IXA_TAG_BUILTIN_METHOD = 15,
  IXA_TAG_BUILTIN_CLOSURE = 16,
  IXA_TAG_ACTIVATION = 17,
  IXA_TAG_CATCH = 18,
  IXA_TAG_CLASS_BASE = 19,
  IXA_TAG_POINT = 20,
  IXA_TAG_LAST = 20
};

// Copy modes.
enum {
  IXA_COPY_RAW = 0,
  IXA_COPY_TRANSFER = 1,
  IXA_COPY_SHARE = 2,
  IXA_COPY_CLONE = 3,
  IXA_COPY_BORROW = 4,
  IXA_COPY_KEEP_TYPED = 5
};

enum { IXA_NAME_EMPTY = 595 };

typedef struct ixa_variant {
  int16_t tag;
  int16_t sub;
  union {
    int32_t i;
    uint32_t u;
    int64_t s64;
    uint64_t bits;
    float f;
    double d;
    uint8_t b;
    void *p;
    const char *text;
  } v;
} ixa_variant;

static_assert(sizeof(ixa_variant) == 16, "script values are 16 bytes");

// The record behind tag 16: a built-in method bound to an object.
typedef struct ixa_bound_method {
  uint16_t type;
  uint16_t name_id;
  void *object;
} ixa_bound_method;

// A text and the built-in name id it came with (0 when none).
typedef struct ixa_name_ref {
  const char *text;
  uint16_t id;
} ixa_name_ref;

// The release operation of a class-library record type (140 to 166),
// installed by the class library: 0 when the record may go back to the heap.
typedef int32_t (*ixa_class_release)(void *record);
void ixa_variant_set_class_release(int32_t type, ixa_class_release release);
// The same for the player's internal records (types 0 to 30).
void ixa_variant_set_record_release(int32_t type, ixa_class_release release);

// The deep copy of a text record (type 1) or of a Sound, XML node or
// function object (33, 36, 45), installed by their owners: a new record.
typedef void *(*ixa_class_copy)(const void *record);
void ixa_variant_set_class_copy(int32_t type, ixa_class_copy copy);

// The getter and setter of a property of the newer dialect (pointer
// subtype 11), a 16-byte block of c_16; Function objects or null.
typedef struct ixa_accessor_pair {
  void *getter;
  void *setter;
} ixa_accessor_pair;

ixa_accessor_pair *ixa_accessor_pair_new(void);
void ixa_accessor_pair_release(ixa_accessor_pair *pair);

bool ixa_variant_tag_owns(int32_t tag);
bool ixa_variant_tag_plain(int32_t tag);

void ixa_variant_init(void);
void ixa_variant_term(void);

void variant_object_free(ixa_variant *v);
void ixa_variant_move(ixa_variant *target, ixa_variant *source);
void ixa_variant_copy(ixa_variant *target, ixa_variant *source, int32_t mode);
void ixa_variant_value_of(const ixa_variant *value, ixa_variant *result);
void ixa_value_clear(void *value);

void ixa_variant_set_nan(ixa_variant *v);
void ixa_variant_init_nan(ixa_variant *v);
void ixa_variant_set_boolean(ixa_variant *v, int32_t flag);
void ixa_variant_set_integer(ixa_variant *v, int32_t i);
void ixa_variant_set_s64(ixa_variant *v, int64_t i);
void ixa_variant_init_s64(ixa_variant *v, int64_t i);
void ixa_variant_set_double(ixa_variant *v, double d);
void ixa_variant_init_double(ixa_variant *v, double d);
void ixa_variant_set_float(ixa_variant *v, float f);
void ixa_variant_init_float(ixa_variant *v, float f);
void ixa_variant_set_infinity(ixa_variant *v, int32_t sign);
void ixa_variant_set_text(ixa_variant *v, const char *text);
void ixa_variant_set_str32(ixa_variant *v, const char *text);
void ixa_variant_set_string(ixa_variant *v, char *text);
void ixa_variant_set_const_string(ixa_variant *v, int32_t id);
void ixa_variant_set_const_text(ixa_variant *v, int32_t id, const char *text);
void ixa_variant_set_name_ref(ixa_variant *v, const ixa_name_ref *name);
void ixa_variant_set_pointer(ixa_variant *v, void *pointer, int32_t type);
void ixa_variant_set_null(ixa_variant *v);

int32_t ixa_variant_get_integer(const ixa_variant *v);
int64_t ixa_variant_get_s64(const ixa_variant *v);
float ixa_variant_get_fv(const ixa_variant *v);
double ixa_variant_get_dv(const ixa_variant *v);
bool ixa_variant_get_boolean(const ixa_variant *v);
int32_t ixa_variant_to_int32(const ixa_variant *v);
// A number in an integer position: truncated toward zero; NaN, the
// infinities and numbers outside the 32-bit range give INT32_MIN, as the
// processor's own conversion does.
int32_t ixa_truncate_to_int32(double d);
uint32_t ixa_variant_to_uint32(const ixa_variant *v);
int32_t ixa_variant_sign(const ixa_variant *v);
int32_t ixa_variant_compare_numbers(const ixa_variant *a, const ixa_variant *b);
int32_t variant_get_numeric_type(const ixa_variant *v);
int32_t ixa_text_numeric_type(const char *text);
bool ixa_variant_is_number(const ixa_variant *v);
bool ixa_variant_is_valid_for_integer(const ixa_variant *v);
bool ixa_variant_is_valid_for_number(const ixa_variant *v);

const char *ixa_variant_get_text(const ixa_variant *v);
void ixa_variant_get_name_ref(const ixa_variant *v, ixa_name_ref *name);
// The name a value gives: a constant string's id (its text copied only when
// it has one), else the text copied into the 4-aligned buffer.
void ixa_variant_get_name(const ixa_variant *v, ixa_name_ref *name, char *buffer, int32_t size);
// The same with the text in the buffer or, when it does not fit, in a new
// block (returned; the caller frees it when it is not the buffer).
char *ixa_variant_get_name_text(const ixa_variant *v, ixa_name_ref *name, char *buffer, int32_t size);
// Text of a value into the buffer (cut to fit), or a new block the caller
// frees (no buffer; flag 1 when it was built in a block or does not fit).
// Flag 2 reports a text that did not fit.
char *ixa_variant_get_string_core(const ixa_variant *v, char *buffer, int32_t size, int32_t flags);
char *ixa_variant_to_string_with_radix(const ixa_variant *v, char *buffer, int32_t size,
                                       int32_t radix);
void *ixa_variant_get_object(const ixa_variant *v);
const char *ixa_variant_type_name(int32_t tag, int32_t type);
const char *ixa_variant_get_debug_string(const ixa_variant *v);

// Reports a value this module cannot handle (error level, module
// "ixa-variant").
void ixa_variant_report_tag(const char *operation, int32_t tag);
void ixa_variant_report_value(const char *operation, const ixa_variant *v);

// The next of the eight rotating 64-byte debug buffers.
char *ixa_variant_debug_buffer(void);

#endif
