// What the stand-in's request files share: the script's scheduler and the
// record of started request documents.
#ifndef NETWORK_STANDIN_REQUEST_SCRIPT_H
#define NETWORK_STANDIN_REQUEST_SCRIPT_H

#include <cstdint>

namespace standin {

// Queues a scripted request of the kind: false (state failed) when the
// kind is not scripted or another request is queued.
bool StartScripted(int32_t kind);
bool IsScriptedFailure(int32_t kind);
int32_t GetScriptedState(int32_t kind);
void ClearRecordedRequests();
// The identity the card entry gave (SetPlayerIdentity).
const char *PlayerRefid();
uint32_t PlayerId();

}  // namespace standin

#endif
