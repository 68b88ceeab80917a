// Restore of a loaded block, in place and once: data written in the other
// byte order is swapped by the list its writer shipped beside it, then a
// scrambled string area is unscrambled.
#include "ixa-data-bytes.h"
#include "ixa-data.h"
#include "ixa-heap.h"
#include "ixa-log.h"

// Brings a block into this machine's byte order, then makes its strings readable. ixa_data_restore
// keeps that order because the second step reads its offset and size from header fields that the
// first may have to swap. Each step tests a mark in the block itself, the magic letters or the
// first byte of the string area, so running it again on restored data changes nothing. A length of
// 0 means the caller does not know it, and the header's data size is used.
static const char kModule[] = "ixa-read";

static bool letters(const uint8_t *p, const char *word) {
  for (int i = 0; i < 3; i++)
    if ((p[i] & 0x7F) != (uint8_t)word[i]) return false;
  return true;
}

// Accepts only this machine's order: "AXI" with the high bit clear or set on all three letters, or
// "2XI" after one leading byte, where high bits are ignored.
bool ixa_data_check_magic(const uint8_t *data) {
  if (!data) return false;
  bool axi = data[0] == 'A' && data[1] == 'X' && data[2] == 'I';
  bool axi_high = data[0] == ('A' | 0x80) && data[1] == ('X' | 0x80) && data[2] == ('I' | 0x80);
  return axi || axi_high || letters(data + 1, "2XI");
}

static void reverse(uint8_t *p, int32_t bytes) {
  for (int32_t i = 0; i < bytes / 2; i++) {
    uint8_t t = p[i];
    p[i] = p[bytes - 1 - i];
    p[bytes - 1 - i] = t;
  }
}

// The readable length of other-order data: what the caller holds, else the
// header's data size read in the writer's order.
static uint32_t other_order_limit(const uint8_t *data, uint32_t length) {
  if (length) return length;
  uint8_t size[4];
  memcpy(size, data + 4, 4);
  reverse(size, 4);
  return ixa_get<uint32_t>(size, 0);
}

// Walks the list; swaps only when `data` is given, so a first walk without
// it checks the whole list before anything is changed.
static int32_t walk_swap_list(uint8_t *data, uint32_t limit, const uint16_t *swap, uint32_t count) {
  uint64_t cursor = 0;
  for (uint32_t i = 0; count == 0 || i < count; i++) {
    // Entry 0x4182, for example: kind 2 gives 4-byte values, bits 7 to 12 hold 3 for a run of 4,
    // and the low 7 bits skip 2 halfwords. The cursor moves 4 bytes, then 16 more over the run.
    uint16_t e = swap[i];
    if (e == 0) break;
    uint32_t kind = e >> 13;
    // Kind 0 is a plain skip of up to 0x1FFF halfwords. It touches no data, so only the next run
    // is checked against the limit.
    if (kind == 0) {
      cursor += 2u * (e & 0x1FFF);
      continue;
    }
    if (kind > 3) {
      ixa_log_error(kModule, "unknown byte order data type(%d).", (int)kind);
      return IXA_E_DATA;
    }
    int32_t width = 2 << (kind - 1);  // 2, 4, 8 bytes
    uint32_t n = ((e >> 7) & 0x3F) + 1;
    cursor += 2u * (e & 0x7F);
    if (!ixa_in_block(limit, cursor, (uint64_t)n * width)) {
      ixa_log_error(kModule, "byte order info runs past the data(%u)", limit);
      return IXA_E_DATA;
    }
    for (uint32_t k = 0; k < n; k++, cursor += width)
      if (data) reverse(data + cursor, width);
  }
  return IXA_OK;
}

int32_t ixa_data_swap_byte_order(uint8_t *data, uint32_t length, const uint16_t *swap,
                                 uint32_t swap_count) {
  if (!data || (length && length < IXA_DATA_HEADER_SIZE)) {
    ixa_log_warning_direct(kModule, "??? this is not ixa data");
    return IXA_E_DATA;
  }
  // Data already in this order needs no list, so this test comes before the one for a missing
  // list.
  if (ixa_data_check_magic(data)) return IXA_OK;
  if (!letters(data, "IX2")) {
    ixa_log_warning_direct(kModule, "??? this is not ixa data");
    return IXA_E_DATA;
  }
  if (!swap) {
    ixa_log_warning_direct(kModule, "no change byte order info");
    return IXA_E_DATA;
  }
  uint32_t limit = other_order_limit(data, length);
  int32_t result = walk_swap_list(nullptr, limit, swap, swap_count);
  if (result == IXA_OK) walk_swap_list(data, limit, swap, swap_count);
  if (result == IXA_OK && !ixa_data_check_magic(data)) {
    ixa_log_warning_direct(kModule, "??? this is not ixa data");
    return IXA_E_DATA;
  }
  return result;
}

int32_t ixa_data_unscramble_strings(uint8_t *data, uint32_t length) {
  if (!data || !letters(data + 1, "2XI") || ixa_get<uint16_t>(data, 8) == 1) return IXA_OK;
  uint32_t limit = length ? length : ixa_get<uint32_t>(data, 4);
  uint32_t offset = ixa_get<uint32_t>(data, 0x30), size = ixa_get<uint32_t>(data, 0x34);
  if (!offset || !size) return IXA_OK;
  if (!ixa_in_block(limit, offset, size)) {
    ixa_log_error(kModule, "ixa data string buffer unusual");
    return IXA_E_DATA;
  }
  uint8_t *area = data + offset;
  if (area[0] == 0) return IXA_OK;
  if (area[0] != IXA_DATA_MASK_START) {
    ixa_log_error(kModule, "ixa data string buffer unusual");
    return IXA_E_DATA;
  }
  // At i = 0 the mask is the start value itself, so the first byte becomes 0, and a later call
  // returns at the zero test above.
  for (uint32_t i = 0; i < size; i++) area[i] = (uint8_t)(area[i] - (IXA_DATA_MASK_START + i * IXA_DATA_MASK_STEP));
  return IXA_OK;
}

int32_t ixa_data_restore(uint8_t *data, uint32_t length, const uint16_t *swap, uint32_t swap_count) {
  int32_t swapped = ixa_data_swap_byte_order(data, length, swap, swap_count);
  if (swapped != IXA_OK) return swapped;
  if (!length && ixa_get<uint32_t>(data, 4) < IXA_DATA_HEADER_SIZE) return IXA_E_DATA;
  return ixa_data_unscramble_strings(data, length);
}
