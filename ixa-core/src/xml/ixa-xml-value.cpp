// Typed property node values as script values and back: numbers, booleans
// and their arrays, texts, dates and the fixed-size vectors.
#include <string.h>

#include "ixa-array.h"
#include "ixa-date.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-xml.h"

// Converts typed property node values to script values and back. ixa_xml_get_value masks the
// node's type and sends it to numbers_value, vector_value or single_value; the first two decode
// their elements through ixa_xml_element_value. ixa_xml_set_value works the other way for a
// smaller set of types: the node's type decides how the script value is converted, and a negative
// write status is logged. element_size joins both directions, as it gives the stride within a
// buffer and also tells which types count as numeric.
static const char kModule[] = "ixa-xml";
// kLocalWriteBytes sizes the stack buffers that spare short arrays and texts a heap allocation.
// kLastType is the highest type that ixa_xml_get_value still dispatches.
enum { kUnsupported = -18, kLocalWriteBytes = 128, kMsPerSecond = 1000, kLastType = 52, kType2s16 = 18, kType2s32 = 20, kType4u8 = 37 };

// A positive size doubles as the test for "numeric or boolean" in ixa_xml_get_value, so a type
// added here is also routed to numbers_value and needs a case in ixa_xml_element_value.
static int32_t element_size(int32_t type) {
  switch (type) {
    case PROP_TYPE_S8: case PROP_TYPE_U8: case PROP_TYPE_BOOL: return 1;
    case PROP_TYPE_S16: case PROP_TYPE_U16: return 2;
    case PROP_TYPE_S32: case PROP_TYPE_U32: case PROP_TYPE_FLOAT: return 4;
    case PROP_TYPE_S64: case PROP_TYPE_U64: case PROP_TYPE_DOUBLE: return 8;
    default: return -1;
  }
}

// The format must take a string and then an unsigned number, in that order.
static void report_unknown(property_node node, int32_t type, const char *format) {
  char name[32];
  ixa_xml_name_of(node, name, sizeof name);
  ixa_log_error(kModule, format, name, (unsigned)type);
}

// The caller keeps i within the data and passes a type that element_size knows; a size of -1 would
// step backwards. Element 3 of an S16 array is read at byte 3 * 2 = 6.
void ixa_xml_element_value(const uint8_t *data, int32_t type, int32_t i, ixa_variant *out) {
  const uint8_t *p = data + i * element_size(type);
  switch (type) {
    case PROP_TYPE_S8: return ixa_variant_set_integer(out, (int8_t)*p);
    case PROP_TYPE_U8: return ixa_variant_set_integer(out, *p);
    case PROP_TYPE_BOOL: return ixa_variant_set_boolean(out, *p != 0);
    default: break;
  }
  // Wider elements are copied into locals, not read through a cast pointer, so p may have any
  // alignment.
  int16_t s16;
  uint16_t u16;
  int32_t s32;
  uint32_t u32;
  int64_t s64;
  float f;
  double d;
  switch (type) {
    case PROP_TYPE_S16: memcpy(&s16, p, 2); return ixa_variant_set_integer(out, s16);
    case PROP_TYPE_U16: memcpy(&u16, p, 2); return ixa_variant_set_integer(out, u16);
    case PROP_TYPE_S32: memcpy(&s32, p, 4); return ixa_variant_set_integer(out, s32);
    case PROP_TYPE_U32:
      memcpy(&u32, p, 4);
      // 2147483646 is the last value kept as an integer. Larger ones go out as 64-bit, so
      // 4294967295 stays positive instead of becoming -1.
      if (u32 > 0x7FFFFFFEu) return ixa_variant_set_s64(out, (int64_t)u32);
      return ixa_variant_set_integer(out, (int32_t)u32);
    case PROP_TYPE_S64: case PROP_TYPE_U64: memcpy(&s64, p, 8); return ixa_variant_set_s64(out, s64);
    case PROP_TYPE_DOUBLE: memcpy(&d, p, 8); return ixa_variant_set_double(out, d);
    default: memcpy(&f, p, 4); return ixa_variant_set_float(out, f);
  }
}

// The old result is released before the array replaces it. Callers fill the returned array while
// it already sits in the result.
static ixa_object *new_array_result(ixa_variant *result, int32_t count) {
  ixa_object *array = ixa_array_new(count);
  variant_object_free(result);
  ixa_array_set_value(result, array);
  return array;
}

// The caller's temporary is released here once the slot has taken it, so the loops that call this
// need no cleanup of their own.
static void store(ixa_object *array, int32_t index, ixa_variant *value) {
  ixa_array_store_slot(array, index, value, IXA_COPY_SHARE);
  variant_object_free(value);
}

