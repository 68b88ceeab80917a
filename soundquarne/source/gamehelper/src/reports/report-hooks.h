// The report requests installed through SetReportRequestHooks, for the
// report builders of this folder.
#ifndef GAMEHELPER_REPORTS_REPORT_HOOKS_H
#define GAMEHELPER_REPORTS_REPORT_HOOKS_H

#include "gamehelper-reports.h"

// Null until the shell installs them.
const ReportRequestHooks *GetReportRequestHooks();

#endif
