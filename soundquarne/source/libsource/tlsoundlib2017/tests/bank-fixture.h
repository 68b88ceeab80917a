// Sound banks built slot by slot in memory for the tests.
#ifndef TLSOUND_TESTS_BANK_FIXTURE_H
#define TLSOUND_TESTS_BANK_FIXTURE_H

#include <cstdint>
#include <vector>

#include "sound-fixture.h"
#include "tlsound-bank.h"

namespace sound_test {

struct FixtureSlot {
  TLSoundLib2017::BankSlot slot;
  std::vector<uint8_t> data;
};

inline std::vector<uint8_t> PcmBytes(const std::vector<int16_t> &samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) Put16(&out, (uint16_t)s);
  return out;
}

// Header, table, then the slots' data in slot order.
inline std::vector<uint8_t> BankFile(std::vector<FixtureSlot> slots) {
  // Header and table space come first, so the size of out is already the file offset at which the
  // next slot's data will start.
  std::vector<uint8_t> out(TLSoundLib2017::kBankHeaderBytes + slots.size() * TLSoundLib2017::kBankSlotBytes);
  TLSoundLib2017::EncodeBankHeader(out.data(), (uint16_t)slots.size(), TLSoundLib2017::kBankHeaderBytes);
  for (size_t i = 0; i < slots.size(); ++i) {
    // A slot without data keeps the dataOffset it came with.
    if (!slots[i].data.empty()) {
      slots[i].slot.dataOffset = (uint32_t)out.size();
      out.insert(out.end(), slots[i].data.begin(), slots[i].data.end());
    }
    // The record's address is worked out after the insert, which may have moved the buffer.
    TLSoundLib2017::EncodeBankSlot(out.data() + TLSoundLib2017::kBankHeaderBytes + i * TLSoundLib2017::kBankSlotBytes, slots[i].slot);
  }
  return out;
}

inline FixtureSlot PcmSlot(const std::vector<int16_t> &samples, uint8_t channels) {
  FixtureSlot s;
  s.data = PcmBytes(samples);
  s.slot.coding = TLSoundLib2017::kBankCodingPcm16;
  s.slot.channels = channels;
  s.slot.length = (uint32_t)s.data.size();
  // A frame is one sample per channel: 8 samples in 2 channels are 16 bytes but 4 frames. channels
  // must not be 0.
  s.slot.frames = (uint32_t)(samples.size() / channels);
  return s;
}

inline FixtureSlot EmptySlot() {
  FixtureSlot s;
  // Only the volumes are set here; coding, length and the rest stay at BankSlot's defaults.
  s.slot.volumes[0] = s.slot.volumes[1] = s.slot.volumes[2] = 0.0f;
  return s;
}

}  // namespace sound_test

#endif
