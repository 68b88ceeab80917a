// The tallies of a play, from the play work and the HUD's marks, and their
// lines: per lane kind the criticals, nears and errors, then the max
// chain, the score, both gauges and the two marks.
#include <cstdio>

#include "play-hud.h"
#include "play-work.h"
#include "playtest.h"

namespace playtest {

namespace {

// The judgement columns of each lane kind: VOL-L and VOL-R, BT-A..D, FX-L
// and FX-R.
int32_t LaneKindOfColumn(int32_t column) {
  if (column <= 1) return kLaneKindLaser;
  return column >= 7 ? kLaneKindFx : kLaneKindBt;
}

// Tally rows: 0..3 criticals by object kind, 4 nears, 8..11 errors.
enum { kNearRow = 4, kFirstErrorRow = 8, kJudgedKinds = 4 };

const char *const kLaneKindNames[kLaneKinds] = {"bt", "fx", "laser"};

}  // namespace

Tallies Session::GetTallies() const {
  const cGameSceneWork *work = GetGameSceneWork();
  Tallies t;
  for (int32_t column = 0; column < kTallyColumns; ++column) {
    if (column == 2) continue;
    int32_t k = LaneKindOfColumn(column);
    for (int32_t kind = 0; kind < kJudgedKinds; ++kind) {
      t.critical[k] += work->tallies[kind][column];
      t.error[k] += work->tallies[kFirstErrorRow + kind][column];
    }
    t.nearCount[k] += work->tallies[kNearRow][column];
  }
  t.maxChain = work->maxChain;
  t.score = work->score;
  t.normalGauge = work->GetGauge(kGaugeNormal);
  t.hardGauge = work->GetGauge(kGaugeHard);
  if (hud_) {
    t.clearMark = hud_->ClearMark();
    t.chainMark = hud_->ChainMark();
  }
  return t;
}

std::string FormatTallies(const Tallies &t) {
  std::string out;
  char line[96];
  for (int32_t k = 0; k < kLaneKinds; ++k) {
    std::snprintf(line, sizeof line, "%s critical %d near %d error %d\n", kLaneKindNames[k],
                  t.critical[k], t.nearCount[k], t.error[k]);
    out += line;
  }
  std::snprintf(line, sizeof line, "max chain %d\nscore %d\n", t.maxChain, t.score);
  out += line;
  std::snprintf(line, sizeof line, "gauge normal %d\ngauge hard %d\n", t.normalGauge, t.hardGauge);
  out += line;
  std::snprintf(line, sizeof line, "clear mark %d\nchain mark %d\n", t.clearMark, t.chainMark);
  out += line;
  return out;
}

}  // namespace playtest
