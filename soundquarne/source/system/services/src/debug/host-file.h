// Host files below the working directory, for the developer outputs that
// must reach the host's disk even when the platform file system is down.
#ifndef APP_DEBUG_HOST_FILE_H
#define APP_DEBUG_HOST_FILE_H

#include <cstdio>

// Makes the folders of a relative path; 0 or a negative errno.
int MakeParentFolders(const char *path);
bool HostFileExists(const char *path);

#endif
