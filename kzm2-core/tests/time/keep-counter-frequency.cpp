// Most tests boot the library, and every boot would spend half a second
// measuring the processor's counter: the whole program measures it once.
#include "time/time-source.h"

namespace {

struct KeepCounterFrequency {
  KeepCounterFrequency() { kzm_time_keep_counter_frequency(1); }
} g_keep_counter_frequency;

}  // namespace
