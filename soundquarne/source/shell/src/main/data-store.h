// The data-store mounts of the game configuration's mount table, the
// online-service configuration's link and the cabinet's mode files.
#ifndef APP_MAIN_DATA_STORE_H
#define APP_MAIN_DATA_STORE_H

#include "app-game-config.h"

// Registers the RAM file system and mounts every entry of the table once;
// false after a logged reason.
bool MountDataStore(const GameConfig *config);
void UnmountDataStore();
// Links "/prop/ov3-config-<dest><spec>.xml" at "/mnt/ov3-config.xml";
// false when the file is not there.
bool LinkServiceConfig(char destination, char specification);
// "qc_mode" and "office_mode" of the application configuration, from the
// files in "/mnt/g_drive".
void ReadCabinetModes(const GameConfig *config);

#define APP_SERVICE_CONFIG_LINK "/mnt/ov3-config.xml"

#endif
