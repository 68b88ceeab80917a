// Sound bank files (".q7w", ".t8p"), little-endian:
//   header (12 bytes): "SBNK", u16 version 1, u16 slot count (<= 4096),
//                      u32 offset of the slot table
//   slot (40 bytes):   u32 data offset, u32 data length, u8 coding,
//                      u8 channels, u16 flags (0), u32 frames at 44,100 Hz,
//                      u32 loop start, u32 loop end (0: the end),
//                      f32 x 3 channel volumes (0..4), f32 pan (-1..1)
// PCM16 data is interleaved 16-bit samples at 44,100 Hz; Ogg Vorbis data is
// a whole stream.
#ifndef TLSOUND_BANK_H
#define TLSOUND_BANK_H

#include <cstdint>

namespace TLSoundLib2017 {

constexpr char kBankMagic[4] = {'S', 'B', 'N', 'K'};
constexpr uint16_t kBankVersion = 1;
constexpr uint32_t kBankHeaderBytes = 12;
constexpr uint32_t kBankSlotBytes = 40;
constexpr uint32_t kBankMaxSlots = 4096;
constexpr float kBankMaxChannelVolume = 4.0f;

enum BankCoding : uint8_t { kBankCodingEmpty = 0, kBankCodingPcm16 = 1, kBankCodingVorbis = 2 };

struct BankSlot {
  uint32_t dataOffset = 0;
  uint32_t length = 0;
  uint8_t coding = kBankCodingEmpty;
  uint8_t channels = 0;
  uint16_t flags = 0;
  uint32_t frames = 0;
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
  float volumes[3] = {1.0f, 1.0f, 1.0f};
  float pan = 0.0f;
};

void EncodeBankHeader(uint8_t out[kBankHeaderBytes], uint16_t slotCount, uint32_t tableOffset);
void EncodeBankSlot(uint8_t out[kBankSlotBytes], const BankSlot &slot);
void DecodeBankSlot(const uint8_t in[kBankSlotBytes], BankSlot *slot);

}  // namespace TLSoundLib2017

#endif
