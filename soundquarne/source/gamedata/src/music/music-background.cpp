// Background numbers 0..81 come in variants 1..3 of a few base pictures;
// the table maps a row and a variant to the background to show. Every
// background b is its own row's entry in its own variant.
#include "gamedata-music-info.h"

namespace {

constexpr int32_t kBackgrounds = 82;

int32_t variant_of(int32_t b) {
  static const int8_t kLow[11] = {1, 1, 2, 1, 2, 2, 3, 2, 3, 1, 2};
  if (b < 0 || b >= kBackgrounds) return 1;
  if (b <= 10) return kLow[b];
  if (b <= 37) return (b - 11) % 3 + 1;
  if (b == 56 || b == 58) return 2;
  return 1;
}

// Rows that share one picture: each row lists the background per variant.
int32_t background_at(int32_t row, int32_t variant) {
  if (row < 0 || row >= kBackgrounds) return 3;
  if (variant < 1) variant = 1;
  if (variant > 3) variant = 3;
  static const int8_t kPairs[][4] = {
      // rows, then the entries of variants 1..3
      {1, 1, 5, 5},   {5, 1, 5, 5},   {2, 2, 2, 6},   {6, 2, 2, 6},    {3, 3, 7, 7},
      {7, 3, 7, 7},   {4, 4, 4, 8},   {8, 4, 4, 8},   {9, 9, 10, 10},  {10, 9, 10, 10},
      {55, 55, 56, 56}, {56, 55, 56, 56}, {57, 57, 58, 58}, {58, 57, 58, 58}};
  for (const auto &pair : kPairs)
    if (pair[0] == row) return pair[variant];
  if (row >= 11 && row <= 37) return row - (row - 11) % 3 + (variant - 1);
  return row;
}

}  // namespace

int32_t MusicInfoData::GetBackground() const { return bg_no; }

int32_t GetBackgroundForRow20(int32_t background) { return background_at(20, variant_of(background)); }

int32_t BackgroundTableEntry(int32_t row, int32_t variant) { return background_at(row, variant); }
int32_t BackgroundVariant(int32_t background) { return variant_of(background); }
