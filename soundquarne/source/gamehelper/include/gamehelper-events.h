// Event flags: named switches in the service common data's event list. A
// flag is on when an entry's whole text is its name; an event with a
// parameter (a name, white space, then an integer or a list of integers and
// ranges "n~m" joined by ",") is asked through GetEventParam and
// GetEventParamList. Until the list was loaded every name is off, except
// the two reserved names, which never look at the list.
#ifndef GAMEHELPER_EVENTS_H
#define GAMEHELPER_EVENTS_H

#include <cstdint>
#include <vector>

bool IsEventActive(const char *name);
// True for the first entry whose name matches; its integer, when it has
// one, goes to *out (out may be null).
bool GetEventParam(const char *name, int32_t *out);
// The integers of every matching entry in list order, in values (emptied
// first); answers their count. 0 and values untouched before loading.
int32_t GetEventParamList(const char *name, std::vector<int32_t> &values);

#endif
