// The conversions that keep reported codes inside their known ranges.
#include "gamehelper-reports.h"

namespace {

int32_t pass_or(int32_t value, int32_t lo, int32_t hi, int32_t fallback) {
  return value >= lo && value <= hi ? value : fallback;
}

}  // namespace

int32_t NormalizeKind3(int32_t value) { return pass_or(value, 1, 3, 0); }
int32_t NormalizeKind4(int32_t value) { return pass_or(value, 1, 4, 0); }
int32_t NormalizeKind5(int32_t value) { return pass_or(value, 1, 5, 0); }
int32_t NormalizeKind10(int32_t value) { return pass_or(value, 1, 10, 0); }
int32_t NormalizeKind12(int32_t value) { return pass_or(value, 1, 12, 0); }
int32_t NormalizeFlag1(int32_t value) { return pass_or(value, 1, 1, 0); }
int32_t NormalizeKind0To4(int32_t value) { return pass_or(value, 0, 4, 6); }
int32_t NormalizeKind0To5(int32_t value) { return pass_or(value, 0, 5, -1); }
int32_t NormalizeKind0To10(int32_t value) { return pass_or(value, 0, 10, -1); }

int32_t MapReportModeCode(int32_t mode) {
  switch (mode) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

int32_t MapRecordKindCode(int32_t kind) {
  if (kind == 1) return 4;
  if (kind == 20) return 20;
  return 3;
}
