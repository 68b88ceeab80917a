// The chip judgements' offsets by class, for the stage result.
#include "play-button-lane.h"

int32_t TimingHistogram::ClassOf(int32_t offset) {
  if (offset < -8) return 0;
  if (offset <= -3) return 1;
  // Offsets -2 to 2 get a class each, 2 to 6, so an exact 0 is class 4.
  if (offset <= 2) return offset + 4;
  if (offset <= 8) return 7;
  return 8;
}

void TimingHistogram::Add(int32_t offset, int32_t row) {
  if (frozen) return;
  ++bins[row & 1][ClassOf(offset)];
  ++bins[row & 1][kTotal];
}

// Moves a judgement that Add has already counted in row 1 to the exact class, so the total stays
// as it is. The offset must be the one given to Add.
void TimingHistogram::CountAsExact(int32_t offset) {
  if (frozen) return;
  --bins[1][ClassOf(offset)];
  ++bins[1][kExactClass];
}

int32_t TimingHistogram::GetBinTotal(int32_t offset_class) const {
  if (offset_class < 0 || offset_class > kTotal) return 0;
  return bins[0][offset_class] + bins[1][offset_class];
}

void TimingHistogram::Clear() {
  if (frozen) return;
  for (auto &row : bins)
    for (int16_t &bin : row) bin = 0;
}
