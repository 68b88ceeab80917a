// The frame of a crash helper for the kill tests of stored data: it boots
// from a configuration document like the launcher, in the current
// directory, waits for the store to mount and then saves or loads rounds.
// Each round carries a counter, so a load tells a round that was saved
// whole from a torn or mixed one.
//   HELPER CONFIG write N   save round N, shut down
//   HELPER CONFIG read      print "read N", shut down
//   HELPER CONFIG cycle     print "read N", then save N+1, N+2, ...
//                           printing "wrote K" after each, until killed
// Exit codes: 0 done, 2 usage, 3 the store is not mounted, 4 nothing
// readable, 5 a round that was never saved, 6 a save failed.
#pragma once

#include <cstdint>

struct crash_rounds {
  const char *name;                  // the helper's name in its messages
  int (*save)(uint32_t counter);     // 0, or 6 when the save failed
  int (*load)(uint32_t *counter);    // 0 with *counter set, or 4 or 5
};

int crash_driver_main(int argc, char **argv, const crash_rounds &rounds);
