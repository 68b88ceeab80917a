// The wave information versions and the availability classes of the
// sources' "limited" values.
#include <cstring>

#include "chart-generator.h"

namespace {

// A version's number is its place here plus one, so "2019apr" is 2; inserting or reordering names
// would renumber others.
const char *const kWaveInfoVersions[] = {"20181106", "2019apr",  "20190313", "20190327",
                                         "20190424", "20190521", "20190709", "20190806"};
constexpr uint32_t kWaveInfoVersionCount = sizeof kWaveInfoVersions / sizeof kWaveInfoVersions[0];

}  // namespace

const char *GetWaveInfoVersionName(uint32_t number) {
  if (number < 1 || number > kWaveInfoVersionCount) return "none";
  return kWaveInfoVersions[number - 1];
}

// Returns 0, which is no version's number, for an unknown name.
uint32_t GetWaveInfoVersionNumber(const std::string &name) {
  for (uint32_t i = 0; i < kWaveInfoVersionCount; ++i)
    if (name == kWaveInfoVersions[i]) return i + 1;
  return 0;
}

// The raw value is not the class: 4 becomes class 2, and 1 falls to class 0 with the unknown
// values.
int32_t GetWaveAvailabilityClass(uint32_t limited) {
  switch (limited) {
    case 0:
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
  }
}
