// Play events go to the cabinet's service library, service events to the
// online-service client; neither answer is acted on.
#include "ov3-control.h"
#include "tl2d-property-utility.h"
#include "wbq.h"

namespace PropertyUtility {

static constexpr int32_t kLastPlayEventKind = 4;

void SendPlayEvent(int32_t kind) {
  if (kind < 0 || kind > kLastPlayEventKind) return;
  wbq_ov3_send_pp_event(kind, 1);
}

int32_t ReportServiceEvent(const char *path) { return ov3_report_one(1, path); }

}  // namespace PropertyUtility