// With wrap a scalar also comes back as an Array: an S32 of 7 gives 7 without it and a one-element
// Array with it. An array node gives an Array either way.
static void numbers_value(property_node node, int32_t type, ixa_variant *result, bool wrap) {
  int32_t size = property_node_datasize(node);
  // A 12-byte S32 node holds 12 / 4 = 3 elements. A zero or negative size counts as no elements.
  int32_t count = size > 0 ? size / element_size(type) : 0;
  const auto *data = (const uint8_t *)property_node_refdata(node);
  if (!data) count = 0;
  if (!wrap && !property_node_is_array(node)) {
    // A scalar node without data leaves the result as it was.
    if (count > 0) ixa_xml_element_value(data, type, 0, result);
    return;
  }
  ixa_object *array = new_array_result(result, count);
  for (int32_t i = 0; i < count; i++) {
    ixa_variant v = {};
    ixa_xml_element_value(data, type, i, &v);
    store(array, i, &v);
  }
}

// 2s16, 2s32, 2f and 4u8: an Array of their parts.
static void vector_value(property_node node, int32_t type, ixa_variant *result) {
  // Eight bytes hold the largest vector here, two 4-byte parts. They are zeroed because a failed
  // read is logged but does not return: the script still gets an Array of the usual length.
  alignas(8) uint8_t bytes[8] = {};
  int32_t parts = type == kType4u8 ? 4 : 2;
  // The part type sets the stride for ixa_xml_element_value: 2s16 reads S16 parts at bytes 0 and
  // 2, while 4u8 takes the last arm and reads bytes 0 to 3.
  int32_t part_type = type == kType2s16 ? PROP_TYPE_S16 : type == kType2s32 ? PROP_TYPE_S32
                    : type == PROP_TYPE_2F ? PROP_TYPE_FLOAT : PROP_TYPE_U8;
  int32_t status = property_node_read(node, (uint32_t)type, bytes, sizeof bytes);
  if (status < 0) {
    char name[32];
    ixa_xml_name_of(node, name, sizeof name);
    ixa_log_error(kModule, "kzm-property \"%s\" type=(0x%x) size=%d read fail[%#x]", name,
                  (unsigned)type, property_node_datasize(node), (unsigned)status);
  }
  ixa_object *array = new_array_result(result, parts);
  for (int32_t i = 0; i < parts; i++) {
    ixa_variant v = {};
    ixa_xml_element_value(bytes, part_type, i, &v);
    store(array, i, &v);
  }
}

// A copy of the value's bytes, zero-padded to whole words.
static char *bytes_text(property_node node) {
  int32_t size = property_node_datasize(node);
  // A negative size is treated as an empty value, so it reaches neither the allocation nor the
  // copy.
  if (size < 0) size = 0;
  char *text = (char *)ixa_alloc(ixa_str32_padded(size));
  memset(text, 0, (size_t)ixa_str32_padded(size));
  if (const void *data = property_node_refdata(node)) memcpy(text, data, (size_t)size);
  return text;
}

static void single_value(property_node node, int32_t type, ixa_variant *out) {
  switch (type) {
    case PROP_TYPE_STR:
    case PROP_TYPE_ATTR:
      return ixa_variant_set_string(out, bytes_text(node));
    case PROP_TYPE_BIN:
      ixa_log_error(kModule, "xml property binary data is not supported");
      return ixa_variant_set_string(out, bytes_text(node));
    case PROP_TYPE_TIME: {
      uint32_t seconds = 0;
      if (const void *data = property_node_refdata(node)) memcpy(&seconds, data, 4);
      variant_object_free(out);
      out->tag = IXA_TAG_OBJECT;
      out->sub = IXA_TYPE_DATE;
      // Widening before the multiplication matters: 1700000000 seconds become 1700000000000 ms,
      // which does not fit in 32 bits. A node without data gives the date at 0.
      out->v.p = ixa_date_new((uint64_t)seconds * kMsPerSecond);
      return;
    }
    default:
      return;  // void: nothing
  }
}

// A null node or an unknown type leaves the result untouched, as does a void node without wrap.
// Vectors ignore wrap, since they are Arrays already.
void ixa_xml_get_value(property_node node, ixa_variant *result, bool wrap) {
  if (!node) return;
  // The mask leaves the bare element type, so an array of S32 is dispatched like a single S32.
  // numbers_value asks the node itself whether it is an array.
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  if (type < PROP_TYPE_VOID || type > kLastType)
    return report_unknown(node, type, "unknown kzm-property \"%s\" type(0x%x) to get");
  // Doubles have an element size but are kept out here, so they end in the unknown-type report
  // below.
  if (element_size(type) > 0 && type != PROP_TYPE_DOUBLE) return numbers_value(node, type, result, wrap);
  if (type == kType2s16 || type == kType2s32 || type == PROP_TYPE_2F || type == kType4u8)
    return vector_value(node, type, result);
  bool single = type == PROP_TYPE_STR || type == PROP_TYPE_ATTR || type == PROP_TYPE_BIN ||
                type == PROP_TYPE_TIME || type == PROP_TYPE_VOID;
  if (!single) return report_unknown(node, type, "unknown kzm-property \"%s\" type(0x%x) to get");
  if (!wrap) return single_value(node, type, result);
  // The value is built in a local first and then placed in slot 0. For a void node that slot
  // receives the zeroed variant.
  ixa_variant v = {};
  single_value(node, type, &v);
  store(new_array_result(result, 1), 0, &v);
}

