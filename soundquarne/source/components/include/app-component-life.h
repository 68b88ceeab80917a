// The shell's end of the shared components: the shutter, the track
// loading screen, the menu background and the movie player are freed
// before the 2D engine ends.
#ifndef APP_COMPONENT_LIFE_H
#define APP_COMPONENT_LIFE_H

void ReleaseSharedComponents();

#endif
