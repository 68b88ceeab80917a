#include "boot/boot-partner-requests.h"

#include <atomic>

namespace {

std::atomic<const DevicePartnerRequests *> g_requests{nullptr};

}  // namespace

void SetDevicePartnerRequests(const DevicePartnerRequests *requests) { g_requests = requests; }

void StartPartnerEndpointRequest() {
  if (const DevicePartnerRequests *requests = g_requests) requests->start_endpoint();
}

void StartPartnerTokenRequest() {
  if (const DevicePartnerRequests *requests = g_requests) requests->start_token();
}

int PollPartnerEndpointRequest() {
  const DevicePartnerRequests *requests = g_requests;
  return requests ? requests->poll_endpoint() : kPartnerRequestFailed;
}

int PollPartnerTokenRequest() {
  const DevicePartnerRequests *requests = g_requests;
  return requests ? requests->poll_token() : kPartnerRequestFailed;
}

PartnerAccess ReadPartnerAccess() {
  PartnerAccess access = {};
  if (const DevicePartnerRequests *requests = g_requests) requests->read_access(&access);
  return access;
}
