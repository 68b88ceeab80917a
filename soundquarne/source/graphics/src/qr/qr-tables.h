// The byte capacities and error-correction block structures of versions 1
// to 6, by level code.
#ifndef TL2D_QR_TABLES_H
#define TL2D_QR_TABLES_H

#include <cstdint>

namespace qr {

// Two groups of blocks; the second, when there is one, holds one more data
// codeword a block.
struct BlockLayout {
  int32_t blocks[2];
  int32_t total[2];  // codewords a block
  int32_t data[2];   // data codewords a block
};

// Null for an unknown version or level.
const BlockLayout *FindBlockLayout(int32_t version, int32_t level);
int32_t DataCodewords(const BlockLayout &layout);
int32_t TotalCodewords(const BlockLayout &layout);

}  // namespace qr

#endif
