// The partner board's endpoint and token requests as the boot thread runs
// them. They belong to the partner services, a floor above the devices,
// so the boot reaches them only through the table the application shell
// installs before the boot starts; without one they fail at once and
// fetch nothing.
#ifndef DEVICE_PARTNER_REQUESTS_H
#define DEVICE_PARTNER_REQUESTS_H

#include <cstdint>

// Poll answers: 0 done, 1 running, anything else failed.
enum { kPartnerRequestDone = 0, kPartnerRequestRunning = 1, kPartnerRequestFailed = 2 };

struct PartnerAccess {
  char endpoint[256];
  char token[256];
  char secret[256];
  int64_t expiration;
};

// All are called from the boot thread.
struct DevicePartnerRequests {
  void (*start_endpoint)();
  void (*start_token)();
  int (*poll_endpoint)();
  int (*poll_token)();
  // What the two requests fetched.
  void (*read_access)(PartnerAccess *access);
};

// Keeps the table (which must outlive the boot); null removes it.
void SetDevicePartnerRequests(const DevicePartnerRequests *requests);

#endif
