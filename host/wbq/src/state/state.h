// The credit state and its file. Layout (little-endian): "WBQS", version
// 2, the 64 option bytes, credits, coins, services, coin total (int32
// each), the 64 e-money option bytes, then the CRC-32 of everything before
// it: 156 bytes. A version 1 file (92 bytes, without the e-money options)
// still reads, with the e-money defaults. The file is
// replaced whole: written to "credit.state.tmp", synced, renamed over
// "credit.state" and the folder synced, so a kill at any point leaves
// either the old or the new state.
#ifndef WBQ_STATE_STATE_H
#define WBQ_STATE_STATE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "wbq-host.h"
#include "wbq.h"

namespace wbq {

struct State {
  wbq_credit_options options;
  wbq_credit_status credit;
  wbq_ovcoin_options ovcoin;
};

enum { kStateFileSize = 156, kStateFileSizeV1 = 92 };

void state_default(State *state);
void state_encode(const State &state, uint8_t out[kStateFileSize]);
// False when the bytes are not a whole state of this version.
bool state_decode(const uint8_t *bytes, size_t size, State *state);

// A missing file gives the defaults; one that does not read is logged,
// renamed to "credit.state.bad" and the defaults are used.
void state_load(const std::string &folder, State *state, wbq_log_fn log);
int state_save(const std::string &folder, const State &state);

}  // namespace wbq

#endif
