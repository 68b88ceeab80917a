// The test menus' data checks as the shell makes them, over the shell's
// data-file and data-store checkers.
#ifndef APP_TESTMENU_DATA_CHECKS_H
#define APP_TESTMENU_DATA_CHECKS_H

#include "testmenu-base.h"

// The checks over the store mounted at root; the data-file check library
// from library_path, or beside the module when it is null.
TestMenuDataChecks *CreateShellDataChecks(const char *root, const char *library_path);

#endif
