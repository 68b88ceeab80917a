#include "stand-ins/partner-requests.h"

#include <atomic>

namespace {

// Written by a test before the boot starts, read by the boot thread.
PartnerAccess g_access = {};
std::atomic<bool> g_answered{false};

int Poll() { return g_answered ? kPartnerRequestDone : kPartnerRequestFailed; }

}  // namespace

void StartPartnerEndpointRequest() {}
void StartPartnerTokenRequest() {}
int PollPartnerEndpointRequest() { return Poll(); }
int PollPartnerTokenRequest() { return Poll(); }
const PartnerAccess *GetPartnerAccess() { return &g_access; }

void SetPartnerAccessAnswer(const PartnerAccess *access) {
  g_answered = false;
  g_access = access ? *access : PartnerAccess{};
  g_answered = access != nullptr;
}
