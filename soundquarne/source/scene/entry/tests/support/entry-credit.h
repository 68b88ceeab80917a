// The credit library as the payment tests start it: configured in a folder
// of the test program, one credit a coin and one a play, coins thrown in;
// an e-money card checked in.
#ifndef ENTRY_TESTS_ENTRY_CREDIT_H
#define ENTRY_TESTS_ENTRY_CREDIT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kzm-test-folder.h"
#include "network-entry.h"
#include "wbq-host.h"
#include "wbq.h"

namespace entry_test {

inline void StartEntryCredit(const std::string &name, wbq_host_config config, int coins) {
  const std::string folder = kzm_test::program_folder().file(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  config.folder = folder.c_str();
  config.log = [](const char *) {};
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  wbq_credit_options options = {};
  options.bytes[kCreditKindPlay] = 1;
  ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  if (coins > 0) {
    ASSERT_EQ(wbq_credit_coin_throw(kCreditKindPlay, coins), WBQ_OK);
  }
}

// A card registered for e-money and checked in to its session.
inline void CheckInEmoneyCard(const char *card, const char *pin) {
  int status = 6;
  ASSERT_EQ(WbqCardmngCardActivate(card, 1, pin), WBQ_OK);
  ASSERT_EQ(WbqCardmngCardActivateWait(&status), 0);
  ASSERT_EQ(WbqOvcoinCheckin(card, 1, pin), WBQ_OK);
  while (WbqOvcoinQueryCheckinStatus(nullptr) == 1) {
  }
  ASSERT_TRUE(IsOvcoinSessionActive());
}

}  // namespace entry_test

#endif
