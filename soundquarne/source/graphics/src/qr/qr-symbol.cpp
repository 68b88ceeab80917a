// The template, the masks, the format information and the function
// patterns. Versions 1 to 6 have one alignment pattern, centred at
// width - 7 in both directions, and no version information.
#include "qr/qr-symbol.h"

namespace qr {

namespace {

// Lays out a symbol as a square grid stored row by row, with 1 for dark. BuildTemplate sets the
// width, marks the reserved modules and numbers the rest in the order the data bits fill them. The
// caller then supplies the bits, and WriteSymbol can draw any mask from that one template, which
// it leaves unchanged. Format bits and fixed patterns go in last, over cells it has set to 0.
struct Grid {
  uint8_t *cells;
  int32_t width;
  uint8_t &at(int32_t row, int32_t col) const { return cells[row * width + col]; }
};

void mark(std::vector<int32_t> &m, int32_t width, int32_t row, int32_t col, int32_t rows, int32_t cols) {
  for (int32_t r = row; r < row + rows; ++r)
    for (int32_t c = col; c < col + cols; ++c) m[r * width + c] = kFunctionModule;
}

void mark_function_modules(QrSymbol *s) {
  const int32_t w = s->width;
  mark(s->modules, w, 0, 0, 9, 9);      // finder, separator and format areas
  mark(s->modules, w, 0, w - 8, 9, 8);  // top-right finder and its format row
  mark(s->modules, w, w - 8, 0, 8, 9);  // bottom-left finder, format column, dark module
  mark(s->modules, w, 6, 0, 1, w);      // timing row
  mark(s->modules, w, 0, 6, w, 1);      // timing column
  if (s->version >= 2) mark(s->modules, w, w - 9, w - 9, 5, 5);
}

void number_data_modules(QrSymbol *s) {
  const int32_t w = s->width;
  int32_t bit = 0;
  for (int32_t right = w - 1; right >= 1; right -= 2) {
    // Column 6 is all timing, so it is stepped over and the remaining pairs are 5-4, 3-2 and 1-0.
    if (right == 6) right = 5;
    // Widths are one more than a multiple of 4, so the first pair runs upward and the direction
    // then alternates, also across the skipped column: pair 8-7 goes up and 5-4 down.
    bool upward = ((right + 1) & 2) == 0;
    for (int32_t step = 0; step < w; ++step) {
      int32_t row = upward ? w - 1 - step : step;
      for (int32_t col = right; col > right - 2; --col) {
        int32_t &module = s->modules[row * w + col];
        if (module != kFunctionModule) module = bit++;
      }
    }
  }
}

// Here i is the row and j the column; a true result flips the module. Mask 7 is the default case.
bool masked(int32_t mask, int32_t i, int32_t j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

void draw_format(const Grid &g, uint32_t bits) {
  const int32_t w = g.width;
  auto bit = [bits](int32_t i) { return (uint8_t)((bits >> i) & 1); };
  // The first copy bends round the top-left finder, stepping over row 6 and column 6, which belong
  // to the timing lines.
  for (int32_t i = 0; i <= 5; ++i) g.at(i, 8) = bit(i);
  g.at(7, 8) = bit(6);
  g.at(8, 8) = bit(7);
  g.at(8, 7) = bit(8);
  for (int32_t i = 9; i < 15; ++i) g.at(8, 14 - i) = bit(i);
  // The second copy is split: bits 0 to 7 run inward from the right edge, and bits 8 to 14 run
  // down the last seven rows.
  for (int32_t i = 0; i < 8; ++i) g.at(8, w - 1 - i) = bit(i);
  for (int32_t i = 8; i < 15; ++i) g.at(w - 15 + i, 8) = bit(i);
}

// A finder (radius 3) or alignment (radius 2) pattern: dark but for the
// ring just inside its edge.
void draw_rings(const Grid &g, int32_t centre_row, int32_t centre_col, int32_t radius) {
  for (int32_t dr = -radius; dr <= radius; ++dr)
    for (int32_t dc = -radius; dc <= radius; ++dc) {
      int32_t distance = dr < 0 ? -dr : dr;
      int32_t across = dc < 0 ? -dc : dc;
      // The larger offset gives the square ring a module lies on. For radius 3, rings 0, 1 and 3
      // are dark and ring 2 is light.
      if (across > distance) distance = across;
      g.at(centre_row + dr, centre_col + dc) = distance != radius - 1;
    }
}

void draw_function_patterns(const Grid &g, int32_t version) {
  const int32_t w = g.width;
  for (int32_t i = 8; i <= w - 9; ++i) g.at(6, i) = g.at(i, 6) = (uint8_t)(i % 2 == 0);
  draw_rings(g, 3, 3, 3);
  draw_rings(g, 3, w - 4, 3);
  draw_rings(g, w - 4, 3, 3);
  if (version >= 2) draw_rings(g, w - 7, w - 7, 2);
  g.at(w - 8, 8) = 1;
}

}  // namespace

void BuildTemplate(QrSymbol *s) {
  // Version 1 is 21 modules wide and version 6 is 41.
  s->width = 4 * s->version + 17;
  s->modules.assign(s->width * s->width, 0);
  // Marking must come before numbering, which passes over marked modules without using up a bit
  // number.
  mark_function_modules(s);
  number_data_modules(s);
}

uint32_t FormatBits(int32_t level, int32_t mask) {
  uint32_t data = (uint32_t)(level << 3 | mask);
  uint32_t remainder = data;
  // Long division leaves the ten check bits, subtracting the generator whenever bit 9 is about to
  // shift out. Level 1 with mask 0 gives data 8 and remainder 0x3D6, hence 0x23D6, and 0x77C4
  // after the final XOR.
  for (int32_t i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
  return ((data << 10) | (remainder & 0x3ff)) ^ 0x5412;
}

void WriteSymbol(const QrSymbol &s, int32_t mask, uint8_t *out) {
  const Grid g{out, s.width};
  const int32_t bit_count = (int32_t)s.bits.size();
  for (int32_t row = 0; row < s.width; ++row)
    for (int32_t col = 0; col < s.width; ++col) {
      int32_t bit = s.modules[row * s.width + col];
      if (bit == kFunctionModule) {
        // Separators are drawn by none of the later steps, so this 0 is what keeps them light.
        g.at(row, col) = 0;
        continue;
      }
      // A symbol can have a few more data modules than bits; those count as 0 but are still
      // masked.
      uint8_t value = bit < bit_count ? s.bits[bit] : 0;
      g.at(row, col) = value ^ (uint8_t)masked(mask, row, col);
    }
  draw_format(g, FormatBits(s.level, mask));
  draw_function_patterns(g, s.version);
}

}  // namespace qr
