// ByteArray objects: a byte buffer with a read/write position and a byte
// order, and the Endian constants.
#ifndef IXA_BYTEARRAY_H
#define IXA_BYTEARRAY_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_TYPE_BYTEARRAY = 70,
  IXA_NAME_BIG_ENDIAN = 662,
  IXA_NAME_LITTLE_ENDIAN = 663,
  // Length, capacity and position are 16-bit: the largest buffer whose
  // capacity (a multiple of 32) still fits.
  IXA_BYTEARRAY_LIMIT = 0x7FE0,
  IXA_ERROR_END_OF_FILE = 2030
};

typedef struct ixa_bytearray {
  ixa_object header;
  uint8_t *buffer;
  int16_t length;
  int16_t capacity;
  int16_t position;
  uint16_t endian;
} ixa_bytearray;

// new ByteArray() into the call's result.
int32_t ixa_bytearray_construct(ixa_native_call *call);
int32_t ixa_bytearray_get_member(ixa_bytearray *b, ixa_native_call *call);
// The value to store is the call's result.
int32_t ixa_bytearray_set_member(ixa_bytearray *b, ixa_native_call *call);
int32_t ixa_bytearray_method(ixa_bytearray *b, ixa_native_call *call);
// Endian.BIG_ENDIAN and Endian.LITTLE_ENDIAN; -4 for other names.
int32_t ixa_endian_static(ixa_native_call *call);

// Grows the data to n bytes (new bytes 0); -2030 past the limit.
int32_t ixa_bytearray_reserve(ixa_bytearray *b, int32_t n);
// The bytes up to the first zero as a new text.
char *ixa_bytearray_to_string(const ixa_bytearray *b);
void ixa_bytearray_free_buffer(ixa_bytearray *b);
// The object release of a ByteArray record: buffer, members and record.
void ixa_bytearray_delete(ixa_bytearray *b);

#endif
