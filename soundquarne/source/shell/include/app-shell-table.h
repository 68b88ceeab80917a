// The module's process table: record 0 is the boot scene, which hands
// over to the main flow (2).
#ifndef APP_SHELL_TABLE_H
#define APP_SHELL_TABLE_H

#include "app-process-table.h"

// With the developer configuration present, the developer scenes too.
const CProcessTable *GetShellProcessTable();
// The table, followed by the developer scenes' records while the
// developer configuration is present (else the table itself).
const CProcessTable *WithDeveloperRecords(const CProcessTable *table);

#endif
