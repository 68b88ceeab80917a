// QR code symbols of versions 1 to 6 in the byte mode, at the four
// error-correction levels, as module matrices: one byte a module, 1 dark,
// row-major with the symbol's width (4 x version + 17) as stride, without
// the quiet zone. The mask is chosen by the game's own penalty (see
// qr-penalty.cpp), so a symbol may differ from another encoder's while
// reading back the same. Nothing is shared between calls.
#ifndef TL2D_QR_H
#define TL2D_QR_H

#include <cstdint>
#include <vector>

// The levels as the format information codes them.
enum QrLevel : int32_t { kQrLevelM = 0, kQrLevelL = 1, kQrLevelH = 2, kQrLevelQ = 3 };

enum {
  kQrMinVersion = 1,
  kQrMaxVersion = 6,
  kQrMaxWidth = 4 * kQrMaxVersion + 17,
  kQrModeBytes = 0
};

// QrEncode's answers; the output is written only on kQrOk.
enum {
  kQrOk = 0,
  kQrErrParity = -1,   // a block's parity could not be computed
  kQrErrTooLong = -2,  // the data does not fit the version and level
  kQrErrMode = -3,     // a mode other than bytes
  kQrErrVersion = -4   // a version outside 1..6 or an unknown level
};

inline int32_t QrWidth(int32_t version) { return 4 * version + 17; }

// output: at least QrWidth(version)^2 bytes.
int32_t QrEncode(uint8_t *output, const uint8_t *data, int32_t length, int32_t mode, int32_t version,
                 int32_t level);
int32_t QrEncodeBytes(uint8_t *output, const uint8_t *data, int32_t length, int32_t version, int32_t level);
// The smallest version whose byte capacity at the level holds length; -1
// for an unknown level or when none does.
int32_t QrFindVersion(int32_t length, int32_t level);
// The byte capacity, 0 for an unknown version or level.
int32_t QrCapacity(int32_t version, int32_t level);

// Reed-Solomon over GF(256) (polynomial 0x11d), n parity codewords with
// the generator's roots at 2^0 .. 2^(n-1); a block holds its highest-degree
// codeword first.
class ReedSolomonCodec {
 public:
  explicit ReedSolomonCodec(int32_t parity);
  // The parity of data[0..count) into out[offset..offset + n); -1 when
  // count is negative or count + n reaches 256.
  int32_t Encode(const uint8_t *data, int32_t count, uint8_t *out, int32_t offset) const;
  // Corrects the block in place (only checks with check_only) and answers
  // the number of errors: -1 when they cannot be corrected, -2 for a
  // length below n or from 256 up.
  int32_t Decode(uint8_t *block, int32_t length, bool check_only) const;

 private:
  int32_t parity_;
  std::vector<uint8_t> generator_;  // after the leading 1, highest degree first
};

#endif
