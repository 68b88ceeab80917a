// The module's process table: record 0 is the boot scene, which hands
// over to the main flow (2); scenes not built yet are stubs that show
// their id and return.
#ifndef APP_SHELL_TABLE_H
#define APP_SHELL_TABLE_H

#include "app-process-table.h"

const CProcessTable *GetShellProcessTable();

#endif
