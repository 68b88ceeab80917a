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
// Whether the record of the process preloads its successors' packages
// now: the my room's music select only when the tournament mode is on or
// the player is not on the first play (a first play may go to the
// tutorial instead).
bool PreloadsSuccessors(int32_t process_id);

#endif
