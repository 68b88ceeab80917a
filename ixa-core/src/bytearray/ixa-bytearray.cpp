// ByteArray: writes grow the data up to its 16-bit limit, reads past the
// data end with the end-of-file error, and no position outside the buffer
// is ever read or written.
#include "ixa-bytearray.h"

#include <string.h>

#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-system.h"
#include "kzm-printf.h"

// Keeps a script's bytes in one record with a data length, an allocated capacity, a position and a
// byte order, and serves construction, member access and method calls on it. Writes go through
// write_place, which has ixa_bytearray_reserve lengthen the data before the position moves; reads
// go through read_place, which checks the length first. Multi-byte values pass put_ordered in both
// directions, so the endian field at the time of the call decides their layout. For members and
// methods, 0 means handled, -4 an unknown name, and -2030 comes with a pending end-of-file error.
static const char kClass[] = "ByteArray";

static int32_t end_of_file(void) {
  char text[64];
  std_snprintf(text, sizeof text, "Error #%d: End of file was encountered.", IXA_ERROR_END_OF_FILE);
  ixa_error_set_pending(text);
  return -IXA_ERROR_END_OF_FILE;
}

int32_t ixa_bytearray_construct(ixa_native_call *call) {
  if (call->argc != 0) ixa_report_new_argc(kClass, call->argc);
  auto *b = (ixa_bytearray *)ixa_alloc(sizeof(ixa_bytearray));
  // Zeroing gives the empty state the other functions count on: a null buffer with length,
  // capacity and position 0, which the first reserve grows from.
  memset(b, 0, sizeof *b);
  b->header.stamp = (uint32_t)ixa_get_current_layer();
  b->header.type = IXA_TYPE_BYTEARRAY;
  b->header.class_index = (int16_t)((int32_t)IXA_TYPE_BYTEARRAY + IXA_CLASS_OFFSET);
  b->endian = IXA_NAME_BIG_ENDIAN;
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = IXA_TYPE_BYTEARRAY;
  call->result->v.p = b;
  return 0;
}

// Only ever lengthens: with n at or below the length nothing changes, so a write inside the data
// keeps its end. The limit test comes first, so a refused call leaves the record as it was.
int32_t ixa_bytearray_reserve(ixa_bytearray *b, int32_t n) {
  if (n < 0 || n > IXA_BYTEARRAY_LIMIT) return end_of_file();
  if (b->length >= n) return 0;
  if (b->capacity < n) {
    // Rounds up to a multiple of 32: 33 gives 64, and the limit 0x7FE0 stays 0x7FE0, which still
    // fits the 16-bit capacity.
    int32_t capacity = (n + 31) & ~31;
    b->buffer = (uint8_t *)ixa_realloc(b->buffer, capacity);
    // Clears from the old data end through the whole new allocation, spare bytes included.
    memset(b->buffer + b->length, 0, (size_t)(capacity - b->length));
    b->capacity = (int16_t)capacity;
  }
  b->length = (int16_t)n;
  return 0;
}

// Leaves the record empty but ready for new writes; the byte order is kept.
void ixa_bytearray_free_buffer(ixa_bytearray *b) {
  ixa_free(b->buffer);
  b->buffer = nullptr;
  b->length = b->capacity = b->position = 0;
}

// The record goes last because the buffer and the member table are reached through it.
void ixa_bytearray_delete(ixa_bytearray *b) {
  ixa_bytearray_free_buffer(b);
  ixa_member_table_release(&b->header);
  ixa_free(b);
}

char *ixa_bytearray_to_string(const ixa_bytearray *b) {
  // The next multiple of 4 above the length, so at least one zero byte follows the data: length 3
  // gives 4, length 4 gives 8, length 0 gives 4.
  int32_t size = (b->length + 4) & ~3;
  char *text = (char *)ixa_alloc(size);
  memset(text, 0, (size_t)size);
  if (b->length > 0) memcpy(text, b->buffer, (size_t)b->length);
  return text;
}

// A decimal name: optional sign, digits only, no leading zero but "0".
static bool numeric_name(const char *name, int32_t *index) {
  if (!name || !*name) return false;
  const char *p = name + (*name == '-' || *name == '+');
  // A lone sign and forms like "07" are ordinary member names, not indexes.
  if (!*p || (p[0] == '0' && p[1])) return false;
  int64_t value = 0;
  for (; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    // Once the value reaches 2^31, further digits are still checked but no longer added, so a long
    // name cannot overflow; "99999999999" ends as 0x7FFFFFFF.
    if (value < 0x80000000LL) value = value * 10 + (*p - '0');
  }
  if (value >= 0x80000000LL) value = 0x7FFFFFFF;
  *index = (int32_t)(*name == '-' ? -value : value);
  return true;
}

