// The navigator ids stored in result and print records, by navigator index.
#include "gamehelper-navigator.h"

namespace {

const int32_t kNavigatorIds[kNavigatorRows] = {
    -1,  753, 759, 760, 761, 762, 856, 857,  858,  859,  860,  861,  862,  863, 864,
    865, 866, 867, 868, 869, 870, 871, 872,  873,  874,  875,  876,  877,  878, 879,
    855, 880, 881, 882, 887, 957, 958, 991, 1025, 1051, 1078, 1118, 1142,
};

}  // namespace

int32_t GetNavigatorId(int32_t navigator) {
  return navigator >= 0 && navigator < kNavigatorRows ? kNavigatorIds[navigator] : -1;
}

int32_t FindNavigatorIndex(int32_t id) {
  for (int32_t i = 1; i < kNavigatorRows; ++i)
    if (kNavigatorIds[i] == id) return i;
  return 0;
}
