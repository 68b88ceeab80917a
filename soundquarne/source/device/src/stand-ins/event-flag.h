// Stand-in for the event flags of the game's settings until they are
// built: no event is active.
#ifndef DEVICE_STAND_INS_EVENT_FLAG_H
#define DEVICE_STAND_INS_EVENT_FLAG_H

bool IsEventActive(const char *name);

#endif
