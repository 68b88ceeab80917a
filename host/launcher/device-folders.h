// The host folders the boot's mount table serves (the log folder and the
// two settings-store devices of the default configuration), checked before
// the boot: a folder that is missing or cannot be written would only show
// later as a fatal error of whoever first writes there.
#ifndef KZM_LAUNCHER_DEVICE_FOLDERS_H
#define KZM_LAUNCHER_DEVICE_FOLDERS_H

#include "kzm-property.h"

// True when every folder of the "fs" and "nvram2" entries of the
// configuration's "fs/mounttable" (sources and mirror devices) is a folder
// that can be written; else false after one message on stderr naming it.
bool device_folders_ready(property_node config);

#endif
