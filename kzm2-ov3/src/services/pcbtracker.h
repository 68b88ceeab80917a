// The cabinet tracker's record: the e-money client and the event service
// read its answer fields in place.
#ifndef OV3_PCBTRACKER_H
#define OV3_PCBTRACKER_H

#include <cstdint>

#include "stm-service.h"

struct alive_call {
  const char *model, *hardid, *softid, *accountid;
  int32_t ecflag;
  int32_t time, limit, ecenable, eclimit;
  uint32_t expire;
};

// Answer fields are whole aligned words, read atomically in place.
struct tracker_record {
  service_head head;
  alive_call call;
  ov3_timer limit_timer;
  uint32_t svr_time;
  uint32_t limit;
  uint8_t mainte;
  int32_t ecflag;
  int32_t ecenable;
  uint32_t eclimit;
  uint32_t last_time;
};

#endif
