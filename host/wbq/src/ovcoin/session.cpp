#include "ovcoin/session.h"

#include <cstdint>

#include "wbq.h"

namespace wbq {

void session_clear(Session *session) {
  *session = Session{};
  session->outcome = WBQ_ERR_STATE;
}

int last_notch(const Notches &n, int total) { return total > 0 ? total - (total - 1) % n.amount - 1 : 0; }

bool consume_excess(const Notches &n, int total) { return int64_t{n.count + 1} * n.amount < total; }

bool reauth_needed(const Notches &n, int total, int reauth) {
  return (int64_t{reauth} + 1) * n.amount < total;
}

int reauth_notch(const Notches &n, int total) { return total > 0 ? (total - 1) / n.amount : 0; }

}  // namespace wbq
