// The library's one state and its lock; every exported call holds the
// lock for its whole run, and everything here is called under it.
#ifndef WBQ_CORE_LIBRARY_H
#define WBQ_CORE_LIBRARY_H

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "card/cardmng.h"
#include "ovcoin/logs.h"
#include "ovcoin/session.h"
#include "state/state.h"
#include "wbq-host.h"
#include "wbq.h"

namespace wbq {

struct Library {
  std::mutex mutex;
  // configuration
  std::string folder;
  std::vector<int> init_answers;
  wbq_error failure;  // the last error a failed start-up sets
  wbq_log_fn log;
  int ovcoin_status;
  unsigned fail_calls;
  wbq_net_property net_source;  // what a read of the network finds
  wbq_net_property net;         // what the last read found
  int update_pending;
  int update_state;
  float update_percent;
  int abort_busy_queries;
  int ov3_state;
  int ov3_service_status;
  int busy_polls;
  std::vector<std::pair<std::string, int>> unusable_cards;
  bool ovcoin_maintenance;
  int ovcoin_start_balance;
  Notches notches;
  int supply_limit;
  OperatorPassword configured_password;  // counts while the state has none
  // the service calls' record, its trace file and the abort still busy
  std::string calls;
  std::string calls_trace;
  bool calls_trace_failed;
  int abort_busy_left;
  // start-up
  bool starting;
  bool active;
  size_t polls;
  wbq_error last_error;
  State state;
  CardManager cardmng;
  Session session;
  LogRequest log_request;       // an income or a player log
  LogRequest password_request;  // a password change
};

Library &library();
void library_reset(Library &l);
// Writes next to disk, then takes it as the state; the state stays as it
// was when the write fails.
int library_commit(Library &l, const State &next);
bool is_status_name(const char *name);
// One line of the call record.
void library_record_call(Library &l, const char *format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace wbq

#endif
