#include "input/status-buffer.h"

#include <cstring>

namespace pwio {

namespace {

const struct {
  uint8_t byte, bit;
} kButtonBits[] = {
    {5, 0x20},  {5, 0x10},  {5, 0x04},  {13, 0x08}, {13, 0x04}, {13, 0x02},
    {13, 0x01}, {15, 0x20}, {15, 0x10}, {15, 0x08}, {13, 0x20}, {13, 0x10},
    {15, 0x04}, {15, 0x02}, {0, 0},     {0, 0},     {5, 0x02}};

const int kKnobWords = 20;
const int kEx3Word = 32;
const int kEx4Word = 34;
const uint16_t kAnalogueUp = 0x7FFF;
const int kKnobShift = 6;

// Card unit key word bits for the keys 0..9, "00" and blank.
const uint16_t kKeypadBits[kKeypadCount] = {0x0100, 0x0200, 0x2000, 0x0002, 0x0400, 0x4000,
                                            0x0004, 0x0800, 0x8000, 0x0008, 0x1000, 0x0001};
const int kKeypadWord = 18;

void put_word(uint8_t *buffer, int offset, uint16_t value) {
  buffer[offset] = static_cast<uint8_t>(value & 0xff);
  buffer[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

void build_jrma_status(const BoardInputs &inputs, uint8_t buffer[PW_IO_JRMA_STATUS_SIZE]) {
  std::memset(buffer, 0, PW_IO_JRMA_STATUS_SIZE);
  for (int b = 0; b < kButtonCount; ++b) {
    if (inputs.button[b] && kButtonBits[b].bit) buffer[kButtonBits[b].byte] |= kButtonBits[b].bit;
  }
  for (int k = 0; k < kKnobCount; ++k) {
    put_word(buffer, kKnobWords + 2 * k, static_cast<uint16_t>(inputs.knob[k] << kKnobShift));
  }
  put_word(buffer, kEx3Word, inputs.button[kInputEx3] ? 0 : kAnalogueUp);
  put_word(buffer, kEx4Word, inputs.button[kInputEx4] ? 0 : kAnalogueUp);
}

void build_vrdq_status(const BoardInputs &inputs, uint8_t record[PW_IO_VRDQ_STATUS_SIZE]) {
  std::memset(record, 0, PW_IO_VRDQ_STATUS_SIZE);
  uint16_t word = 0;
  for (int k = 0; k < kKeypadCount; ++k) {
    if (inputs.keypad[k]) word |= kKeypadBits[k];
  }
  put_word(record, kKeypadWord, word);
}

}  // namespace pwio
