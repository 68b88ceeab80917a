#include <cstring>

#include "input/inputs.h"

namespace pwio {

namespace {

const char *const kTargetNames[kTargetCount] = {
    "TEST",     "SERVICE",  "COIN",      "START",     "BT-A",     "BT-B",     "BT-C",
    "BT-D",     "FX-L",     "FX-R",      "HEADPHONE", "RECORDER", "EX-1",     "EX-2",
    "EX-3",     "EX-4",     "SPARE",     "KEYPAD-0",  "KEYPAD-1", "KEYPAD-2", "KEYPAD-3",
    "KEYPAD-4", "KEYPAD-5", "KEYPAD-6",  "KEYPAD-7",  "KEYPAD-8", "KEYPAD-9", "KEYPAD-00",
    "KEYPAD-BLANK", "CARD"};

const char *const kKnobNames[kKnobCount] = {"VOL-L", "VOL-R", "VOL-EX1", "VOL-EX2"};

int find_name(const char *const *names, int count, const char *name) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(names[i], name) == 0) return i;
  }
  return -1;
}

}  // namespace

int target_from_name(const char *name) { return find_name(kTargetNames, kTargetCount, name); }

int knob_from_name(const char *name) { return find_name(kKnobNames, kKnobCount, name); }

const char *target_name(int target) {
  return target >= 0 && target < kTargetCount ? kTargetNames[target] : "";
}

}  // namespace pwio
