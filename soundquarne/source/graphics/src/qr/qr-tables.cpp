// The standard's tables for versions 1 to 6, columns in the order L, M,
// Q, H; the level codes (1, 0, 3, 2) pick a column.
#include "qr/qr-tables.h"
#include "tl2d-qr.h"

namespace qr {

namespace {

constexpr int32_t kLevels = 4;

// The level codes do not run in column order, so they cannot index the tables directly. An unknown
// code gives -1, which the callers test for before they index.
int32_t column_of(int32_t level) {
  switch (level) {
    case kQrLevelL: return 0;
    case kQrLevelM: return 1;
    case kQrLevelQ: return 2;
    case kQrLevelH: return 3;
    default: return -1;
  }
}

// Bytes of text, row version - 1. Each entry is two less than the data codewords of the same cell
// in kLayouts, the room the mode and length header takes: version 1 at L has 19 data codewords and
// holds 17 bytes.
constexpr int32_t kCapacity[kQrMaxVersion][kLevels] = {
    {17, 14, 11, 7}, {32, 26, 20, 14}, {53, 42, 32, 24},
    {78, 62, 46, 34}, {106, 84, 60, 44}, {134, 106, 74, 58}};

// Each entry is block counts, total codewords and data codewords, a pair for the two groups. Both
// groups of an entry have the same parity: 33 - 15 and 34 - 16 are both 18.
constexpr BlockLayout kLayouts[kQrMaxVersion][kLevels] = {
    {{{1, 0}, {26, 0}, {19, 0}}, {{1, 0}, {26, 0}, {16, 0}}, {{1, 0}, {26, 0}, {13, 0}}, {{1, 0}, {26, 0}, {9, 0}}},
    {{{1, 0}, {44, 0}, {34, 0}}, {{1, 0}, {44, 0}, {28, 0}}, {{1, 0}, {44, 0}, {22, 0}}, {{1, 0}, {44, 0}, {16, 0}}},
    {{{1, 0}, {70, 0}, {55, 0}}, {{1, 0}, {70, 0}, {44, 0}}, {{2, 0}, {35, 0}, {17, 0}}, {{2, 0}, {35, 0}, {13, 0}}},
    {{{1, 0}, {100, 0}, {80, 0}}, {{2, 0}, {50, 0}, {32, 0}}, {{2, 0}, {50, 0}, {24, 0}}, {{4, 0}, {25, 0}, {9, 0}}},
    {{{1, 0}, {134, 0}, {108, 0}}, {{2, 0}, {67, 0}, {43, 0}}, {{2, 2}, {33, 34}, {15, 16}},
     {{2, 2}, {33, 34}, {11, 12}}},
    {{{2, 0}, {86, 0}, {68, 0}}, {{4, 0}, {43, 0}, {27, 0}}, {{4, 0}, {43, 0}, {19, 0}}, {{4, 0}, {43, 0}, {15, 0}}}};

bool known(int32_t version, int32_t level) {
  return version >= kQrMinVersion && version <= kQrMaxVersion && column_of(level) >= 0;
}

}  // namespace

const BlockLayout *FindBlockLayout(int32_t version, int32_t level) {
  return known(version, level) ? &kLayouts[version - 1][column_of(level)] : nullptr;
}

// An absent second group has a count of 0 and adds nothing. Version 5 at Q gives 2 x 15 + 2 x 16 =
// 62.
int32_t DataCodewords(const BlockLayout &layout) {
  return layout.blocks[0] * layout.data[0] + layout.blocks[1] * layout.data[1];
}

int32_t TotalCodewords(const BlockLayout &layout) {
  return layout.blocks[0] * layout.total[0] + layout.blocks[1] * layout.total[1];
}

}  // namespace qr

int32_t QrCapacity(int32_t version, int32_t level) {
  return qr::known(version, level) ? qr::kCapacity[version - 1][qr::column_of(level)] : 0;
}

int32_t QrFindVersion(int32_t length, int32_t level) {
  // QrCapacity answers 0 for an unknown level, which a length of 0 would accept as a fit, so the
  // level is tested first.
  if (qr::column_of(level) < 0) return -1;
  // Capacities rise with the version, so the first fit is the smallest. At L, 78 bytes give
  // version 4, 79 give version 5 and 135 give -1.
  for (int32_t version = kQrMinVersion; version <= kQrMaxVersion; ++version)
    if (QrCapacity(version, level) >= length) return version;
  return -1;
}
