// The developer tests' e-money check-in: the card given, with the PIN of
// the developer configuration, which never appears in a log line.
#ifndef DEVTEST_SERVICE_TEST_CHECKIN_H
#define DEVTEST_SERVICE_TEST_CHECKIN_H

#include "app-debug-config.h"
#include "wbq.h"

inline int StartDeveloperCheckIn(const char *card_id) {
  return wbq_ovcoin_checkin(card_id, 1, GetDebugConfig().test_pin.c_str());
}

#endif
