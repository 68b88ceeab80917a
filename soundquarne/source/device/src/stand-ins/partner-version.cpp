// Stand-in until the start-up reading of the partner interface version is
// built: version 0.0.
#include "device-mirtintr.h"

int GetPartnerVersionMajor() { return 0; }
int GetPartnerVersionMinor() { return 0; }
