// Stand-in for the partner service's endpoint and token requests until
// they are built: they run at once and fail, fetching nothing, unless a
// test gave them an answer.
#ifndef DEVICE_STAND_INS_PARTNER_REQUESTS_H
#define DEVICE_STAND_INS_PARTNER_REQUESTS_H

#include <cstdint>

// Poll answers: 0 done, 1 running, anything else failed.
enum { kPartnerRequestDone = 0, kPartnerRequestRunning = 1, kPartnerRequestFailed = 2 };

struct PartnerAccess {
  char endpoint[256];
  char token[256];
  char secret[256];
  int64_t expiration;
};

void StartPartnerEndpointRequest();
void StartPartnerTokenRequest();
int PollPartnerEndpointRequest();
int PollPartnerTokenRequest();
// What the requests fetched.
const PartnerAccess *GetPartnerAccess();
// Tests: both requests succeed at once with this record (copied); null
// makes them fail again.
void SetPartnerAccessAnswer(const PartnerAccess *access);

#endif
