// The shell's component test scene: it closes and opens the shutter, runs
// a small 2D component through a wait, a fade and a label trigger, and
// returns to its caller with 0. Each step is logged as it starts and ends
// ("<name>: step <n>: <what>" under "StepScene"), so a headless run shows
// them in order. Without the graphics packages every trigger is met at
// once and the steps still run in order.
#ifndef APP_COMPONENT_TEST_SCENE_H
#define APP_COMPONENT_TEST_SCENE_H

#include "app-process.h"

CProcess *MakeComponentTestScene();

#endif
