// The card the campaign menus' cases tap: registered with its PIN at the
// card manager of host/wbq, and the input that taps it and types the PIN.
#ifndef TESTMENU_TESTS_CAMPAIGN_CAMPAIGN_CARD_H
#define TESTMENU_TESTS_CAMPAIGN_CAMPAIGN_CARD_H

#include <gtest/gtest.h>

#include <string>

#include "support/menu-fixture.h"
#include "wbq.h"

namespace testmenu_test {

constexpr char kCampaignCardUid[] = "0123456789ABCDEF";
constexpr char kCampaignCardPin[] = "4680";

// The card registered with its PIN; its reference id's first 16
// characters, as an entry keeps them.
inline std::string RegisterCampaignCard() {
  int status = 0;
  EXPECT_EQ(wbq_cardmng_cardactivate(kCampaignCardUid, 1, 0, kCampaignCardPin), WBQ_OK);
  while (wbq_cardmng_cardactivate_wait(&status) == WBQ_WAIT_BUSY) {
  }
  wbq_card_info info = {};
  EXPECT_EQ(wbq_cardmng_inquire(kCampaignCardUid, 1, 0), WBQ_OK);
  while (wbq_cardmng_inquire_wait(&status, &info) == WBQ_WAIT_BUSY) {
  }
  char refid[WBQ_REFID_SIZE] = {};
  EXPECT_EQ(wbq_cardmng_get_refid(1, refid), WBQ_OK);
  return std::string(refid, 16);
}

// The card on the reader, then its PIN.
inline InputScript CampaignCardAndPin() {
  InputScript script;
  script.Card(6, kCampaignCardUid, false);
  for (int32_t i = 0; i < 4; ++i) {
    char key[2] = {kCampaignCardPin[i], 0};
    script.Keypad(30 + 3 * i, key);
  }
  return script;
}

}  // namespace testmenu_test

#endif
