// The card manager's one pending request and the card slot. A start
// settles the outcome at once (the state file is written then); its wait
// reports it after the configured busy polls. Call under the library's
// lock.
#ifndef WBQ_CARD_CARDMNG_H
#define WBQ_CARD_CARDMNG_H

#include "card/card.h"
#include "wbq.h"

namespace wbq {

enum CardRequest { kCardNone, kCardInquire, kCardActivate, kCardLogin, kCardLogout, kCardBind };

struct CardManager {
  CardRequest pending;
  int busy_left;
  int status;
  wbq_card_info info;
  char slot[kCardIdLength + 1];  // the inquired card, "" when none
  bool logged_in;
};

}  // namespace wbq

#endif
