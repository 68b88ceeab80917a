// The module template of one symbol and its writing under a mask. The
// template marks every function module and numbers the data modules in
// the standard placement order, bit 0 at the bottom right; numbers past
// the last codeword bit are the remainder modules, light before masking.
#ifndef TL2D_QR_SYMBOL_H
#define TL2D_QR_SYMBOL_H

#include <cstdint>
#include <vector>

namespace qr {

constexpr int32_t kFunctionModule = -1;

struct QrSymbol {
  int32_t version = 0;
  int32_t level = 0;
  int32_t width = 0;
  std::vector<int32_t> modules;  // width x width: a bit number or kFunctionModule
  std::vector<uint8_t> bits;     // the final codewords, most significant bit first
};

void BuildTemplate(QrSymbol *symbol);
// The symbol with the mask (0..7) into out (width x width).
void WriteSymbol(const QrSymbol &symbol, int32_t mask, uint8_t *out);
// The 15 format bits of the level and mask, BCH-coded and masked.
uint32_t FormatBits(int32_t level, int32_t mask);
// The game's mask penalty of a written symbol.
int32_t ScoreSymbol(const uint8_t *modules, int32_t width);

}  // namespace qr

#endif
