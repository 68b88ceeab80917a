// The module's process table. Until the boot scene exists, record 0 is a
// step scene that exercises the framework; record 2 is the test mode's
// place, a scene that waits.
#ifndef APP_SHELL_TABLE_H
#define APP_SHELL_TABLE_H

#include "app-process-table.h"

const CProcessTable *GetShellProcessTable();

#endif
