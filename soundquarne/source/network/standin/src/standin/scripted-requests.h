// The scripted machine's queue, for the requests kept in files of their own.
#ifndef NETWORK_STANDIN_SCRIPTED_REQUESTS_H
#define NETWORK_STANDIN_SCRIPTED_REQUESTS_H

#include <cstdint>

// Queues the request of that kind when it is scripted and nothing else runs.
bool StartScriptedRequest(int32_t kind);
// 1 running, 0 answered, 0xffff failed or never queued.
int32_t ScriptedRequestState(int32_t kind);

#endif