static bool element_index(const ixa_native_call *call, int32_t *index) {
  return call->name_id < IXA_NAME_FIRST && numeric_name(call->name, index);
}

static bool inside(const ixa_bytearray *b, int32_t index) {
  return index >= 0 && index < b->length;
}

int32_t ixa_bytearray_get_member(ixa_bytearray *b, ixa_native_call *call) {
  int32_t index;
  if (element_index(call, &index)) {
    // An index outside the data counts as handled and leaves the result untouched; it does not
    // fall through to the named members.
    if (inside(b, index)) ixa_variant_set_integer(call->result, b->buffer[index]);
    return 0;
  }
  if (ixa_native_call_named(call, "length"))
    ixa_variant_set_integer(call->result, b->length);
  else if (ixa_native_call_named(call, "position"))
    ixa_variant_set_integer(call->result, b->position);
  else if (ixa_native_call_named(call, "endian"))
    ixa_variant_set_const_string(call->result, b->endian);
  else
    return -4;
  return 0;
}

// Growing leaves the position alone; shrinking keeps the allocation and pulls a position beyond
// the new end back to it. With length 10 and position 8, setting 5 leaves both at 5.
static int32_t set_length(ixa_bytearray *b, int32_t n) {
  if (n < 0 || n > IXA_BYTEARRAY_LIMIT) return end_of_file();
  if (n >= b->length) return ixa_bytearray_reserve(b, n);
  b->length = (int16_t)n;
  if (b->position > n) b->position = (int16_t)n;
  return 0;
}

// The position may lie past the data end: a read there fails, while a write lengthens the data to
// reach it.
static int32_t set_position(ixa_bytearray *b, int32_t position) {
  if (position < 0 || position > IXA_BYTEARRAY_LIMIT) return end_of_file();
  b->position = (int16_t)position;
  return 0;
}

static void set_endian(ixa_bytearray *b, const ixa_native_call *call) {
  const ixa_variant *v = call->result;
  // A value that is not a constant string gives id 0, which is reported and leaves the order
  // unchanged.
  int32_t id = v->tag == IXA_TAG_CONST_STRING ? v->sub : 0;
  if (id == IXA_NAME_BIG_ENDIAN || id == IXA_NAME_LITTLE_ENDIAN)
    b->endian = (uint16_t)id;
  else
    ixa_report_value_unsupported_of(kClass, call);
}

static int32_t store_dynamic(ixa_bytearray *b, ixa_native_call *call) {
  if (!(b->header.object_flags & IXA_OBJ_DYNAMIC)) return -4;
  // A built-in name is keyed by its id alone, so its text is passed as null.
  ixa_name_key key = {call->name_id >= IXA_NAME_FIRST ? nullptr : call->name, call->name_id, 0};
  ixa_object_store_member(&b->header, &key, call->result, IXA_COPY_SHARE, true, 0, 0);
  return 0;
}

int32_t ixa_bytearray_set_member(ixa_bytearray *b, ixa_native_call *call) {
  int32_t index;
  if (element_index(call, &index)) {
    // Stores the low 8 bits, so 300 becomes 44; an index outside the data is dropped without
    // growing it.
    if (inside(b, index)) b->buffer[index] = (uint8_t)ixa_variant_get_integer(call->result);
    return 0;
  }
  if (ixa_native_call_named(call, "length"))
    return set_length(b, ixa_variant_get_integer(call->result));
  if (ixa_native_call_named(call, "position"))
    return set_position(b, ixa_variant_get_integer(call->result));
  if (ixa_native_call_named(call, "endian")) {
    set_endian(b, call);
    return 0;
  }
  return store_dynamic(b, call);
}

// Room for `size` bytes at the position; the caller writes them there.
static uint8_t *write_place(ixa_bytearray *b, int32_t size) {
  if (ixa_bytearray_reserve(b, b->position + size) != 0) return nullptr;
  // Taken only after the reserve, which may move the buffer.
  uint8_t *place = b->buffer + b->position;
  b->position = (int16_t)(b->position + size);
  return place;
}

