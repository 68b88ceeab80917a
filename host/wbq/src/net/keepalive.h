// The keep-alive test: one worker thread at a time probes the three
// targets; its own lock guards the counts and the result, apart from the
// library's and the network's, so a wait never stands behind a connect.
#ifndef WBQ_NET_KEEPALIVE_H
#define WBQ_NET_KEEPALIVE_H

#include <cstdint>

#include "wbq-host.h"
#include "wbq.h"

namespace wbq {

// Ends a test under way, then takes the targets and forgets every count
// and result.
void keepalive_reset(const wbq_host_target targets[WBQ_KEEPALIVE_TARGETS]);
// Ends a test under way; the targets and counts stay.
void keepalive_stop();
int keepalive_request(bool restart);
int keepalive_wait(uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE]);

}  // namespace wbq

#endif
