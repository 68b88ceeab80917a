// The e-money session of one card and its notches: every notch amount
// charged asks for the PIN again, and past notch count + 1 notches the
// session is over its limit.
#ifndef WBQ_OVCOIN_SESSION_H
#define WBQ_OVCOIN_SESSION_H

#include "card/card.h"

namespace wbq {

struct Session {
  int state;  // WBQ_SESSION_*
  int busy_left;
  int outcome;  // what the check-in status answers once the polls are over
  char card[kCardIdLength + 1];
  int total;   // charged in this session
  int reauth;  // notches re-authenticated
};

struct Notches {
  int amount;
  int count;
};

// No session, and no check-in to report.
void session_clear(Session *session);
int last_notch(const Notches &n, int total);
bool consume_excess(const Notches &n, int total);
bool reauth_needed(const Notches &n, int total, int reauth);
// The notch the total has reached, which a right PIN re-authenticates.
int reauth_notch(const Notches &n, int total);

}  // namespace wbq

#endif
