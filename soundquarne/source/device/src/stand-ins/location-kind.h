// Stand-in for the location data until they are built: the location's
// special kind, 0 (an ordinary location) until set.
#ifndef DEVICE_STAND_INS_LOCATION_KIND_H
#define DEVICE_STAND_INS_LOCATION_KIND_H

int GetLocationSpecialKind();
void SetLocationSpecialKind(int kind);

#endif
