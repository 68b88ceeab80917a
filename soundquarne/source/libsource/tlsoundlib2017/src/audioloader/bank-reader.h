// Sound bank reader: every field is checked against the file before use and
// a bad file is refused whole.
#ifndef TLSOUND_BANK_READER_H
#define TLSOUND_BANK_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlsound-bank.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

struct BankEntry {
  BankSlot slot;
  std::shared_ptr<DecodedPCMData> pcm;  // null for an empty slot
};

struct BankError {
  int slot = -1;  // -1: the header or the slot table
  std::string reason;
};

bool IsBankImage(const uint8_t *bytes, size_t size);
// True with one entry per slot, or false with the first fault.
bool ReadBankImage(const uint8_t *bytes, size_t size, std::vector<BankEntry> *entries,
                   BankError *error);

}  // namespace TLSoundLib2017

#endif
