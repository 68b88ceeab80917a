// The play frame's base and the play frame's chart-event operations. The
// effects those events start come with the play frame; until then each
// call is recorded, so the cursor's hand-over can be seen.
#include "play-objects.h"

cSGameBack::cSGameBack(cPlayFramePart *hud, cPlayFramePart *background, cPlayFramePart *model)
    : hud_(hud), background_(background), model_(model) {}

cSGameBack::~cSGameBack() {
  delete model_;
  delete background_;
  delete hud_;
}

void cSGame2::OnChartSpecial(int32_t a, int32_t b, int32_t c) {
  chartCalls.push_back({PlayFrameChartCall::kSpecial, 0, 0.0, {a, b, c, 0}});
}

void cSGame2::OnChart2DNotes(int32_t tick, double value, const int32_t words[4]) {
  chartCalls.push_back(
      {PlayFrameChartCall::kTwoDNotes, tick, value, {words[0], words[1], words[2], words[3]}});
}
