// Byte layout of sound bank headers and slot records.
#include <cstring>

#include "tlsound-bank.h"

namespace TLSoundLib2017 {

namespace {

void put16(uint8_t *at, uint16_t v) {
  at[0] = (uint8_t)v;
  at[1] = (uint8_t)(v >> 8);
}
void put32(uint8_t *at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = (uint8_t)(v >> (8 * i));
}
void putf(uint8_t *at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(at, bits);
}
uint16_t get16(const uint8_t *at) { return (uint16_t)(at[0] | at[1] << 8); }
uint32_t get32(const uint8_t *at) {
  return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}
float getf(const uint8_t *at) {
  uint32_t bits = get32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

}  // namespace

void EncodeBankHeader(uint8_t out[kBankHeaderBytes], uint16_t slotCount, uint32_t tableOffset) {
  std::memcpy(out, kBankMagic, 4);
  put16(out + 4, kBankVersion);
  put16(out + 6, slotCount);
  put32(out + 8, tableOffset);
}

void EncodeBankSlot(uint8_t out[kBankSlotBytes], const BankSlot &slot) {
  put32(out, slot.dataOffset);
  put32(out + 4, slot.length);
  out[8] = slot.coding;
  out[9] = slot.channels;
  put16(out + 10, slot.flags);
  put32(out + 12, slot.frames);
  put32(out + 16, slot.loopStart);
  put32(out + 20, slot.loopEnd);
  for (int c = 0; c < 3; ++c) putf(out + 24 + 4 * c, slot.volumes[c]);
  putf(out + 36, slot.pan);
}

void DecodeBankSlot(const uint8_t in[kBankSlotBytes], BankSlot *slot) {
  slot->dataOffset = get32(in);
  slot->length = get32(in + 4);
  slot->coding = in[8];
  slot->channels = in[9];
  slot->flags = get16(in + 10);
  slot->frames = get32(in + 12);
  slot->loopStart = get32(in + 16);
  slot->loopEnd = get32(in + 20);
  for (int c = 0; c < 3; ++c) slot->volumes[c] = getf(in + 24 + 4 * c);
  slot->pan = getf(in + 36);
}

}  // namespace TLSoundLib2017
