// The e-money logs and the operator password: the requests that the log
// and password calls start and their waits end, the password kept as a
// digest, and the log records built from the state's rows.
#ifndef WBQ_OVCOIN_LOGS_H
#define WBQ_OVCOIN_LOGS_H

#include <cstdint>
#include <vector>

#include "state/state.h"

namespace wbq {

enum { kNoRequest = 0, kIncomeLogRequest = 1, kPlayerLogRequest = 2, kPasswordRequest = 3 };

// One request under way: its kind, the busy polls it still answers, its
// outcome and, for a log, the record the wait hands over.
struct LogRequest {
  int kind;
  int busy_left;
  int outcome;
  std::vector<uint8_t> record;
};

// Exactly 8 digits.
bool password_valid(const char *password);
// A fresh salt and the digest; false when the random source fails.
bool password_make(const char *password, OperatorPassword *out);
bool password_matches(const OperatorPassword &kept, const char *password);

// The records at time now (seconds, local time of the host).
void incomelog_build(const State &state, uint32_t now, uint8_t *out);
void playerlog_build(const State &state, const Card &card, uint32_t now, uint8_t *out);

// The row of a consumption, the oldest rows going once there are more
// than the log keeps.
void log_add_row(State *state, const LogRow &row);

}  // namespace wbq

#endif
