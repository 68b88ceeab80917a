// No test here: nearly every test boots the platform core, and every boot
// would spend half a second measuring the processor's counter, so the whole
// program measures it once. (The name ends like the tests' so that the
// program takes the file in.)
#include "time/time-source.h"

namespace {

struct KeepCounterFrequency {
  KeepCounterFrequency() { kzm_time_keep_counter_frequency(1); }
} g_keep_counter_frequency;

}  // namespace
