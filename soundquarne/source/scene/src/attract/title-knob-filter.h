// The title's filter sweep: a knob counts from its move for 5 frames; its
// value restarts from 0 (knob 0) or 127 (knob 1) when it starts moving
// again. The filter is the largest counting value, knob 1's taken as 127
// minus its value; 0 when no knob counts.
#ifndef SCENE_ATTRACT_TITLE_KNOB_FILTER_H
#define SCENE_ATTRACT_TITLE_KNOB_FILTER_H

#include <algorithm>
#include <cstdint>

class TitleKnobFilter {
 public:
  static constexpr int32_t kHoldFrames = 5;
  void Reset() { *this = TitleKnobFilter(); }
  // One frame: whether each knob moved and its value (0..127); the filter.
  int32_t Step(bool moved0, int32_t value0, bool moved1, int32_t value1) {
    bool counts0 = Follow(0, moved0, value0);
    bool counts1 = Follow(1, moved1, value1);
    int32_t filter = 0;
    if (counts0) filter = std::max(filter, value_[0]);
    if (counts1) filter = std::max(filter, 127 - value_[1]);
    return filter;
  }

 private:
  bool Follow(int32_t knob, bool moved, int32_t value) {
    if (moved) {
      if (hold_[knob] == 0) origin_[knob] = value;
      hold_[knob] = kHoldFrames;
      // The sweep runs from the knob's own start: 0 for knob 0, 127 for knob 1.
      int32_t start = knob == 0 ? 0 : 127;
      value_[knob] = std::clamp(start + value - origin_[knob], 0, 127);
      return true;
    }
    if (hold_[knob] > 0) --hold_[knob];
    return hold_[knob] > 0;
  }

  int32_t hold_[2] = {};
  int32_t origin_[2] = {};
  int32_t value_[2] = {};
};

#endif
