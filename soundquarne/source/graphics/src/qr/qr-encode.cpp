// One symbol from bytes: the data bit stream (byte-mode header, the bytes,
// the terminator, the pads), its split over the blocks, each block's
// parity, the interleaved codewords, and the mask of the lowest penalty
// (the lower mask on a tie). The output is written only once the symbol
// is whole.
#include <cstring>
#include <cstddef>
#include <vector>

#include "qr/qr-symbol.h"
#include "qr/qr-tables.h"
#include "tl2d-qr.h"

namespace {

constexpr int32_t kMasks = 8;
constexpr uint8_t kPads[2] = {0xec, 0x11};

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t> *codewords) : codewords_(codewords) {}
  void Put(uint32_t value, int32_t bits) {
    for (int32_t i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) codewords_->push_back(0);
      if ((value >> i) & 1) codewords_->back() |= (uint8_t)(0x80 >> (used_ % 8));
      ++used_;
    }
  }

 private:
  std::vector<uint8_t> *codewords_;
  int32_t used_ = 0;
};

// Mode 0100, the length, the bytes, four terminator bits (12 + 8 x length
// always leaves four in the last byte), then the pads up to `data_count`.
std::vector<uint8_t> data_codewords(const uint8_t *data, int32_t length, int32_t data_count) {
  std::vector<uint8_t> codewords;
  BitWriter writer(&codewords);
  writer.Put(0x4, 4);
  writer.Put((uint32_t)length, 8);
  for (int32_t i = 0; i < length; ++i) writer.Put(data[i], 8);
  writer.Put(0, 4);
  for (int32_t pad = 0; (int32_t)codewords.size() < data_count; ++pad) codewords.push_back(kPads[pad % 2]);
  return codewords;
}

struct Block {
  std::vector<uint8_t> data, parity;
};

bool split_and_protect(const qr::BlockLayout &layout, const std::vector<uint8_t> &codewords,
                       std::vector<Block> *blocks) {
  size_t next = 0;
  for (int32_t group = 0; group < 2; ++group) {
    const int32_t parity = layout.total[group] - layout.data[group];
    const ReedSolomonCodec codec(parity);
    for (int32_t b = 0; b < layout.blocks[group]; ++b) {
      Block block;
      block.data.assign(codewords.begin() + next, codewords.begin() + next + layout.data[group]);
      next += layout.data[group];
      block.parity.resize(parity);
      if (codec.Encode(block.data.data(), (int32_t)block.data.size(), block.parity.data(), 0) != 0) return false;
      blocks->push_back(block);
    }
  }
  return true;
}

// Position by position across the blocks: the data (a longer block's
// last codeword after the others' end), then the parity.
std::vector<uint8_t> interleave(const std::vector<Block> &blocks) {
  std::vector<uint8_t> out;
  size_t longest_data = 0, longest_parity = 0;
  for (const Block &b : blocks) {
    if (b.data.size() > longest_data) longest_data = b.data.size();
    if (b.parity.size() > longest_parity) longest_parity = b.parity.size();
  }
  for (size_t k = 0; k < longest_data; ++k)
    for (const Block &b : blocks)
      if (k < b.data.size()) out.push_back(b.data[k]);
  for (size_t k = 0; k < longest_parity; ++k)
    for (const Block &b : blocks)
      if (k < b.parity.size()) out.push_back(b.parity[k]);
  return out;
}

std::vector<uint8_t> unpack_bits(const std::vector<uint8_t> &codewords) {
  std::vector<uint8_t> bits;
  bits.reserve(codewords.size() * 8);
  for (uint8_t codeword : codewords)
    for (int32_t i = 7; i >= 0; --i) bits.push_back((codeword >> i) & 1);
  return bits;
}

void write_best_mask(const qr::QrSymbol &symbol, uint8_t *output) {
  const size_t size = (size_t)symbol.width * symbol.width;
  std::vector<uint8_t> trial(size), best(size);
  int32_t best_score = 0;
  for (int32_t mask = 0; mask < kMasks; ++mask) {
    qr::WriteSymbol(symbol, mask, trial.data());
    int32_t score = qr::ScoreSymbol(trial.data(), symbol.width);
    if (mask == 0 || score < best_score) {
      best_score = score;
      best.swap(trial);
    }
  }
  std::memcpy(output, best.data(), size);
}

}  // namespace

int32_t QrEncode(uint8_t *output, const uint8_t *data, int32_t length, int32_t mode, int32_t version,
                 int32_t level) {
  if (mode != kQrModeBytes) return kQrErrMode;
  const qr::BlockLayout *layout = qr::FindBlockLayout(version, level);
  if (!layout) return kQrErrVersion;
  const int32_t data_count = qr::DataCodewords(*layout);
  if (length < 0 || data_count * 8 < length * 8 + 12) return kQrErrTooLong;
  std::vector<Block> blocks;
  if (!split_and_protect(*layout, data_codewords(data, length, data_count), &blocks)) return kQrErrParity;
  qr::QrSymbol symbol;
  symbol.version = version;
  symbol.level = level;
  qr::BuildTemplate(&symbol);
  symbol.bits = unpack_bits(interleave(blocks));
  write_best_mask(symbol, output);
  return kQrOk;
}

int32_t QrEncodeBytes(uint8_t *output, const uint8_t *data, int32_t length, int32_t version, int32_t level) {
  return QrEncode(output, data, length, kQrModeBytes, version, level);
}
