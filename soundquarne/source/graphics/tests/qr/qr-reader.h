// What the QR tests read back of a symbol, written apart from the encoder:
// a zbar scan of the matrix, the format information, the data codewords
// under the mask undone, and the game's penalty from its four rules.
#ifndef TL2D_TESTS_QR_READER_H
#define TL2D_TESTS_QR_READER_H

#include <zbar.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qr_test {

using namespace zbar;

using Matrix = std::vector<uint8_t>;

// The bytes a scanner reads from the matrix drawn with a quiet zone of
// four modules, `scale` pixels a module; "<none>" when it reads nothing.
inline std::string Scan(const uint8_t *modules, int width, int scale = 4) {
  const int side = (width + 8) * scale;
  std::vector<uint8_t> picture(side * side, 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int row = y / scale - 4, col = x / scale - 4;
      if (row >= 0 && col >= 0 && row < width && col < width && modules[row * width + col]) picture[y * side + x] = 0;
    }
  zbar_image_scanner_t *scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t *image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, side, side);
  zbar_image_set_data(image, picture.data(), picture.size(), nullptr);
  std::string text = "<none>";
  if (zbar_scan_image(scanner, image) > 0) {
    const zbar_symbol_t *symbol = zbar_image_first_symbol(image);
    text.assign(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return text;
}

// Finders with separators and format areas, timing, the alignment pattern
// from version 2 on, and the dark module.
inline bool IsFunction(int version, int row, int col) {
  const int w = 4 * version + 17;
  if (row < 9 && col < 9) return true;
  if (row < 9 && col >= w - 8) return true;
  if (row >= w - 8 && col < 9) return true;
  if (row == 6 || col == 6) return true;
  return version >= 2 && row >= w - 9 && row <= w - 5 && col >= w - 9 && col <= w - 5;
}

inline bool Masked(int mask, int i, int j) {
  const bool conditions[8] = {(i + j) % 2 == 0,
                              i % 2 == 0,
                              j % 3 == 0,
                              (i + j) % 3 == 0,
                              (i / 2 + j / 3) % 2 == 0,
                              (i * j) % 2 + (i * j) % 3 == 0,
                              ((i * j) % 2 + (i * j) % 3) % 2 == 0,
                              ((i + j) % 2 + (i * j) % 3) % 2 == 0};
  return conditions[mask];
}

// The first copy of the format information (next to the top-left finder),
// bit 14 first, with the 0x5412 mask still on.
inline uint32_t ReadFormat(const uint8_t *m, int width) {
  uint32_t bits = 0;
  auto at = [&](int row, int col) { return (uint32_t)m[row * width + col]; };
  for (int i = 0; i <= 5; ++i) bits |= at(i, 8) << i;
  bits |= at(7, 8) << 6 | at(8, 8) << 7 | at(8, 7) << 8;
  for (int i = 9; i < 15; ++i) bits |= at(8, 14 - i) << i;
  return bits;
}
// The second copy, beside the other two finders.
inline uint32_t ReadFormatCopy(const uint8_t *m, int width) {
  uint32_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= (uint32_t)m[8 * width + width - 1 - i] << i;
  for (int i = 8; i < 15; ++i) bits |= (uint32_t)m[(width - 15 + i) * width + 8] << i;
  return bits;
}

// The written format bits of a level and mask: BCH(15,5), generator
// 0x537, then the 0x5412 mask.
inline uint32_t FormatFor(int level, int mask) {
  uint32_t data = (uint32_t)(level << 3 | mask), code = data << 10;
  for (int bit = 14; bit >= 10; --bit)
    if (code & (1u << bit)) code ^= 0x537u << (bit - 10);
  return ((data << 10) | code) ^ 0x5412;
}

inline int MaskOf(const uint8_t *m, int width) { return (int)((ReadFormat(m, width) ^ 0x5412) >> 10) & 7; }
inline int LevelOf(const uint8_t *m, int width) { return (int)((ReadFormat(m, width) ^ 0x5412) >> 13) & 3; }

// The modules of the symbol as they would be under another mask: data
// modules re-masked, the format information of that mask (taken from
// `format_bits`, which gives the 15 written bits).
inline Matrix Remasked(const uint8_t *m, int version, int to_mask, uint32_t format_bits) {
  const int w = 4 * version + 17, from = MaskOf(m, w);
  Matrix out(m, m + w * w);
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < w; ++j)
      if (!IsFunction(version, i, j)) out[i * w + j] ^= (uint8_t)(Masked(from, i, j) != Masked(to_mask, i, j));
  auto set = [&](int row, int col, int bit) { out[row * w + col] = (format_bits >> bit) & 1; };
  for (int i = 0; i <= 5; ++i) set(i, 8, i);
  set(7, 8, 6), set(8, 8, 7), set(8, 7, 8);
  for (int i = 9; i < 15; ++i) set(8, 14 - i, i);
  for (int i = 0; i < 8; ++i) set(8, w - 1 - i, i);
  for (int i = 8; i < 15; ++i) set(w - 15 + i, 8, i);
  return out;
}

// The codewords in placement order, the mask undone.
inline std::vector<uint8_t> ReadCodewords(const uint8_t *m, int version) {
  const int w = 4 * version + 17, mask = MaskOf(m, w);
  std::vector<uint8_t> codewords;
  int bit = 0;
  for (int right = w - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (int step = 0; step < w; ++step) {
      bool upward = ((right + 1) & 2) == 0;
      int row = upward ? w - 1 - step : step;
      for (int col = right; col > right - 2; --col) {
        if (IsFunction(version, row, col)) continue;
        if (bit % 8 == 0) codewords.push_back(0);
        uint8_t value = m[row * w + col] ^ (uint8_t)Masked(mask, row, col);
        codewords.back() |= (uint8_t)(value << (7 - bit % 8));
        ++bit;
      }
    }
  }
  return codewords;
}

// The game's penalty: runs of six and more, one-coloured 2 x 2 squares,
// the one finder-like sequence in rows and columns, and the balance.
inline int Penalty(const Matrix &m, int s) {
  auto module = [&](bool by_row, int line, int k) { return by_row ? m[line * s + k] : m[k * s + line]; };
  int score = 0;
  for (bool by_row : {true, false})
    for (int line = 0; line < s; ++line) {
      int start = 0;
      for (int k = 1; k <= s; ++k) {
        if (k < s && module(by_row, line, k) == module(by_row, line, start)) continue;
        if (k - start >= 6) score += k - start - 3;
        start = k;
      }
      static const uint8_t kLike[13] = {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
      for (int at = 0; at + 13 <= s; ++at) {
        int k = 0;
        while (k < 13 && module(by_row, line, at + k) == kLike[k]) ++k;
        if (k == 13) score += 40;
      }
    }
  for (int i = 0; i + 1 < s; ++i)
    for (int j = 0; j + 1 < s; ++j) {
      int sum = m[i * s + j] + m[i * s + j + 1] + m[(i + 1) * s + j] + m[(i + 1) * s + j + 1];
      if (sum == 0 || sum == 4) score += 3;
    }
  int dark = 0;
  for (uint8_t v : m) dark += v;
  int percent = dark * 100 / (s * s);
  if (percent < 45) score += 10 * (45 - percent);
  if (percent > 55) score += 10 * (percent - 55);
  return score;
}

}  // namespace qr_test

#endif
