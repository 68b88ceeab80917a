// Which chart paths may be opened: chart paths come from music data and
// play requests, so only the chart trees and the generated music's memory
// chart are allowed, without ".." components or control bytes.
#ifndef CHART_FILE_QEL_PATH_H
#define CHART_FILE_QEL_PATH_H

bool IsAllowedQelPath(const char *path);
bool IsOldQelPath(const char *path);

#endif