// `size` bytes at the position to read; null (end of file) when fewer remain.
static const uint8_t *read_place(ixa_bytearray *b, int32_t size) {
  // The position stays put on failure, and raising the error is left to the caller.
  if (b->length < b->position + size) return nullptr;
  const uint8_t *place = b->buffer + b->position;
  b->position = (int16_t)(b->position + size);
  return place;
}

// Big-endian order reverses the host's little-endian bytes.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the player runs on little-endian hosts");
// Serves both directions, since reversing twice restores the value. In big-endian order the 4-byte
// integer 1 goes out as 0, 0, 0, 1.
static void put_ordered(const ixa_bytearray *b, uint8_t *out, const void *value, int32_t size) {
  const auto *bytes = (const uint8_t *)value;
  for (int32_t i = 0; i < size; i++)
    out[i] = b->endian == IXA_NAME_LITTLE_ENDIAN ? bytes[i] : bytes[size - 1 - i];
}

static int32_t write_bytes(ixa_bytearray *b, const void *value, int32_t size) {
  uint8_t *place = write_place(b, size);
  if (!place) return -IXA_ERROR_END_OF_FILE;
  put_ordered(b, place, value, size);
  return 0;
}

static void check_argc(const ixa_native_call *call, int32_t count) {
  if (call->argc != count) ixa_report_method_argc_of(kClass, call);
}

static int32_t write_method(ixa_bytearray *b, ixa_native_call *call, int32_t kind) {
  check_argc(call, 1);
  const ixa_variant *v = ixa_native_call_arg(call, 0);
  ixa_variant none = {};
  // A missing argument is replaced by a zeroed variant, so the conversions below have a value to
  // read.
  if (!v) v = &none;
  switch (kind) {
    case 0: {
      uint8_t byte = (uint8_t)ixa_variant_get_integer(v);
      return write_bytes(b, &byte, 1);
    }
    case 1: {
      uint8_t flag = ixa_variant_get_boolean(v) ? 1 : 0;
      return write_bytes(b, &flag, 1);
    }
    case 2: {
      uint32_t word = ixa_variant_to_uint32(v);
      return write_bytes(b, &word, 4);
    }
    default: {
      double d = ixa_variant_get_dv(v);
      return write_bytes(b, &d, 8);
    }
  }
}

static int32_t read_method(ixa_bytearray *b, ixa_native_call *call, int32_t size) {
  check_argc(call, 0);
  const uint8_t *place = read_place(b, size);
  if (!place) return end_of_file();
  // Size 8 is used by readDouble alone; size 1 covers two methods, so the name decides between
  // them.
  if (size == 8) {
    double d;
    put_ordered(b, (uint8_t *)&d, place, 8);
    ixa_variant_set_double(call->result, d);
  } else if (ixa_native_call_named(call, "readBoolean")) {
    ixa_variant_set_boolean(call->result, place[0] != 0);
  } else {
    ixa_variant_set_integer(call->result, place[0]);
  }
  return 0;
}

int32_t ixa_bytearray_method(ixa_bytearray *b, ixa_native_call *call) {
  if (ixa_native_call_named(call, "writeByte")) return write_method(b, call, 0);
  if (ixa_native_call_named(call, "writeBoolean")) return write_method(b, call, 1);
  if (ixa_native_call_named(call, "writeInt") || ixa_native_call_named(call, "writeUnsignedInt"))
    return write_method(b, call, 2);
  if (ixa_native_call_named(call, "writeDouble")) return write_method(b, call, 3);
  if (ixa_native_call_named(call, "readByte") || ixa_native_call_named(call, "readBoolean"))
    return read_method(b, call, 1);
  if (ixa_native_call_named(call, "readDouble")) return read_method(b, call, 8);
  if (ixa_native_call_named(call, "clear")) {
    check_argc(call, 0);
    ixa_bytearray_free_buffer(b);
    return 0;
  }
  if (ixa_native_call_named(call, "toString")) {
    ixa_variant_set_string(call->result, ixa_bytearray_to_string(b));
    return 0;
  }
  return -4;
}

int32_t ixa_endian_static(ixa_native_call *call) {
  if (ixa_native_call_named(call, "BIG_ENDIAN"))
    ixa_variant_set_const_string(call->result, IXA_NAME_BIG_ENDIAN);
  else if (ixa_native_call_named(call, "LITTLE_ENDIAN"))
    ixa_variant_set_const_string(call->result, IXA_NAME_LITTLE_ENDIAN);
  else
    return -4;
  return 0;
}
