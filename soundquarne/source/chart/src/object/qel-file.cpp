// The chart object: one chart's data, emptied by every parse and by its
// destructor; the sample timelines exist only after a build.
#include "chart-qel.h"

namespace {

const int kLaneKinds[kQelTrackSlots] = {kQelLaneLaser,  kQelLaneFx,     kQelLaneButton,
                                        kQelLaneButton, kQelLaneButton, kQelLaneButton,
                                        kQelLaneFx,     kQelLaneLaser,  kQelLaneLaser,
                                        kQelLaneFx};

}  // namespace

int GetTrackLaneKind(int slot) {
  if (slot < 0 || slot >= kQelTrackSlots) return -1;
  return kLaneKinds[slot];
}

void ChartData::Reset() { *this = ChartData(); }

CQelFile::CQelFile() { data_.Reset(); }

CQelFile::~CQelFile() { data_.Reset(); }

bool CQelFile::Load(const char *path) { return LoadQelFile(&data_, path); }

void CQelFile::Reset() { data_.Reset(); }
