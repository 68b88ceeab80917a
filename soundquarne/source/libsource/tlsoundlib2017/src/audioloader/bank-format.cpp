// Byte layout of sound bank headers and slot records.
#include <cstring>

#include "little-endian.h"
#include "tlsound-bank.h"

namespace TLSoundLib2017 {

namespace {

// Stores the float's bit pattern through Put32, copied with memcpy because a pointer cast would
// break the aliasing rules.
void putf(uint8_t *at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  Put32(at, bits);
}
float getf(const uint8_t *at) {
  uint32_t bits = Get32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

}  // namespace

// Fills bytes 0 to 11, at the offsets ReadBankImage reads them from.
void EncodeBankHeader(uint8_t out[kBankHeaderBytes], uint16_t slotCount, uint32_t tableOffset) {
  std::memcpy(out, kBankMagic, 4);
  Put16(out + 4, kBankVersion);
  Put16(out + 6, slotCount);
  Put32(out + 8, tableOffset);
}

// A record takes 40 bytes: the three volumes sit at 24, 28 and 32, the pan at 36. Any change here
// must be matched in DecodeBankSlot.
void EncodeBankSlot(uint8_t out[kBankSlotBytes], const BankSlot &slot) {
  Put32(out, slot.dataOffset);
  Put32(out + 4, slot.length);
  out[8] = slot.coding;
  out[9] = slot.channels;
  Put16(out + 10, slot.flags);
  Put32(out + 12, slot.frames);
  Put32(out + 16, slot.loopStart);
  Put32(out + 20, slot.loopEnd);
  for (int c = 0; c < 3; ++c) putf(out + 24 + 4 * c, slot.volumes[c]);
  putf(out + 36, slot.pan);
}

// Checks nothing: the caller must have 40 readable bytes, and the values are judged afterwards by
// check_fields.
void DecodeBankSlot(const uint8_t in[kBankSlotBytes], BankSlot *slot) {
  slot->dataOffset = Get32(in);
  slot->length = Get32(in + 4);
  slot->coding = in[8];
  slot->channels = in[9];
  slot->flags = Get16(in + 10);
  slot->frames = Get32(in + 12);
  slot->loopStart = Get32(in + 16);
  slot->loopEnd = Get32(in + 20);
  for (int c = 0; c < 3; ++c) slot->volumes[c] = getf(in + 24 + 4 * c);
  slot->pan = getf(in + 36);
}

}  // namespace TLSoundLib2017
