// The character data of a button tag: offset tables of button records,
// condition records and sound entries, each read only within the body.
#include "ixa-button.h"
#include "ixa-data.h"
#include "ixa-place.h"

// Decodes a button tag's body in place. The 8-byte header holds flags and counts, and a table of
// 16-bit offsets follows it: records first, then conditions, then sounds. ixa_button_data_open has
// to succeed before the readers are used, and the filter, action and sound pointers they hand out
// point into the tag's body and live no longer than it.
enum {
  kHeader = 8,
  kRecordHeader = 8,
  kConditionHeader = 8,
  kSoundsFollow = 0x2,
  kSoundEntry = 8,
  kBlendCode = 0x20,
  kFilterList = 0x8000
};

bool ixa_button_data_open(ixa_button_data *d, const ixa_tag *tag) {
  *d = {};
  if (!tag || ixa_tag_code(tag) != IXA_TAG_DEFINE_BUTTON || ixa_tag_length(tag) < kHeader) return false;
  d->body = tag->body;
  d->length = ixa_tag_length(tag);
  d->flags = ixa_get_u16(d->body, 0);
  d->records = ixa_get_u16(d->body, 4);
  d->conditions = ixa_get_u16(d->body, 6);
  return true;
}

// The offset in table slot `slot`, or 0 when the slot or what it points at
// (`need` bytes) lies outside the body.
static uint32_t offset_at(const ixa_button_data *d, int32_t slot, uint32_t need) {
  uint32_t at = kHeader + 2u * (uint32_t)slot;
  if (slot < 0 || at + 2 > d->length) return 0;
  uint32_t offset = ixa_get_u16(d->body, at);
  // The subtraction cannot wrap once offset <= length holds. In a 40-byte body, 8 bytes at offset
  // 36 are refused because only 4 remain. Refusing offsets inside the header leaves 0 free to mean
  // failure.
  return offset >= kHeader && offset <= d->length && need <= d->length - offset ? offset : 0;
}

bool ixa_button_data_record(const ixa_button_data *d, int32_t i, ixa_button_record *out) {
  *out = {};
  // Without the count test, an index past the records would read a condition's offset as a
  // record's.
  uint32_t at = i < d->records ? offset_at(d, i, kRecordHeader) : 0;
  if (!at) return false;
  out->flags = ixa_get_u32(d->body, at);
  out->depth = (int16_t)ixa_get_u16(d->body, at + 4);
  out->character = ixa_get_u16(d->body, at + 6);
  at += kRecordHeader;
  if (out->flags & kBlendCode) {
    if (at + 4 > d->length) return false;
    out->blend = d->body[at];
    at += 4;
  }
  if (!ixa_place_read_transform(d->body, d->length, &at, out->flags, out->matrix, out->cxform)) return false;
  if (out->flags & kFilterList) {
    // The size includes the list's own 4 leading bytes, so less than 4 is malformed; a cut-off
    // header yields 0 and fails the same way.
    uint32_t size = at + 4 <= d->length ? ixa_get_u16(d->body, at + 2) : 0;
    if (size < 4 || size > d->length - at) return false;
    out->filters = d->body + at;
    out->filters_length = size;
  }
  return true;
}

// The size handed out runs to the end of the body, not of the condition: an entry at 60 in a
// 100-byte body gives 100 - 60 - 8 = 32.
bool ixa_button_data_condition(const ixa_button_data *d, int32_t i, uint16_t *bits, uint8_t *key,
                               const uint8_t **actions, int32_t *size) {
  uint32_t at = i < d->conditions ? offset_at(d, d->records + i, kConditionHeader) : 0;
  if (!at) return false;
  *bits = ixa_get_u16(d->body, at);
  *key = d->body[at + 2];
  *actions = d->body + at + kConditionHeader;
  *size = (int32_t)(d->length - at - kConditionHeader);
  return true;
}

bool ixa_button_data_sound(const ixa_button_data *d, int32_t i, uint16_t *sound, const uint8_t **info) {
  if (!(d->flags & kSoundsFollow) || i < 0 || i >= IXA_BUTTON_SOUNDS) return false;
  uint32_t at = offset_at(d, d->records + d->conditions + i, kSoundEntry);
  if (!at) return false;
  *sound = ixa_get_u16(d->body, at + 2);
  // This offset counts from the sound entry, not from the body's start. If it is 0 or out of
  // range, the sound is still returned, with null info.
  uint32_t offset = ixa_get_u32(d->body, at + 4);
  *info = offset && offset < d->length - at ? d->body + at + offset : nullptr;
  return true;
}