void ixa_xml_report_write(property_node node, int32_t type, int32_t status) {
  if (status >= 0) return;
  char name[32];
  ixa_xml_name_of(node, name, sizeof name);
  ixa_log_error(kModule, "kzm-property \"%s\" type(%#x) fail to set(%#x).", name, (unsigned)type,
                (unsigned)status);
}

// One element of an array value, in the node's element width.
static void put_element(uint8_t *at, int32_t type, const ixa_variant *v) {
  if (type == PROP_TYPE_FLOAT) {
    float f = ixa_variant_get_fv(v);
    memcpy(at, &f, 4);
  } else if (type == PROP_TYPE_BOOL) {
    *at = ixa_variant_get_boolean(v) ? 1 : 0;
  } else {
    // Integers are converted at 32 bits and cut to the element width. On a little-endian machine
    // 300 (0x12C) written to a U8 element keeps its low byte, 0x2C = 44.
    uint32_t n = (uint32_t)ixa_variant_get_integer(v);
    memcpy(at, &n, (size_t)element_size(type));
  }
}

static int32_t write_array(property_node node, int32_t type, ixa_object *array) {
  int32_t count = ixa_array_length(array);
  int32_t bytes = count * element_size(type);
  alignas(8) uint8_t local[kLocalWriteBytes];
  // 32 S32 elements take exactly 128 bytes and stay on the stack; 33 take 132 and go to the heap.
  uint8_t *buffer = bytes <= (int32_t)sizeof local ? local : (uint8_t *)ixa_alloc(bytes);
  for (int32_t i = 0; i < count; i++)
    put_element(buffer + i * element_size(type), type, ixa_array_slot(array, i));
  int32_t status = property_node_write(node, PROP_TYPE_ARRAY, type, buffer, count);
  // The pointer comparison tells a heap buffer from the stack one, which must not be freed.
  if (buffer != local) ixa_free(buffer);
  return status;
}

static int32_t write_number(property_node node, int32_t type, ixa_variant *value) {
  if (ixa_object *array = ixa_array_of_value(value)) {
    // Array objects of another type fall through and are converted as one scalar.
    if (array->type == IXA_TYPE_ARRAY) return write_array(node, type, array);
  }
  if (type == PROP_TYPE_FLOAT) {
    float f = ixa_variant_get_fv(value);
    return property_node_write(node, PROP_TYPE_FLOAT, &f);
  }
  if (type == PROP_TYPE_BOOL) return property_node_write(node, PROP_TYPE_BOOL, ixa_variant_get_boolean(value) ? 1 : 0);
  return property_node_write(node, (uint32_t)type, ixa_variant_get_integer(value));
}

static int32_t write_time(property_node node, ixa_variant *value) {
  bool date = value->tag == IXA_TAG_OBJECT && value->sub == IXA_TYPE_DATE && value->v.p;
  // A Date holds milliseconds, and the division drops the fraction: 1700000000999 is written as
  // 1700000000. Other values, a Date without a record included, are taken as a number of seconds
  // already.
  int32_t seconds = date ? (int32_t)(((ixa_date *)value->v.p)->time / kMsPerSecond)
                         : ixa_variant_get_integer(value);
  return property_node_write(node, PROP_TYPE_TIME, seconds);
}

int32_t ixa_xml_set_value(property_node node, ixa_variant *value) {
  if (!node || !value) return kUnsupported;
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  int32_t status;
  // The range test relies on the type constants from S8 to U32 lying in one run.
  if ((type >= PROP_TYPE_S8 && type <= PROP_TYPE_U32) || type == PROP_TYPE_FLOAT || type == PROP_TYPE_BOOL) {
    status = write_number(node, type, value);
  } else if (type == PROP_TYPE_STR) {
    char local[kLocalWriteBytes];
    char *text = ixa_variant_get_string_core(value, local, sizeof local, 1);
    status = property_node_write(node, PROP_TYPE_STR, text);
    // The text may or may not have been placed in the local buffer, so it is freed just when it
    // lies elsewhere.
    if (text != local) ixa_free(text);
  } else if (type == PROP_TYPE_TIME) {
    status = write_time(node, value);
  } else {
    report_unknown(node, type, "unknown kzm-property \"%s\" type(%#x) to set");
    return kUnsupported;
  }
  ixa_xml_report_write(node, type, status);
  // Positive statuses are folded into 0, so callers can test for 0 alone.
  return status < 0 ? status : 0;
}
