// The demo plays' track choice over the music database's demo kinds
// (0 never, 1 regular, 2 featured).
#ifndef SCENE_ATTRACT_DEMO_CHOICE_H
#define SCENE_ATTRACT_DEMO_CHOICE_H

#include <cstdint>
#include <vector>

struct DemoCounters {
  int32_t calls = 0;
  int32_t featured = 0;
  int32_t regular = 0;
};

// The index of the chosen record among kinds, -1 when none may play.
// Few featured tracks (at most 7, and no more than the regular ones)
// alternate with the regular ones; otherwise only featured ones play.
int32_t ChooseDemoIndex(const std::vector<int32_t> &kinds, DemoCounters *counters);
// The demo tutorial: every record that may play, in turn.
int32_t ChooseDemoTutorialIndex(const std::vector<int32_t> &kinds, int32_t *counter);
// The music database's demo kinds in database order.
std::vector<int32_t> GetDemoKinds();

#endif
